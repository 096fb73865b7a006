// The title bar: the lobby's clock (kept in step with the hall server's "timeFresh" and ticking on
// the engine's clock), six tool buttons that open web pages through the shell and the lobby's own
// windows, the minimise, screen-size and close buttons, the exit window with its confirmation
// box, and the about box. In the small screen mode it is a strip that slides down from the top
// when its pull tab is clicked, and up again. It is the lobby's command sink.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "parlor/views/title/about.h"
#include "parlor/views/title/exit_extend.h"
#include "parlor/views/title/mission_sink.h"
#include "parlor/views/title/tips_notify.h"
#include "toolbar/btn_tool.h"
#include "toolbar/cut_pic.h"

// A tool button was clicked: its command number (fired by the title bar as "EVT_LCLICK_Tool").
class ToolClickEvent : public NEngine::CEventArgs {
 public:
  explicit ToolClickEvent(uint16_t command = 0) : m_wCommand(command) { m_strTypeName = "ToolClickEvent"; }
  uint16_t m_wCommand;
};

class COverItemView : public NEngine::CDxContainer, public IMissionSink, public NEngine::CGameTimer {
 public:
  // The title bar's commands, also the hot-key command codes.
  enum : uint16_t {
    CMD_WEB_ADEQUATE = 101,
    CMD_WEB_MATCH = 102,
    CMD_EXCHANGE = 103,
    CMD_WEB_PERSONAGE = 104,
    CMD_WEB_OBJECTIVE = 105,
    CMD_WEB_HELP = 106,
    CMD_SETTINGS = 107,
    CMD_WEB_PLAYER = 108,
    CMD_BAG = 111,
    CMD_MAIL = 112,
    // The screen-size button's own action, not a hot-key command.
    CMD_SCREEN_SIZE = 120,
  };
  // The timers: the sliding strip, the pull tab's blinking and the clock.
  enum : WORD { TIMER_STRIP = 6, TIMER_LIGHT = 7, TIMER_CLOCK = 26 };
  static constexpr int kToolButtons = 6;
  static constexpr int kDigits = 6;

  COverItemView();
  ~COverItemView() override;
  // Its children point at one another and are hooked to it: never copied.
  COverItemView(const COverItemView&) = delete;
  COverItemView& operator=(const COverItemView&) = delete;

  // Lays out and wires everything, once, after the title bar joined the scene root: the border
  // and the three window buttons join the root's second level, the exit window and the about
  // box its top level; the clock starts from the local time.
  void InitOverItemView();
  // Lays the title bar out for screen mode 1 (normal) or 2 (small, the sliding strip).
  void ApplyScreenMode(uint8_t mode);

  // IMissionSink.
  bool IsReady() override { return true; }
  bool OnMission(uint16_t command) override;
  bool OnMissionCommand(uint16_t command) override;
  IMissionSink* GetMissionSink() { return this; }

  // The clock: the hall's time refresh sets it, the engine's clock moves it a second a tick.
  void SetTimeFresh(int32_t hour, int32_t minute, int32_t second);
  // Hour, minute and second, in their stored order.
  const int32_t* GetTimeFresh() const { return m_nClock; }
  // The time the clock shows, "hh:mm:ss".
  BaseString GetClockText() const;
  // Seconds the clock has counted since the title bar was built.
  uint64_t GetClockTicks() const { return m_ullClockTicks; }
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  // The screen-size command: switches the global screen mode (1 to 2; 2 back to 1 only on a
  // screen of at least 1024 x 738), lays the open room and the global views out again,
  // re-centres a visible exit window and switches the engine's window mode. False when refused.
  bool SwitchScreenSize();
  // The mode the switch leads to from `mode` on a screen of the given size; `mode` when refused.
  static uint8_t NextScreenMode(uint8_t mode, int screenWidth, int screenHeight);

  // The exit window's quit: the confirmation box while a match or a room game runs, else quit all.
  void Quit();
  // Stores the account's options (not a guest's), ends Login and the match hall of the program
  // folder, hides the exit window and ends the engine's loop.
  void QuitAll();
  // The exit window's switch: as quit when something runs; else the lobby ends and starts the
  // program folder's login program as "login.exe 369".
  void SwitchAccount();
  // Whether a room's game or a match hall of the program folder runs.
  static bool IsGameRunning();

  CAbout& GetAbout() { return m_About; }
  CExitExtend& GetExitExtend() { return m_ExitExtend; }
  CTipsNotify& GetTipsNotify() { return m_TipsNotify; }
  CBtnTool& GetToolButton(int index) { return m_btnTools[index]; }
  CCutPic& GetDigit(int place) { return m_imgDigits[place]; }
  NEngine::CButton& GetMinButton() { return m_btnMin; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  NEngine::CButton& GetSizeButton() { return m_btnSize; }
  NEngine::CDxImage& GetLight() { return m_imgLight; }
  NEngine::CDxImage& GetBorder() { return m_imgBorder; }
  NEngine::CDxImage& GetClockBack() { return m_imgClockBack; }
  bool IsStripShown() const { return m_nStripShown != 0; }
  float GetStripY() const { return m_fStripY; }
  float GetLightAlpha() const { return m_fLightAlpha; }

 private:
  NEngine::TResult OnToolClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnLightClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnMinClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnSizeClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnQuitClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnSwitchClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnConfirmClick(const NEngine::CEventArgs& args);
  void ShowClock();
  void SlideStrip();
  void BlinkLight();
  void TickClock();
  void LayoutWindowButtons(const char* minPicture, const char* closePicture, const char* sizePicture);
  void OpenWebPage(const char* page);
  void ToggleBag();
  void ToggleMail();

  int32_t m_nStripShown;
  uint8_t m_cbLightRising;
  float m_fStripY;
  float m_fLightAlpha;
  int32_t m_nClock[3];  // hour, minute, second
  NEngine::CDxImage m_imgBorder;
  NEngine::CDxImage m_imgMenu;
  NEngine::CDxImage m_imgLight;
  CBtnTool m_btnTools[kToolButtons];
  NEngine::CDxImage m_imgClockBack;
  CCutPic m_imgDigits[kDigits];
  NEngine::CButton m_btnMin;
  NEngine::CButton m_btnClose;
  NEngine::CButton m_btnSize;
  CTipsNotify m_TipsNotify;
  CExitExtend m_ExitExtend;
  CAbout m_About;
  uint64_t m_ullClockTicks;
};
