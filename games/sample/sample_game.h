// The sample game, the suite's example of a game-client plug-in: rock, paper, scissors against
// the table, a few rounds, each move a click. It shows how a game is written against the match
// hall's interfaces:
//
// - the library exports CreateGameClient, which answers IID_IGameClient with INTERFACE_VERSION;
// - the client hands the match hall its view (IGameView) from CreateInterface;
// - Initialize gets the stage as an IUnknownEx and asks it for ICircusStage and IExpandSocket;
// - the client hooks its own message names on the game connection (IExpandSocket::HookEvent)
//   and sends its moves on it (IExpandSocket::Call): the game server answers each;
// - it shows Gadgets' match-start animation (CBeginAnim) when the server starts the game;
// - it tells the stage who sits at its table (SetTableUsers) and writes each round's result
//   into the match hall's result log (AddGameBalance);
// - Release unhooks every message and takes the view off the screen before the match hall
//   unloads the library.
#pragma once

#include <string>

#include "engine/net/expand_socket.h"
#include "gadgets/begin/begin_anim.h"
#include "games/sample/sample_view.h"
#include "tourney/plugin/circus_stage_interface.h"
#include "tourney/plugin/expand_socket_interface.h"
#include "tourney/plugin/game_client_interface.h"

class CSampleGame final : public IGameClient {
 public:
  CSampleGame();
  CSampleGame(const CSampleGame&) = delete;
  CSampleGame& operator=(const CSampleGame&) = delete;

  bool IsValid() override { return true; }
  // Unhooks the game's messages, takes the view off the screen and deletes the client.
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;
  IGameView* CreateInterface(const GUID& id, DWORD version) override;
  bool Initialize(IUnknownEx* stage, int wndMode) override;

  CSampleView& GetView() { return m_View; }
  CBeginAnim& GetBeginAnim() { return m_BeginAnim; }
  int GetRound() const { return m_nRound; }
  bool IsWaitingForMove() const { return m_bWaiting; }

 private:
  ~CSampleGame();

  NEngine::TResult OnSampleStart(const NEngine::SocketEvent& event);
  NEngine::TResult OnSampleResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnSampleOver(const NEngine::SocketEvent& event);
  NEngine::TResult OnRock(const NEngine::CEventArgs& args);
  NEngine::TResult OnPaper(const NEngine::CEventArgs& args);
  NEngine::TResult OnScissors(const NEngine::CEventArgs& args);
  // Sends the move of the round and waits for the server's answer.
  void PlayMove(int move);
  // One round's result for the result log.
  void ReportRound(int playerMove, int tableMove, int outcome, int playerScore, int tableScore);
  void HookMessages(bool hook);

  CSampleView m_View;
  // Above the view; shown only while it plays.
  CBeginAnim m_BeginAnim;
  ICircusStage* m_pStage;
  IExpandSocket* m_pSocket;
  bool m_bOnScreen;
  bool m_bWaiting;
  int m_nRounds;
  int m_nRound;
  long long m_lGameNumber;
  std::string m_strPlayer;
  std::string m_strTable;
};
