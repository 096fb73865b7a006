// The award dialog: the player's place in the match (with " 冠军!" for the champion), the
// prizes, and a "点击领奖" link for each of the first four prizes the player must claim. OK hides
// it and brings up the stage's exit button; exit leaves the match hall.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "engine/widgets/button.h"

class CCircusStage;

class CLotteryDlg : public NEngine::CDxContainer {
 public:
  static constexpr int kLinks = 4;

  CLotteryDlg();
  ~CLotteryDlg() override;
  CLotteryDlg(const CLotteryDlg&) = delete;
  CLotteryDlg& operator=(const CLotteryDlg&) = delete;

  void InitLotteryDlg();
  // False, showing nothing, without a nickname, title or stage.
  bool SetAward(const char* title, CCircusStage* stage, int32_t rank, const std::vector<bool>& isAuto,
                const char* prizes, const char* nickname);
  // Shows it centred (with the trophy for the champion), or hides it.
  void ShowLottery(bool show, bool trophy);
  bool HasTrophy() const { return m_bTrophy; }

  NEngine::CDxText& GetResult() { return m_txtResult; }
  NEngine::CDxText& GetChampion() { return m_txtChampion; }
  NEngine::CDxText& GetNickname() { return m_txtNickname; }
  NEngine::CDxText& GetPrizes() { return m_txtPrizes; }
  NEngine::CDxText& GetLink(int index) { return m_txtLinks[index]; }
  NEngine::CButton& GetOkButton() { return m_btnOk; }

 private:
  NEngine::TResult OnOk(const NEngine::CEventArgs& args);
  NEngine::TResult OnExit(const NEngine::CEventArgs& args);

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
};
