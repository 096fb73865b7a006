#include "tourney/views/lottery_dlg.h"

#include "engine/core/event_names.h"
#include "tourney/app/circus_log.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CLotteryDlg::CLotteryDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_pStage(nullptr), m_bTrophy(false) {}

CLotteryDlg::~CLotteryDlg() {
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBack, &m_btnOk, &m_btnExit, &m_txtChampion, &m_txtNickname, &m_txtResult, &m_txtPrizes})
    RemoveChild(child);
  for (NEngine::CDxText& link : m_txtLinks) RemoveChild(&link);
}

void CLotteryDlg::InitLotteryDlg() {
  m_imgBack.LoadResource("circus\\meed\\panel_2.png");
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnOk.Init("circus\\meed\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnExit.Init("circus\\meed\\exit.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(140, m_imgBack._GetHeight() - m_btnOk._GetHeight()));
  m_btnExit._SetPos(SPoint(314, m_imgBack._GetHeight() - m_btnOk._GetHeight()));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CLotteryDlg::OnOk, this));
  m_btnExit.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CLotteryDlg::OnExit, this));
  AddChild(&m_btnOk);
  AddChild(&m_btnExit);
  AddPanelText(*this, m_txtChampion, 130, 190, 60, 14, 0xFFFF0000);
  m_txtChampion.SetText(" 冠军!");
  m_txtChampion._SetVisiable(false);
  AddPanelText(*this, m_txtNickname, 104, 174, 140, 14, 0xFF141414);
  AddPanelText(*this, m_txtResult, 130, 190, 336, 64, 0xFF141414);
  m_txtResult.SetAutoBreak(16);
  AddPanelText(*this, m_txtPrizes, 130, 222, 336, 100, 0xFF141414);
  for (int i = 0; i < kLinks; ++i) {
    AddPanelText(*this, m_txtLinks[i], 270, 222 + 12 * static_cast<float>(i), 145, 14, 0xFFFF0000);
    m_txtLinks[i].SetFont(12, 0, 400, 0, 0, 0, "宋体");
    m_txtLinks[i]._SetVisiable(false);
  }
  _SetSize(m_imgBack._GetSize());
  _SetEnableMouse(true);
  _SetVisiable(false);
}

bool CLotteryDlg::SetAward(const char* title, CCircusStage* stage, int32_t rank, const std::vector<bool>& isAuto,
                           const char* prizes, const char* nickname) {
  if (!nickname || !title || !stage) return false;
  m_pStage = stage;
  m_txtPrizes.SetText(prizes ? prizes : "");
  m_txtNickname.SetTextFmt("%s:", nickname);
  if (rank == 1) {
    m_txtResult.SetTextFmt("恭喜您在“%s” 中获得了", title);
    m_txtChampion._SetPos(SPoint(m_txtResult.GetWidth() + 130, 190));
    m_txtChampion._SetVisiable(true);
  } else {
    m_txtChampion._SetVisiable(false);
    m_txtResult.SetTextFmt("恭喜您在“%s” 中获得第 %d 名！", title, rank);
  }
  for (int i = 0; i < kLinks; ++i) m_txtLinks[i]._SetVisiable(false);
  const size_t links = isAuto.size() < kLinks ? isAuto.size() : kLinks;
  for (size_t i = 0; i < links; ++i) {
    NEngine::CDxText& link = m_txtLinks[i];
    if (isAuto[i]) {
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "不能点击领奖");
      continue;
    }
    link._SetX(m_txtPrizes.GetWidth() + 60);
    link.SetText("点击领奖");
    link._SetVisiable(true);
    link._SetEnableMouse(true);
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "点击领奖");
  }
  m_imgBack._SetVisiable(true);
  return true;
}

void CLotteryDlg::ShowLottery(bool show, bool trophy) {
  m_bTrophy = show && trophy;
  _SetVisiable(show);
  if (show) PlaceDialog(*this);
}

NEngine::TResult CLotteryDlg::OnOk(const NEngine::CEventArgs&) {
  ShowLottery(false, false);
  if (m_pStage) m_pStage->ShowExitButton();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CLotteryDlg::OnExit(const NEngine::CEventArgs&) {
  if (m_pStage) m_pStage->QuitCircus();
  return NEngine::TR_HANDLED;
}
