// The award dialog: the player's place in the match (with " 冠军!" for the champion), the
// prizes, and a "点击领奖" link for each of the first four prizes the player must claim, over
// sprite animations on engine timers (the champion's trophy, a row of cheering figures and three
// drifting flowers). A link asks the lobby for the award page; OK hides the dialog and brings up
// the stage's exit button; exit leaves the match hall.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "tourney/views/sprite_strip.h"

class CCircusStage;

class CLotteryDlg : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr int kLinks = 4;
  // The animations, each on the timer of its number.
  enum Strip : int { kTrophy = 0, kFigure, kFlower1, kFlower2, kFlower3, kStrips };
  static constexpr WORD kTimers[kStrips] = {1, 3, 4, 5, 6};
  // Longest texts kept from the awards (bytes, cut on a character boundary).
  static constexpr size_t kTitleLimit = 160;
  static constexpr size_t kNameLimit = 64;
  static constexpr size_t kPrizesLimit = 512;

  CLotteryDlg();
  ~CLotteryDlg() override;
  CLotteryDlg(const CLotteryDlg&) = delete;
  CLotteryDlg& operator=(const CLotteryDlg&) = delete;

  void InitLotteryDlg();
  // False, showing nothing, without a nickname, title or stage.
  bool SetAward(const char* title, CCircusStage* stage, int32_t rank, const std::vector<bool>& isAuto,
                const char* prizes, const char* nickname);
  // Shows it and starts its animations (with the trophy for the champion), or hides it and
  // stops them.
  void ShowLottery(bool show, bool trophy);
  // Restarts the animations from their first frames.
  void StartAnimation(bool trophy);
  void StopAnimation();
  // Places the dialog for window mode 2 (the short window) or the others.
  void ApplyWindowMode(uint32_t mode);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;
  bool HasTrophy() const { return m_bTrophy; }
  CCircusStage* GetStage() const { return m_pStage; }

  NEngine::CDxText& GetResult() { return m_txtResult; }
  NEngine::CDxText& GetChampion() { return m_txtChampion; }
  NEngine::CDxText& GetNickname() { return m_txtNickname; }
  NEngine::CDxText& GetPrizes() { return m_txtPrizes; }
  NEngine::CDxText& GetLink(int index) { return m_txtLinks[index]; }
  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CButton& GetExitButton() { return m_btnExit; }
  NEngine::CDxImage& GetBackground() { return m_imgBack; }
  NEngine::CDxImage& GetStrip(Strip strip) { return m_imgStrips[strip]; }
  static const tagSpriteStrip& StripOf(Strip strip) { return kStripCells[strip]; }

 private:
  static const tagSpriteStrip kStripCells[kStrips];

  NEngine::TResult OnOk(const NEngine::CEventArgs& args);
  NEngine::TResult OnExit(const NEngine::CEventArgs& args);
  NEngine::TResult OnLink(const NEngine::CEventArgs& args);
  // The place a flower drifts to when its round ends.
  SPoint NextFlowerPlace(Strip flower) const;

  CCircusStage* m_pStage;
  bool m_bTrophy;
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnOk;
  NEngine::CButton m_btnExit;
  NEngine::CDxText m_txtChampion;
  NEngine::CDxText m_txtNickname;
  NEngine::CDxText m_txtResult;
  NEngine::CDxText m_txtPrizes;
  NEngine::CDxText m_txtLinks[kLinks];
  NEngine::CDxImage m_imgStrips[kStrips];
};
