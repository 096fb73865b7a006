/*
 * Runs the match hall's stage. InitStage attaches the player panel to the interface root, builds
 * the match and frame views, and hooks the buttons and the lobby link's messages. It then lays
 * everything out for the starting window mode, using a table that gives each element one position
 * per mode. ShowNotice and OnGameTimer slide a notice strip upward and then fade it out, one timer
 * after the other. Leaving goes through the lobby link: UnRegister when the player confirms
 * leaving before an award, ExitCircus otherwise. Both end by shutting the engine down.
 */
#include "tourney/stage/circus_stage.h"

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "tourney/app/circus_log.h"
#include "tourney/app/global_unit.h"

using NEngine::TCallBack;
using NEngine::TResult;

namespace {

const char kLobbyLinkName[] = "比赛->大厅通讯连接";
const char kGameSocketName[] = "游戏连接";
const char kFieldSocketName[] = "场连接";

// Where the notice strip starts its slide in every mode, and the colour it starts in.
constexpr float kNoticeStartX = 219;
constexpr int32_t kNoticeStartY = 320;

struct tagPlace {
  float x1, y1, x2, y2;  // window mode 1, window mode 2
};

}  // namespace

// The notice values start as in window mode 1: top 71, slide counter 370 (kNoticeStartY + 50) and
// full opacity.
CCircusStage::CCircusStage()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER),
      m_nNoticeTop(71),
      m_nNoticeY(kNoticeStartY + 50),
      m_nNoticeAlpha(255),
      m_nClock{0, 0, 0},
      m_wKindValue(0),
      m_nUserListCount(0),
      m_LobbyLink(kLobbyLinkName, false),
      m_GameSocket(kGameSocketName, true),
      m_FieldSocket(kFieldSocketName, true),
      m_cbAwarded(0),
      m_hGameModule(nullptr),
      m_pGameClient(nullptr),
      m_pGameView(nullptr),
      m_ExpandSocketProxy(&m_GameSocket),
      m_nGameBalances(0) {}

CCircusStage::~CCircusStage() {
  // First: the client unhooks its messages from the game connection and takes its view away
  // while its library is still loaded.
  UnloadGame();
  // Every callback hooked on the interface root is removed, and each connection is closed and
  // unhooked, so no message reaches this object once it is gone. The two notice timers are killed
  // last.
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->UnHookEventAll();
  ReleaseFrameViews();
  m_GameSocket.CloseSocket();
  m_GameSocket.UnHookEventAll();
  m_LobbyLink.CloseSocket();
  m_LobbyLink.UnHookEventAll();
  m_FieldSocket.CloseSocket();
  m_FieldSocket.UnHookEventAll();
  KillGameTimer(kTimerNoticeSlide);
  KillGameTimer(kTimerNoticeFade);
}

bool CCircusStage::InitStage(const char* faceSpec, int32_t level) {
  const CGlobalUnit& unit = g_GlobalUnit;
  m_OccludeDlg.InitOccludeDlg();
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) {
    root->AddPeakLevel(&m_OccludeDlg);
    for (NEngine::CDxElement* element :
         std::initializer_list<NEngine::CDxElement*>{&m_imgBackground, &m_HeadImage, &m_txtNickName, &m_btnExit,
                                                     &m_MissionView, &m_CaptionView, &m_imgLevel, &m_numLevel,
                                                     &m_numMoney, &m_numQVGold, &m_btnBarter, &m_SystemTips}) {
      root->AddSuboLevel(element);
    }
  }
  InitMatchViews(NEngine::CUIRoot::SingletonPtr());
  InitFrameViews();
  RaiseFrameViews();
  m_SystemTips.InitSystemTips();
  m_numQVGold.initImage("circus\\common\\QVGold.png", 11, 1, 6, false, false, 1);
  m_numMoney.initImage("circus\\common\\Gold.png", 11, 1, 10, false, false, 1);
  m_numMoney.ShowNumber(unit.m_nMoney);
  m_numQVGold.ShowNumber(unit.m_nQVGold);
  m_btnBarter.Init("circus\\common\\barter.png", 2, NEngine::BTN_RES_HORIZONTAL);
  m_HeadImage.Init(true);
  m_HeadImage._SetEnableMouse(true);
  m_HeadImage.LoadUrlResource(faceSpec ? faceSpec : "");
  m_btnExit.Init("circus\\meed\\exit1.PNG", 3, NEngine::BTN_RES_HORIZONTAL);
  m_imgLevel.LoadResource("circus\\user\\总等级 图标.PNG");
  m_numLevel.initImage("circus\\user\\总等级 数字.png", 1, 10, 3, false, false, 4);
  m_numLevel.ShowNumber(level);
  // The exit button starts hidden and disabled; only ShowExitButton brings it back.
  m_btnExit.SetEnable(false);
  m_btnExit.SetVisible(false);
  m_txtNickName.SetTextFmt("%s", unit.m_szNickName);
  m_txtNickName._SetSize(SSize(120, 14));
  m_txtNickName.SetColor(0xFF141414);
  // These positions hold until ApplyWindowMode, at the end, places both numbers again for mode 1
  // or 2.
  m_numMoney._SetPos(SPoint(75, 170));
  m_numQVGold._SetPos(SPoint(75, 145));
  m_numMoney.ShowNumber(unit.m_nMoney);
  m_numQVGold.ShowNumber(unit.m_nQVGold);
  HookStageEvents();
  _SetVisiable(true);
  _SetEnableMouse(true);
  BindMatchProtocol();
  // The layout comes last because it loads the background picture and places the elements created
  // above. A start mode other than 1 or 2 leaves them where they are, yet InitStage still returns
  // true.
  ApplyWindowMode(unit.m_cbStartWndMode);
  return true;
}

void CCircusStage::HookStageEvents() {
  m_btnExit.HookEvent(NEngine::EVT_LCLICK, TCallBack(&CCircusStage::OnExitButton, this));
  // Pressing OK in the leave dialog, which OnCloseRequest shows, runs LeaveMatch.
  m_OccludeDlg.HookEvent("EVT_ON_OK", TCallBack(&CCircusStage::LeaveMatch, this));
  m_btnBarter.HookEvent(NEngine::EVT_LCLICK, TCallBack(&CCircusStage::OnBarterButton, this));
  m_HeadImage.HookEvent(NEngine::EVT_LCLICK, TCallBack(&CCircusStage::OnFaceClick, this));
  m_HeadImage.HookEvent(NEngine::EVT_MOVE, TCallBack(&CCircusStage::OnFaceMove, this));
  m_HeadImage.HookEvent(NEngine::EVT_LEAVE, TCallBack(&CCircusStage::OnFaceLeave, this));
  m_LobbyLink.HookEvent(NEngine::SOCKET_CONNECT, TCallBack(&CCircusStage::OnLinkConnect, this));
  m_LobbyLink.HookEvent(NEngine::SOCKET_CLOSE, TCallBack(&CCircusStage::OnLinkClose, this));
  m_LobbyLink.HookEvent("RegisterResult", TCallBack(&CCircusStage::OnRegisterResult, this));
  m_LobbyLink.HookEvent("CloseCircus", TCallBack(&CCircusStage::OnCloseCircus, this));
  m_LobbyLink.HookEvent("UpdateUserInfo", TCallBack(&CCircusStage::OnUpdateUserInfo, this));
  m_LobbyLink.HookEvent("sendMsg", TCallBack(&CCircusStage::OnSendMsg, this));
  m_LobbyLink.HookEvent("timeFresh", TCallBack(&CCircusStage::OnTimeFresh, this));
}

bool CCircusStage::ApplyWindowMode(uint32_t mode) {
  // The award dialog is placed once, while still hidden, for whatever mode is asked.
  m_LotteryDlg.ApplyWindowMode(mode);
  if (mode == 1) {
    m_imgBackground.LoadResource("circus\\normal_l.png");
  } else if (mode == 2) {
    m_imgBackground.LoadResource("circus\\book_l.png");
  } else {
    return false;
  }
  const bool normal = mode == 1;
  m_CaptionView.PermuteWndMode(static_cast<uint8_t>(mode));
  m_MissionView.RefreshExperience();
  const struct {
    NEngine::CDxElement* element;
    tagPlace place;
  } places[] = {
      {&m_imgBackground, {0, 73, 0, 9}},   {&m_HeadImage, {18, 87, 18, 48}},  {&m_txtNickName, {74, 120, 74, 81}},
      {&m_btnExit, {900, 607, 900, 418}},  {&m_imgLevel, {130, 78, 131, 39}}, {&m_numLevel, {151, 83, 152, 44}},
      {&m_numMoney, {75, 170, 75, 125}},   {&m_numQVGold, {75, 145, 75, 104}}, {&m_btnBarter, {165, 144, 165, 103}},
      {&m_SystemTips, {217, 370, 217, 320}}, {&m_MissionView, {220, 671, 220, 479}},
  };
  // Each element takes the pair for its mode: in mode 2 the head picture moves from (18, 87) to
  // (18, 48).
  for (const auto& row : places) {
    row.element->_SetPos(normal ? SPoint(row.place.x1, row.place.y1) : SPoint(row.place.x2, row.place.y2));
  }
  PlaceMatchViews(normal);
  // The strip rises to y 71 in mode 1 and to y 7 in mode 2, and its slide counter restarts at 370
  // or 320.
  m_nNoticeTop = normal ? 71 : 7;
  m_nNoticeY = normal ? 370 : 320;
  return true;
}

void CCircusStage::ShowNotice(const char* text) {
  m_SystemTips.SetTipsText(text);
  m_SystemTips._SetVisiable(true);
  m_SystemTips.GetText().SetColor(CSystemTips::kTextColour);
  // The strip is drawn at y 320, but the first tick moves it to m_nNoticeY minus 2, from the
  // counter left by the previous slide or by ApplyWindowMode.
  m_SystemTips._SetPos(SPoint(kNoticeStartX, static_cast<float>(kNoticeStartY)));
  SetGameTimer(kTimerNoticeSlide, kNoticeTick, NEngine::CGameTimer::INFINITE_FIRES);
}

bool CCircusStage::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id == kTimerNoticeSlide) {
    // Each tick lifts the strip 2 pixels until it passes above m_nNoticeTop. From 320 with a top
    // of 71 this takes 125 ticks and ends at y 70.
    if (m_nNoticeY >= m_nNoticeTop) {
      m_nNoticeY -= 2;
      m_SystemTips._SetY(static_cast<float>(m_nNoticeY));
    } else {
      KillGameTimer(kTimerNoticeSlide);
      SetGameTimer(kTimerNoticeFade, kNoticeTick, NEngine::CGameTimer::INFINITE_FIRES);
      // The counter goes back to 320 for the next notice, whatever the window mode.
      m_nNoticeY = kNoticeStartY;
    }
  } else if (id == kTimerNoticeFade) {
    // Opacity falls by 5 per tick: from 255 it reaches 10 after 49 ticks, and the 50th tick hides
    // the strip and restores 255.
    if (m_nNoticeAlpha > 10) {
      m_nNoticeAlpha -= 5;
      m_SystemTips.SetTipsAlpha(static_cast<unsigned>(m_nNoticeAlpha));
    } else {
      KillGameTimer(kTimerNoticeFade);
      m_SystemTips._SetVisiable(false);
      m_nNoticeAlpha = 255;
    }
  }
  return true;
}

void CCircusStage::SetUserInfo(int32_t experience, int32_t span, int32_t level, int32_t money, int32_t qvGold) {
  CGlobalUnit& unit = g_GlobalUnit;
  m_numLevel.ShowNumber(level);
  unit.m_nLevel = level;
  // Experience and level span are stored and shown only when both are non-zero; level, money and
  // QV gold are always taken.
  if (span != 0 && experience != 0) {
    unit.m_nExperience = experience;
    unit.m_nLevelSpan = span;
    ShowExperience(experience, span);
  }
  unit.m_nMoney = money;
  unit.m_nQVGold = qvGold;
  m_numMoney.ShowNumber(money);
  m_numQVGold.ShowNumber(qvGold);
}

void CCircusStage::OnCloseRequest() {
  // After an award, closing quits at once. Before it, the player must confirm in the leave dialog,
  // whose OK runs LeaveMatch.
  if (IsAwarded()) {
    QuitCircus();
    return;
  }
  m_OccludeDlg.ShowOcclude(true);
}

TResult CCircusStage::LeaveMatch(const NEngine::CEventArgs&) {
  const CGlobalUnit& unit = g_GlobalUnit;
  Json::Value leave(Json::objectValue);
  // The UnRegister request names the field server's port and host, the item serial and the match
  // ID, and sets hallClose to 1.
  leave["servPort"] = unit.m_wFieldPort;
  leave["itemSerial"] = static_cast<Json::Int64>(unit.m_lItemSerial);
  leave["matchID"] = unit.m_nMatchID;
  leave["routeIP"] = unit.m_szFieldHost;
  leave["hallClose"] = 1;
  Json::Value args(Json::arrayValue);
  args.append(leave);
  m_LobbyLink.CallJsonFunc("UnRegister", args);
  // The engine shuts down right after the request, without waiting for an answer.
  ShutdownEngine();
  return NEngine::TR_HANDLED;
}

void CCircusStage::QuitCircus() {
  Json::Value exit(Json::objectValue);
  // itemSerial carries the match ID after an award and 0 before it.
  exit["itemSerial"] = IsAwarded() ? g_GlobalUnit.m_nMatchID : 0;
  Json::Value args(Json::arrayValue);
  args.append(exit);
  m_LobbyLink.CallJsonFunc("ExitCircus", args);
  ShutdownEngine();
}

void CCircusStage::ShowExitButton() {
  m_btnExit.SetEnable(true);
  m_btnExit.SetVisible(true);
}

void CCircusStage::ShutdownEngine() {
  // Nothing happens when no engine singleton exists.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShutdownEnginePtr();
}

void CCircusStage::OpenIndexUml(int index) {
  Json::Value open(Json::objectValue);
  open["openindex"] = index;
  Json::Value args(Json::arrayValue);
  args.append(open);
  // The lobby receives only an index: 1 from the barter button, 2 from a click on the face
  // picture.
  m_LobbyLink.CallJsonFunc("OpenIndexUml", args);
}

TResult CCircusStage::OnExitButton(const NEngine::CEventArgs&) {
  QuitCircus();
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnBarterButton(const NEngine::CEventArgs&) {
  OpenIndexUml(1);
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnFaceClick(const NEngine::CEventArgs&) {
  OpenIndexUml(2);
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnFaceMove(const NEngine::CEventArgs&) {
  m_HeadImage.MouseMoveFace();
  return NEngine::TR_HANDLED;
}

TResult CCircusStage::OnFaceLeave(const NEngine::CEventArgs&) {
  m_HeadImage.MouseLeaveFace();
  return NEngine::TR_HANDLED;
}
