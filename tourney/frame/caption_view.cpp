/*
 * Builds and drives the match hall's title bar. InitCaptionView adds the images, buttons and tool
 * buttons, hooks their clicks, prepares the slide and blink animations, starts a once-a-second
 * clock timer and then calls PermuteWndMode to lay everything out. Tool clicks flow through OnTool
 * into OnMission, which opens a web link of the global state or toggles the settings panel. The
 * clock lives in three counters that OnGameTimer advances and SetClock replaces. m_cbStripShown
 * decides which slide ToggleStrip plays next.
 */
#include "tourney/frame/caption_view.h"

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"
#include "tourney/app/global_unit.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/system_dlg.h"

namespace {

// The tool rows: the command each button performs and where its hover animation sits in the
// title bar.
const struct {
  uint16_t command;
  // This is an absolute title-bar point. InitCaptionView turns it into an offset from the button's
  // normal-mode place: tool 0 at (223, 21) gets (1, 4), and tool 3 at (379, 21) gets (-4, -12).
  SPoint cartoon;
} kTools[CCaptionView::kToolCount] = {
    {CCaptionView::CMD_MATCH, SPoint(224, 25)},     {CCaptionView::CMD_ADEQUATE, SPoint(279, 26)},
    {CCaptionView::CMD_PERSONAGE, SPoint(330, 22)}, {CCaptionView::CMD_OBJECTIVE, SPoint(375, 9)},
    {CCaptionView::CMD_HELP, SPoint(437, 19)},      {CCaptionView::CMD_SETTINGS, SPoint(488, 24)},
};

// The global state's web links, in the order of m_szWebLinks: web_adequate, web_match,
// web_personage, web_objective, web_help.
enum { LINK_ADEQUATE, LINK_MATCH, LINK_PERSONAGE, LINK_OBJECTIVE, LINK_HELP };

// These are the x positions of the clock digits. Row 0 is for window mode 1 and row 1 for mode 2.
// The order is hour tens, hour units, minute tens, minute units, second tens, second units, which
// is the order ShowClock fills them.
constexpr float kDigitX[2][CCaptionView::kDigitCount] = {{924, 938, 958, 972, 992, 1006},
                                                         {695, 709, 729, 743, 763, 777}};
// The right edge that PermuteWndMode aligns the close button to.
constexpr float kScreenWidth = 1024;

// Tools sit 52 pixels apart. Mode 1 starts at (223, 21) and the other layout at (3, 1), so tool 2
// lands at (327, 21) or at (107, 1).
SPoint ToolPlace(int i, bool normal) {
  return normal ? SPoint(223 + 52.0f * i, 21) : SPoint(3 + 52.0f * i, 1);
}

}  // namespace

CCaptionView::CCaptionView()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER),
      m_cbStripShown(0),
      m_nClockHour(0),
      m_nClockMinute(0),
      m_nClockSecond(0) {}

// Stops the clock timer that InitCaptionView started.
CCaptionView::~CCaptionView() {
  KillGameTimer(kTimerClock);
}

bool CCaptionView::InitCaptionView() {
  AddChild(&m_imgMenu);
  AddChild(&m_imgLight);
  // The border, the right frame and the window buttons go onto the scene root's sub-level, not
  // into this container. Without a root they are attached nowhere.
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) {
    for (NEngine::CDxElement* element :
         std::initializer_list<NEngine::CDxElement*>{&m_imgBorder, &m_imgRFrame, &m_btnMin, &m_btnClose})
      root->AddSuboLevel(element);
  }
  m_imgLight.LoadResource("circus\\light.png");
  m_imgBorder.LoadResource("circus\\border_s.png");
  _SetVisiable(true);
  _SetEnableMouse(true);
  m_imgLight._SetEnableMouse(true);
  m_imgLight.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CCaptionView::OnLight, this));
  m_btnMin.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CCaptionView::OnMinimise, this));
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CCaptionView::OnClose, this));

  for (int i = 0; i < kToolCount; ++i) {
    CBtnTool& tool = m_Tools[i];
    AddChild(&tool);
    tool._SetPos(ToolPlace(i, true));
    tool.SetStyle(MatchHallToolStyle());
    // The offset is computed after _SetPos, so _GetX and _GetY return the normal-mode ToolPlace
    // values it is measured from.
    tool.InitBtnTool(i, kTools[i].command,
                     SPoint(kTools[i].cartoon.x - tool._GetX(), kTools[i].cartoon.y - tool._GetY()));
    tool.HookEvent(EVT_LCLICK_Tool, NEngine::TCallBack(&CCaptionView::OnTool, this));
  }

  // The down slide moves the whole title bar at x 220 from y -44 to y 10. The up slide does the
  // reverse.
  m_SlideDown.initTime(25, 1);
  m_SlideDown.AddFrameMove(this, 5, SPoint(220, -44), SPoint(220, 10), -1);
  m_SlideUp.initTime(25, 1);
  m_SlideUp.AddFrameMove(this, 35, SPoint(220, 10), SPoint(220, -44), -1);
  m_LightBlink.initTime(25, -1);
  m_LightBlink.AddNullFrame(50);
  // After a null frame, the light's alpha rises from 10 to 250 over frames 0 to 24 and falls from
  // 250 to 10 over frames 25 to 49, so every value fits in a byte.
  for (int i = 0; i < 25; ++i)
    m_LightBlink.AddBaseFrameAlpha(&m_imgLight, i, static_cast<unsigned char>((i + 1) * 10));
  for (int j = 25; j < 50; ++j)
    m_LightBlink.AddBaseFrameAlpha(&m_imgLight, j, static_cast<unsigned char>((50 - j) * 10));

  AddChild(&m_imgClockBack);
  m_imgClockBack.LoadResource("circus\\common\\back.png");
  m_imgClockBack._SetPos(SPoint(0, 0));
  for (CCutPic& digit : m_Digits) {
    AddChild(&digit);
    digit.LoadResource("circus\\common\\num.png");
    digit._SetPos(SPoint(0, 0));
    digit.InitClockDigits();
    digit.ShowDigit(0);
  }

  // The counters are seeded from local time only here. After that, OnGameTimer counts the seconds
  // and SetClock may replace the counters.
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  m_nClockHour = now.wHour;
  m_nClockMinute = now.wMinute;
  m_nClockSecond = now.wSecond;
  ShowClock();
  SetGameTimer(kTimerClock, 1000, NEngine::CGameTimer::INFINITE_FIRES);
  // The global mode is narrowed to a byte. Only values 1 and 2 lead to a layout.
  PermuteWndMode(static_cast<uint8_t>(g_GlobalUnit.m_dwWndMode));
  return true;
}

bool CCaptionView::PermuteWndMode(uint8_t mode) {
  // The slides and the blink are stopped even for a mode that is then ignored, so no animation
  // keeps moving items laid out for the other mode.
  m_SlideDown.Stop();
  m_SlideUp.Stop();
  m_LightBlink.Stop();
  if (mode != 1 && mode != 2) return true;
  const bool normal = mode == 1;
  m_btnMin.Init(normal ? "circus\\min_b.png" : "circus\\min_s.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnClose.Init(normal ? "circus\\close_b.png" : "circus\\close_s.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_imgMenu.LoadResource(normal ? "circus\\menu_b.png" : "circus\\menu_s.png");
  m_imgRFrame.LoadResource(normal ? "circus\\rframe_b.png" : "circus\\rframe_s.png");
  if (normal) {
    m_imgBorder._SetVisiable(false);
    m_imgLight._SetVisiable(false);
  } else {
    // Set to 1 so that the ToggleStrip call at the end plays the up slide and flips the flag to 0.
    // The strip then stays above the screen until the light is clicked.
    m_cbStripShown = 1;
    m_imgBorder._SetVisiable(true);
    m_imgLight._SetVisiable(true);
    m_imgLight._SetPos(SPoint(372, 53));
  }
  for (int i = 0; i < kToolCount; ++i) m_Tools[i]._SetPos(ToolPlace(i, normal));
  m_imgRFrame._SetPos(normal ? SPoint(1020, 73) : SPoint(1020, 9));
  // The close button is right-aligned to x 1024, and the minimise button sits just left of it.
  // Both depend on the widths of the pictures loaded above, which is why the Init calls come
  // first.
  m_btnClose._SetPos(SPoint(kScreenWidth - m_btnClose._GetWidth(), 0));
  m_btnMin._SetPos(SPoint(m_btnClose._GetX() - m_btnMin._GetWidth(), 0));
  m_imgClockBack._SetPos(normal ? SPoint(952, 36) : SPoint(723, 11));
  for (int i = 0; i < kDigitCount; ++i) m_Digits[i]._SetPos(SPoint(kDigitX[normal ? 0 : 1][i], normal ? 50 : 25));
  if (normal) {
    // Mode 1 pins the bar at the origin with no slide. Mode 2 moves it to x 220, starts the
    // light's blink and slides the strip away.
    _SetPos(SPoint(0, 0));
  } else {
    _SetPos(SPoint(220, 0));
    m_LightBlink.Play(false);
    ToggleStrip();
  }
  return true;
}

bool CCaptionView::OnMission(uint16_t command) {
  switch (command) {
    case CMD_ADEQUATE: OpenWebLink(LINK_ADEQUATE); break;
    case CMD_MATCH: OpenWebLink(LINK_MATCH); break;
    case CMD_PERSONAGE: OpenWebLink(LINK_PERSONAGE); break;
    case CMD_OBJECTIVE: OpenWebLink(LINK_OBJECTIVE); break;
    case CMD_HELP: OpenWebLink(LINK_HELP); break;
    case CMD_SETTINGS:
      // Keeps the current slider volumes before toggling the panel, so its close button later
      // returns to these values. With no panel in the global state, nothing happens.
      if (CSystemDlg* dialog = g_GlobalUnit.m_pSystemDlg) {
        dialog->KeepVolumes();
        dialog->ShowSystemDlg(!dialog->_GetVisiable());
      }
      break;
    default: break;
  }
  return true;
}

void CCaptionView::OpenWebLink(int link) {
  // The shell's answer is not ours to act on: a page that cannot open leaves the match as it is.
  ShellExecuteA(nullptr, "open", g_GlobalUnit.m_szWebLinks[link], nullptr, nullptr, SW_SHOWNORMAL);
}

void CCaptionView::ShowClock() {
  // Each part must be 0 to 59 to stay two digits. Example: 9:05:37 shows the digits 0 9 0 5 3 7.
  const int32_t parts[3] = {m_nClockHour, m_nClockMinute, m_nClockSecond};
  for (int i = 0; i < 3; ++i) {
    m_Digits[2 * i].ShowDigit(parts[i] / 10);
    m_Digits[2 * i + 1].ShowDigit(parts[i] % 10);
  }
}

bool CCaptionView::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id != kTimerClock) return true;
  // Carries cascade within one tick: 23:59:59 becomes 24:00:00 and then 00:00:00.
  if (++m_nClockSecond > 59) {
    ++m_nClockMinute;
    m_nClockSecond = 0;
  }
  if (m_nClockMinute > 59) {
    ++m_nClockHour;
    m_nClockMinute = 0;
  }
  if (m_nClockHour > 23) m_nClockHour = m_nClockMinute = m_nClockSecond = 0;
  ShowClock();
  return true;
}

void CCaptionView::SetClock(int32_t hour, int32_t minute, int32_t second) {
  // Two digits each: a time from the lobby beyond a day's clock must not show a digit of 10.
  auto wrap = [](int32_t value, int32_t span) { return ((value % span) + span) % span; };
  // The double modulo maps negatives into range: wrap(-1, 60) gives 59 and wrap(25, 24) gives 1.
  m_nClockHour = wrap(hour, 24);
  m_nClockMinute = wrap(minute, 60);
  m_nClockSecond = wrap(second, 60);
}

void CCaptionView::ToggleStrip() {
  (m_cbStripShown == 0 ? m_SlideDown : m_SlideUp).Play(false);
  // The flag flips after the animation is chosen. 0 means the strip is up, so ToggleStrip plays
  // SlideDown and the flag becomes 1.
  m_cbStripShown = m_cbStripShown ? 0 : 1;
  // Visibility is forced on in both directions; the up slide moves the bar out of view rather than
  // hiding it.
  _SetVisiable(true);
}

NEngine::TResult CCaptionView::OnLight(const NEngine::CEventArgs&) {
  ToggleStrip();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCaptionView::OnMinimise(const NEngine::CEventArgs&) {
  // Without an engine, the click is still reported as handled.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShowWindow(SW_MINIMIZE);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCaptionView::OnClose(const NEngine::CEventArgs&) {
  // Closing is left to whoever hooks EVT_ON_FINISH on this view; the view does nothing else.
  FireEvent(EVT_ON_FINISH, CaptionEvent());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCaptionView::OnTool(const NEngine::CEventArgs& args) {
  // Tool clicks arrive as object events that carry the clicked button. Any other argument type or
  // a null object is ignored but still reported as handled.
  const auto* event = dynamic_cast<const NEngine::CObjectEvent<CBtnTool>*>(&args);
  if (event && event->m_pObject) OnMission(static_cast<uint16_t>(event->m_pObject->GetCommand()));
  return NEngine::TR_HANDLED;
}
