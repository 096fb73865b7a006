// The sample game's view: the table with the player's and the table's last hands, the round, the
// scores, the last outcome, the player's rank, and the three move buttons. The game client owns
// it and puts it on the match hall's screen, above the stage; the match hall reaches it only
// through IGameView.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "games/sample/sample_moves.h"
#include "tourney/plugin/game_client_interface.h"

class CSampleView : public NEngine::CDxContainer, public IGameView {
 public:
  CSampleView();
  ~CSampleView() override;
  CSampleView(const CSampleView&) = delete;
  CSampleView& operator=(const CSampleView&) = delete;

  // Loads the game's pictures (its own pack, "sample\...") and lays the view out.
  bool InitSampleView();

  // IGameView. The view belongs to the game client: IsValid is false and Release does nothing.
  bool IsValid() override { return false; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override;
  bool PermuteWndMode(unsigned char mode) override;
  void ShowGameView(bool show) override;
  void SetUserRank(int rank, int count) override;

  // What the view shows.
  void ShowPlayers(const char* player, const char* table);
  void ShowRound(int round, int rounds);
  void ShowScores(int player, int table);
  void ShowHands(int playerMove, int tableMove);
  void ShowOutcome(const char* text);
  // The move buttons take clicks only while the game waits for the player's move.
  void EnableMoves(bool enable);

  NEngine::CButton& GetMoveButton(int move) { return m_btnMove[move]; }
  NEngine::CDxText& GetRoundText() { return m_txtRound; }
  NEngine::CDxText& GetScoreText() { return m_txtScore; }
  NEngine::CDxText& GetOutcomeText() { return m_txtOutcome; }
  NEngine::CDxText& GetRankText() { return m_txtRank; }

 private:
  NEngine::CDxImage m_imgTable;
  NEngine::CDxImage m_imgPlayerHand;
  NEngine::CDxImage m_imgTableHand;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtRound;
  NEngine::CDxText m_txtPlayers;
  NEngine::CDxText m_txtScore;
  NEngine::CDxText m_txtOutcome;
  NEngine::CDxText m_txtRank;
  NEngine::CButton m_btnMove[sample::kMoves];
  BaseString m_strPlayer;
  BaseString m_strTable;
};
