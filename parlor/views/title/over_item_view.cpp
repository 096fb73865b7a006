/*
 * Builds and runs the lobby's title bar: window buttons, a menu picture, a clock, six tool
 * buttons, the exit window, the about box and a confirmation box. InitOverItemView adds the parts
 * and hooks, starts the clock timer and ends with ApplyScreenMode, which lays everything out for
 * the normal (1) or small (2) mode. In the small mode the whole bar is a strip that slides in from
 * above, moved by TIMER_STRIP, while TIMER_LIGHT blinks the tab that toggles it. Tool clicks end
 * in OnMission and OnMissionCommand.
 */
#include "parlor/views/title/over_item_view.h"

#include <cstdio>

#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/close_task.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/views/settings/economy_tool.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/processes/process_start.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/display/window_display.h"

namespace {

// This is the normal mode's window size; a screen smaller in either direction keeps the small
// mode.
constexpr int kNormalWidth = 1024;
constexpr int kNormalHeight = 738;
constexpr float kBarWidth = 1024;

// The tool table, in button order: the command each button sends and where its hover animation
// sits in title-bar coordinates.
struct ToolRow {
  uint16_t command;
  SPoint cartoon;
};
// A row's index is the index passed to InitBtnTool, so reordering rows changes which command each
// button sends.
const ToolRow kToolTable[COverItemView::kToolButtons] = {
    {102, SPoint(224, 25)}, {101, SPoint(279, 26)}, {103, SPoint(325, 24)},
    {104, SPoint(382, 22)}, {105, SPoint(427, 9)},  {106, SPoint(488, 19)},
};
constexpr float kToolPitch = 52;
// The tool buttons' first place in the normal and in the small screen mode.
const SPoint kToolsNormal(223, 21);
const SPoint kToolsSmall(3, 1);
// The sliding strip's place in the small screen mode: its x, how far it hides above the window,
// and where it stops when shown.
constexpr float kStripX = 220;
// When hiding, the strip stops once its y is no longer above -44 (see SlideStrip).
constexpr int kStripHidden = -44;
constexpr float kStripShownY = 9;
// The clock digits' x offsets from the layout's left (hour tens .. second units).
constexpr float kDigitsNormal[COverItemView::kDigits] = {206, 220, 240, 254, 274, 288};
constexpr float kDigitsSmall[COverItemView::kDigits] = {197, 211, 231, 245, 265, 279};
constexpr DWORD kSlideInterval = 25;
// Forty fires 25 ms apart give one second of sliding, which is enough for the 27 steps of 2 pixels
// that take the strip from 9 to -45.
constexpr DWORD kSlideTicks = 40;
// The pull tab's blinking: from alpha 250 down to 10 and back in steps of 80, a step every
// 200 ms (the 1.2 s of a round in six frames; steps of 10 every 25 ms drew 40 frames a second for
// an 80 x 14 band).
constexpr DWORD kBlinkInterval = 200;
constexpr float kBlinkStep = 80;

}  // namespace

// The strip starts counted as shown, and the clock reads 00:00:00 until InitOverItemView reads the
// local time.
COverItemView::COverItemView()
    : m_nStripShown(1),
      m_cbLightRising(0),
      m_fStripY(0),
      m_fLightAlpha(0),
      m_nClock{0, 0, 0},
      m_ullClockTicks(0) {}

COverItemView::~COverItemView() {
  // The three timers are stopped before any part is detached.
  for (WORD timer : {TIMER_STRIP, TIMER_LIGHT, TIMER_CLOCK}) KillGameTimer(timer);
  // The parts that joined the scene root's levels leave it with the title bar.
  NEngine::CDxElement* const rooted[] = {&m_imgBorder, &m_btnMin, &m_btnClose, &m_btnSize,
                                         &m_ExitExtend, &m_About, &m_TipsNotify};
  // These parts joined the scene root's levels, not the bar, so each one is removed from whatever
  // parent holds it; RemoveAllChild reaches only the bar's own children.
  for (NEngine::CDxElement* part : rooted) {
    if (NEngine::CDxContainer* parent = part->_GetParent()) parent->RemoveChild(part);
  }
  RemoveAllChild();
}

void COverItemView::InitOverItemView() {
  NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr();
  // 1.
  AddChild(&m_imgMenu);
  AddChild(&m_imgLight);
  if (root) {
    // The border and the window buttons join the root's sub level rather than the bar; without a
    // root they get no parent.
    for (NEngine::CDxElement* part : {static_cast<NEngine::CDxElement*>(&m_imgBorder),
                                      static_cast<NEngine::CDxElement*>(&m_btnMin),
                                      static_cast<NEngine::CDxElement*>(&m_btnClose),
                                      static_cast<NEngine::CDxElement*>(&m_btnSize)}) {
      root->AddSuboLevel(part);
    }
  }
  // 2.
  using NEngine::TCallBack;
  m_imgLight.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnLightClick, this));
  m_btnMin.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnMinClick, this));
  m_btnSize.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnSizeClick, this));
  m_btnClose.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnCloseClick, this));
  m_ExitExtend.GetQuitButton().HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnQuitClick, this));
  m_ExitExtend.GetSwitchButton().HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnSwitchClick, this));
  m_TipsNotify.GetConfirmButton().HookEvent(lobby_events::EVT_LCLICK, TCallBack(&COverItemView::OnConfirmClick, this));
  // 3.
  LoadPictureInto(m_imgLight, "QV\\roof_1\\light.png");
  LoadPictureInto(m_imgBorder, "QV\\roof_1\\border.png");
  m_imgBorder._SetPos(SPoint(0, 0));
  m_imgLight._SetPos(SPoint(372, 53));
  // 4.
  AddChild(&m_imgClockBack);
  LoadPictureInto(m_imgClockBack, "QV\\timer\\back.png");
  for (CCutPic& digit : m_imgDigits) {
    AddChild(&digit);
    LoadPictureInto(digit, "QV\\timer\\num.png");
    digit.InitClockDigits();
    digit.ShowDigit(0);
  }
  // 5.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The clock starts from the local time and afterwards only counts timer fires in TickClock;
  // SetTimeFresh can set it again.
  m_nClock[0] = now.wHour, m_nClock[1] = now.wMinute, m_nClock[2] = now.wSecond;
  ShowClock();
  SetGameTimer(TIMER_CLOCK, 1000, INFINITE_FIRES);
  // 6. The tool buttons find their pictures among the loaded ones.
  const SToolButtonStyle& style = LobbyToolStyle();
  lobby_view::PreloadPicture(style.effectPicture);
  lobby_view::PreloadPicture(style.labelPicture);
  for (const char* folder : style.frameFolders) lobby_view::PreloadFrames(folder);
  for (int i = 0; i < kToolButtons; ++i) {
    CBtnTool& tool = m_btnTools[i];
    AddChild(&tool);
    const SPoint at(kToolsNormal.x + kToolPitch * static_cast<float>(i), kToolsNormal.y);
    tool._SetPos(at);
    // The hover animation's place is passed relative to the button. Button 0 at (223, 21), with
    // its cartoon at (224, 25), gets (1, 4); button 1 at (275, 21) gets (4, 5).
    tool.InitBtnTool(i, kToolTable[i].command, SPoint(kToolTable[i].cartoon.x - at.x, kToolTable[i].cartoon.y - at.y));
    tool.HookEvent(EVT_LCLICK_Tool, TCallBack(&COverItemView::OnToolClick, this));
  }
  // 7.
  m_ExitExtend.InitExitExtend();
  m_About.InitAbout();
  if (root) {
    // The exit window and the about box join the root's peak level instead of the bar.
    root->AddPeakLevel(&m_ExitExtend);
    root->AddPeakLevel(&m_About);
  }
  m_imgLight._SetEnableMouse(true);
  // 8. The confirmation box floats on top with the exit window it stands in for: as a part of the
  // title bar it would follow the small mode's strip out of view, 220 right of the window's middle.
  if (root) root->AddPeakLevel(&m_TipsNotify);
  m_TipsNotify.InitTipsNotify();
  // 9.
  ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
}

void COverItemView::LayoutWindowButtons(const char* minPicture, const char* closePicture, const char* sizePicture) {
  lobby_view::InitButton(m_btnMin, minPicture, 3);
  lobby_view::InitButton(m_btnClose, closePicture, 3);
  lobby_view::InitButton(m_btnSize, sizePicture, 3);
  // Right-aligned at the window's width: close, then the size button, then minimise.
  m_btnClose._SetX(kBarWidth - m_btnClose._GetWidth());
  // With 28-pixel buttons, for example, close sits at 996, size at 968 and minimise at 940.
  m_btnSize._SetX(m_btnClose._GetX() - m_btnSize._GetWidth());
  m_btnMin._SetX(m_btnSize._GetX() - m_btnMin._GetWidth());
}

void COverItemView::ApplyScreenMode(uint8_t mode) {
  m_About.CenterAbout();
  const CLobbyConfig& config = g_GlobalUnit.m_Config;
  // In the normal mode the strip does not slide, so the border and the pull tab hide and their
  // timers stop.
  if (mode == 1) {
    m_imgBorder._SetVisiable(false);
    m_imgLight._SetVisiable(false);
    KillGameTimer(TIMER_STRIP);
    KillGameTimer(TIMER_LIGHT);
    LayoutWindowButtons("QV\\roof_1\\min_b.png", "QV\\roof_1\\close_b.png", "QV\\roof_1\\cross_b.png");
    LoadPictureInto(m_imgMenu, "QV\\roof_1\\menu_b.png");
    for (int i = 0; i < kToolButtons; ++i) {
      m_btnTools[i]._SetPos(SPoint(kToolsNormal.x + kToolPitch * static_cast<float>(i), kToolsNormal.y));
      // The small window's strip may have been pulled up, which disables them; here nothing hides them.
      m_btnTools[i]._SetEnable(true);
    }
    // The clock follows the configuration's psblb point: its back sits 234 right and 16 down, and
    // the digits sit 30 down.
    m_imgClockBack._SetPos(SPoint(config.psblb_x + 234, config.psblb_y + 16));
    for (int place = 0; place < kDigits; ++place) {
      m_imgDigits[place]._SetPos(SPoint(config.psblb_x + kDigitsNormal[place], config.psblb_y + 30));
    }
  } else if (mode == 2) {
    // The small mode starts with the strip at y 0 and set to hide, and with the tab fully lit and
    // dimming. The slide timer then carries the bar up to -44 in 22 steps.
    m_fLightAlpha = 250;
    m_fStripY = 0;
    m_nStripShown = 0;
    m_cbLightRising = 0;
    m_imgLight._SetVisiable(true);
    m_imgBorder._SetVisiable(true);
    LayoutWindowButtons("QV\\roof_1\\min_s.png", "QV\\roof_1\\close_s.png", "QV\\roof_1\\cross_s.png");
    LoadPictureInto(m_imgMenu, "QV\\roof_1\\menu_s.png");
    SetGameTimer(TIMER_STRIP, kSlideInterval, kSlideTicks);
    SetGameTimer(TIMER_LIGHT, kBlinkInterval, INFINITE_FIRES);
    for (int i = 0; i < kToolButtons; ++i) {
      m_btnTools[i]._SetPos(SPoint(kToolsSmall.x + kToolPitch * static_cast<float>(i), kToolsSmall.y));
    }
    m_imgClockBack._SetPos(SPoint(config.psbis_x + 225, config.psbis_y + 10));
    for (int place = 0; place < kDigits; ++place) {
      m_imgDigits[place]._SetPos(SPoint(config.psbis_x + kDigitsSmall[place], config.psbis_y + 24));
    }
  }
  // The size button leads to the normal mode only where the screen can hold its window.
  const bool screenAllowsNormal = NextScreenMode(2, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) == 1;
  // The button's state depends only on the screen size, not on the current mode.
  m_btnSize.SetEnable(screenAllowsNormal);
  // The bar is put at the origin; in the small mode SlideStrip then moves it to x 220.
  _SetPos(SPoint(0, 0));
  // The bar takes the size of the menu picture just loaded for its mode; any other mode value
  // keeps the previous picture.
  _SetSize(m_imgMenu._GetSize());
  _SetEnableMouse(true);
}

void COverItemView::ShowClock() {
  const int32_t parts[3] = {m_nClock[0], m_nClock[1], m_nClock[2]};
  for (int part = 0; part < 3; ++part) {
    // Digits go in pairs, tens then units: an hour of 17 shows 1 and 7 in slots 0 and 1.
    m_imgDigits[2 * part].ShowDigit(parts[part] / 10);
    m_imgDigits[2 * part + 1].ShowDigit(parts[part] % 10);
  }
}

// Values are taken as given, and TickClock counts on from them.
void COverItemView::SetTimeFresh(int32_t hour, int32_t minute, int32_t second) {
  m_nClock[0] = hour, m_nClock[1] = minute, m_nClock[2] = second;
  ShowClock();
}

BaseString COverItemView::GetClockText() const {
  char text[48];
  // The fields are zero-padded to two digits, as in "09:05:03".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", m_nClock[0], m_nClock[1], m_nClock[2]);
  return BaseString(text);
}

void COverItemView::TickClock() {
  int32_t& hour = m_nClock[0];
  int32_t& minute = m_nClock[1];
  int32_t& second = m_nClock[2];
  // 23:59:59 becomes 00:00:00: the second carries into the minute, the minute carries into the
  // hour, and hour 24 resets all three.
  if (++second >= 60) {
    second = 0;
    ++minute;
  }
  if (minute >= 60) {
    minute = 0;
    ++hour;
  }
  if (hour >= 24) hour = minute = second = 0;
  ++m_ullClockTicks;
  ShowClock();
}

void COverItemView::SlideStrip() {
  const int y = static_cast<int>(m_fStripY);
  if (m_nStripShown == 1 && y < 0) {
    // Showing moves the strip 16 pixels a tick and snaps it to 9 once the next step would pass 0:
    // from -44 it goes to -28, then -12, then 9.
    m_fStripY = y + 16 > 0 ? kStripShownY : m_fStripY + 16;
    _SetPos(SPoint(kStripX, m_fStripY));
  } else if (m_nStripShown == 0 && y > kStripHidden) {
    // Hiding moves the strip 2 pixels a tick until y is at or below -44; starting from 9 it stops
    // at -45.
    m_fStripY -= 2;
    _SetPos(SPoint(kStripX, m_fStripY));
  }
}

void COverItemView::BlinkLight() {
  // The alpha goes 250, 170, 90, 10 and back in exact steps of 80. This lets the equality tests
  // below reach 10 and 250 and turn the direction.
  if (m_cbLightRising == 1 && m_fLightAlpha <= 250) {
    m_fLightAlpha += kBlinkStep;
    m_imgLight._SetAlpha(static_cast<unsigned char>(m_fLightAlpha > 255 ? 255 : m_fLightAlpha));
  } else if (m_cbLightRising == 0 && m_fLightAlpha >= 10) {
    m_fLightAlpha -= kBlinkStep;
    m_imgLight._SetAlpha(static_cast<unsigned char>(m_fLightAlpha));
  }
  if (m_fLightAlpha == 10) m_cbLightRising = 1;
  if (m_fLightAlpha == 250) m_cbLightRising = 0;
}

bool COverItemView::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  switch (id) {
    case TIMER_STRIP: SlideStrip(); break;
    case TIMER_LIGHT: BlinkLight(); break;
    case TIMER_CLOCK: TickClock(); break;
    default: break;
  }
  // The result is true for any timer id.
  return true;
}

NEngine::TResult COverItemView::OnLightClick(const NEngine::CEventArgs&) {
  // Clicking the tab flips the strip. The tool buttons are enabled only while the strip is shown,
  // and the slide timer restarts for another second.
  m_nStripShown = m_nStripShown == 1 ? 0 : 1;
  for (CBtnTool& tool : m_btnTools) tool._SetEnable(m_nStripShown == 1);
  SetGameTimer(TIMER_STRIP, kSlideInterval, kSlideTicks);
  return NEngine::TR_HANDLED;
}

NEngine::TResult COverItemView::OnMinClick(const NEngine::CEventArgs&) {
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShowWindow(SW_MINIMIZE);
  return NEngine::TR_HANDLED;
}

NEngine::TResult COverItemView::OnSizeClick(const NEngine::CEventArgs&) {
  SwitchScreenSize();
  return NEngine::TR_HANDLED;
}

NEngine::TResult COverItemView::OnCloseClick(const NEngine::CEventArgs&) {
  // A window that is already visible stays where it is rather than being re-centred.
  if (!m_ExitExtend._GetVisiable()) m_ExitExtend.ShowExitExtend(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult COverItemView::OnQuitClick(const NEngine::CEventArgs&) {
  Quit();
  return NEngine::TR_HANDLED;
}

NEngine::TResult COverItemView::OnSwitchClick(const NEngine::CEventArgs&) {
  SwitchAccount();
  return NEngine::TR_HANDLED;
}

// Confirming quits even with a game running, since QuitAll does not check again.
NEngine::TResult COverItemView::OnConfirmClick(const NEngine::CEventArgs&) {
  QuitAll();
  return NEngine::TR_HANDLED;
}

NEngine::TResult COverItemView::OnToolClick(const NEngine::CEventArgs& args) {
  // The static_cast below relies on this type name check; any other event is left unhandled.
  if (args.GetTypeName() != BaseString("NEngine::CObjectEvent")) return NEngine::TR_UNHANDLED;
  const auto& click = static_cast<const NEngine::CObjectEvent<CBtnTool>&>(args);
  if (!click.m_pObject) return NEngine::TR_UNHANDLED;
  const auto command = static_cast<uint16_t>(click.m_pObject->GetCommand());
  // Listeners of EVT_LCLICK_Tool get the command before it is performed.
  FireEvent(lobby_events::EVT_LCLICK_Tool, ToolClickEvent(command));
  OnMission(command);
  return NEngine::TR_HANDLED;
}

uint8_t COverItemView::NextScreenMode(uint8_t mode, int screenWidth, int screenHeight) {
  // Normal always goes to small. Small goes to normal only on a screen at least 1024 x 738, and
  // any other mode stays as it is.
  if (mode == 1) return 2;
  if (mode == 2 && screenWidth >= kNormalWidth && screenHeight >= kNormalHeight) return 1;
  return mode;
}

bool COverItemView::SwitchScreenSize() {
  CGlobalUnit& unit = g_GlobalUnit;
  const uint8_t next = NextScreenMode(unit.m_cbScreenMode, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // When the mode would not change, the room, the hall and the engine are left untouched.
  if (next == unit.m_cbScreenMode) return false;
  unit.m_cbScreenMode = next;
  // The order is the room first, then the exit window's centring, then the hall, and the engine's
  // window mode last.
  if (CRoomViewItem* room = CRoomViewItem::CurrentRoom()) room->ApplyScreenMode(next);
  if (m_ExitExtend._GetVisiable()) m_ExitExtend.ShowExitExtend(1);
  unit.ApplyScreenMode();
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->PermuteWndMode(next);
  return true;
}

bool COverItemView::IsGameRunning() {
  CRoomViewItem* room = CRoomViewItem::CurrentRoom();
  // A room counts as busy only when its state is not idle and its game is not idle; otherwise a
  // running match hall program counts as a game.
  if (room && room->GetRoomState() != CRoomViewItem::kStateIdle && !room->IsGameIdle()) return true;
  return g_GlobalUnit.IsProcessRunning("Tourney.exe");
}

void COverItemView::Quit() {
  // With a game running, the confirmation box replaces the exit window, and its confirm button
  // leads to QuitAll.
  if (IsGameRunning()) {
    m_ExitExtend.ShowExitExtend(0);
    m_TipsNotify.ShowTips();
    return;
  }
  QuitAll();
}

void COverItemView::QuitAll() {
  CGlobalUnit& unit = g_GlobalUnit;
  // Guests' options are not stored.
  if (!unit.m_UserData.cbGuest && unit.m_pEconomyTool) unit.m_pEconomyTool->StoreOption(unit.m_UserData.szAccount);
  // Only the programs of this installation end (CCloseTask minds the program folder).
  { NEngine::CCloseTask login("login.exe"); }
  { NEngine::CCloseTask matchHall("Tourney.exe"); }
  m_ExitExtend.ShowExitExtend(0);
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShutdownEnginePtr();
}

void COverItemView::SwitchAccount() {
  if (IsGameRunning()) {
    m_ExitExtend.ShowExitExtend(0);
    m_TipsNotify.ShowTips();
    return;
  }
  m_ExitExtend.ShowExitExtend(0);
  // The engine shuts down before the login program starts.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShutdownEnginePtr();
  // Login takes "login.exe 369" for an account switch: no update, its window at once.
  StartLoginProgram("login.exe 369", NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE);
}

void COverItemView::OpenWebPage(const char* page) {
  // An address the shell cannot open is ignored.
  if (page && *page) ShellExecuteA(nullptr, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
}

void COverItemView::ToggleBag() {
  CGlobalUnit& unit = g_GlobalUnit;
  if (!unit.m_pParcelDlg) return;
  // The visibility is read before the toggle, so the cartoon gets the new state: a bag that was
  // shown makes it 0 (closed).
  const bool shown = unit.m_pParcelDlg->_GetVisiable();
  // The tool strip's bag button shows the bag's new state.
  if (unit.m_pToolItemView) unit.m_pToolItemView->SetCartoonState(CToolItemView::GROUP_BAG, shown ? 0 : 1);
  unit.m_pParcelDlg->ShowParcelDlg(!shown, unit.m_cbScreenMode);
}

void COverItemView::ToggleMail() {
  CGlobalUnit& unit = g_GlobalUnit;
  if (!unit.m_pEmailDlg) return;
  const bool shown = unit.m_pEmailDlg->_GetVisiable();
  if (unit.m_pToolItemView) unit.m_pToolItemView->SetCartoonState(CToolItemView::GROUP_MAIL, shown ? 0 : 1);
  unit.m_pEmailDlg->ShowEmailDlg(!shown, unit.m_cbScreenMode);
}

bool COverItemView::OnMission(uint16_t command) {
  // Only the lobby commands; anything else (the size button's own action included) does nothing.
  if (command >= CMD_WEB_ADEQUATE && command <= CMD_MAIL) OnMissionCommand(command);
  // The result is true even for a command that was ignored.
  return true;
}

bool COverItemView::OnMissionCommand(uint16_t command) {
  CGlobalUnit& unit = g_GlobalUnit;
  switch (command) {
    case CMD_WEB_ADEQUATE: OpenWebPage(unit.m_Config.web_adequate); return true;
    case CMD_WEB_MATCH: OpenWebPage(unit.m_Config.web_match); return true;
    case CMD_WEB_PERSONAGE: OpenWebPage(unit.m_Config.web_personage); return true;
    case CMD_WEB_OBJECTIVE: OpenWebPage(unit.m_Config.web_objective); return true;
    case CMD_WEB_HELP: OpenWebPage(unit.m_Config.web_help); return true;
    // The player's page has no address in the lobby's configuration: nothing opens.
    case CMD_WEB_PLAYER: return true;
    case CMD_EXCHANGE:
      // The exchange window toggles and is placed for the current screen mode.
      if (unit.m_pMerchandise) unit.m_pMerchandise->SetVisiable(!unit.m_pMerchandise->GetVisiable(), unit.m_cbScreenMode);
      return true;
    case CMD_SETTINGS:
      // 2 is passed when the settings window is shown and 1 when it is hidden.
      if (unit.m_pEconomyTool) unit.m_pEconomyTool->ShowEconomyTool(unit.m_pEconomyTool->_GetVisiable() ? 2 : 1);
      return true;
    // Expand's windows open through their own operations: the bag refuses guests, the mail
    // window asks for its list when due.
    case CMD_BAG: ToggleBag(); return true;
    case CMD_MAIL: ToggleMail(); return true;
    // This is the only command whose result can be false, which happens when the screen mode does
    // not change.
    case CMD_SCREEN_SIZE: return SwitchScreenSize();
    default: return false;
  }
}
