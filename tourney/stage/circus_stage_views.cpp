// The stage's match views and panels: built once with the stage, laid out with its window mode.
#include "engine/elements/ui_root.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

// Every view is initialised and the close notice's OK is hooked to LeaveMatch before the root is
// checked. Without a root the views are still built and hooked but are added to no level.
void CCircusStage::InitMatchViews(NEngine::CUIRoot* root) {
  m_CounterDlg.InitCounterDlg();
  m_EconomyDlg.InitEconomyDlg();
  m_ComfortDlg.InitComfortDlg();
  m_LotteryDlg.InitLotteryDlg();
  m_AuricErnie.InitAuricErnie();
  m_CloseCiresDlg.InitCloseCiresDlg();
  m_Resurrect.InitResurrect(this);
  m_MatchWaitInfo.InitMatchWaitInfo();
  m_GameBewrite.InitGameBewrite();
  m_UserConvene.InitUserConvene();
  m_GameBalance.InitGameBalance();
  // The description starts with the match name only; its other fields are empty strings and zeros.
  m_GameBewrite.SetGameBewrite(g_GlobalUnit.m_szMatchName, "", "", "", 0, 0, "");
  m_CloseCiresDlg.HookEvent("EVT_ON_OK", NEngine::TCallBack(&CCircusStage::LeaveMatch, this));
  if (!root) return;
  // The counter, wait info, economy and close notice go to the peak level; every other view goes
  // to the SuboLevel.
  root->AddPeakLevel(&m_CounterDlg);
  root->AddPeakLevel(&m_MatchWaitInfo);
  root->AddSuboLevel(&m_Resurrect);
  root->AddPeakLevel(&m_EconomyDlg);
  root->AddSuboLevel(&m_ComfortDlg);
  root->AddSuboLevel(&m_LotteryDlg);
  root->AddPeakLevel(&m_CloseCiresDlg);
  root->AddSuboLevel(&m_AuricErnie);
  root->AddSuboLevel(&m_GameBalance);
  root->AddSuboLevel(&m_GameBewrite);
  root->AddSuboLevel(&m_UserConvene);
}

void CCircusStage::RaiseFrameViews() {
  NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr();
  if (!root || !root->GetSuboLevel()) return;
  // The caption view is raised first and the mission view second, both within the root's
  // SuboLevel. Nothing happens when the singleton or that level is missing.
  root->GetSuboLevel()->Raise(&m_CaptionView);
  root->GetSuboLevel()->Raise(&m_MissionView);
}

void CCircusStage::PlaceMatchViews(bool normal) {
  // Mode 1 means normal and mode 2 otherwise, and only the convene and balance panels take it.
  // Outside the normal mode the description and convene panels move up 45 pixels (191 to 146, 355
  // to 310) and the balance panel moves up 102 (502 to 400).
  const unsigned char mode = normal ? 1 : 2;
  m_UserConvene.PermuteWndMode(mode);
  m_GameBalance.PermuteWndMode(mode);
  m_GameBewrite._SetPos(normal ? SPoint(11, 191) : SPoint(11, 146));
  m_UserConvene._SetPos(normal ? SPoint(12, 355) : SPoint(12, 310));
  m_GameBalance._SetPos(normal ? SPoint(12, 502) : SPoint(12, 400));
}
