// The sign-up counter shown while the match fills up: how many have signed up, and a bar of that
// count against the total, with a tip bubble under it. Its secede button asks the stage to close.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/process_bar.h"
#include "tourney/views/game_information.h"

class CCircusStage;

class CCounterDlg : public NEngine::CDxContainer {
 public:
  static constexpr float kBarWidth = 242;
  static constexpr float kBarHeight = 20;

  CCounterDlg();
  ~CCounterDlg() override;
  CCounterDlg(const CCounterDlg&) = delete;
  CCounterDlg& operator=(const CCounterDlg&) = delete;

  void InitCounterDlg();
  // Shows it centred with its tip for the stage (false without one), or hides it.
  bool ShowCounter(bool show, CCircusStage* stage);
  // "%d 人" of the count; the bar filled count of total.
  void SetCounter(int32_t count, int32_t total);

  NEngine::CDxText& GetCountText() { return m_txtCount; }
  NEngine::CProcessBar& GetBar() { return m_Bar; }
  // The bar's filled part.
  NEngine::CDxImage& GetBarOver() { return *m_Bar.GetBarImage(); }
  NEngine::CButton& GetSecedeButton() { return m_btnSecede; }
  CGameInformation& GetTips() { return m_Tips; }

 private:
  NEngine::TResult OnSecede(const NEngine::CEventArgs& args);

  CCircusStage* m_pStage;
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnSecede;
  NEngine::CProcessBar m_Bar;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtLabel;
  NEngine::CDxText m_txtCount;
  CGameInformation m_Tips;
};
