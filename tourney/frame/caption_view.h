// The match hall's title bar along the top: six tool buttons that open the operator's web pages
// or the settings panel, a clock, and the minimise and close buttons. In the small window mode
// (2) it is a strip that slides up out of view and comes down when its blinking pull tab is
// clicked. The stage owns it and hands it each change of window mode.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "toolbar/btn_tool.h"
#include "toolbar/cut_pic.h"

class CCaptionView : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr WORD kTimerClock = 122;
  static constexpr int kToolCount = kToolRows;
  static constexpr int kDigitCount = 6;

  // The tool commands.
  enum : uint16_t {
    CMD_ADEQUATE = 101,
    CMD_MATCH = 102,
    CMD_PERSONAGE = 104,
    CMD_OBJECTIVE = 105,
    CMD_HELP = 106,
    CMD_SETTINGS = 107,
  };

  CCaptionView();
  ~CCaptionView() override;
  // Its children and animations hook and move the title bar itself: a copy would answer for
  // another.
  CCaptionView(const CCaptionView&) = delete;
  CCaptionView& operator=(const CCaptionView&) = delete;

  // Builds and wires the title bar (after the stage added it to the scene root), starts the
  // clock from the local time and lays it out for the global window mode. Always true.
  bool InitCaptionView();
  // Lays the title bar out for window mode 1 or 2; any other mode changes nothing. True.
  bool PermuteWndMode(uint8_t mode);
  // Performs a tool command: the web pages of the global state, or the settings panel (107).
  // Unknown commands do nothing. Always true.
  virtual bool OnMission(uint16_t command);
  // The six digits show the clock.
  void ShowClock();
  // Timer 122 advances the clock one second and shows it; other timers are ignored.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;
  // The lobby's time: shown at the next tick. Values outside a day's clock are taken modulo it.
  void SetClock(int32_t hour, int32_t minute, int32_t second);

  int32_t GetClockHour() const { return m_nClockHour; }
  int32_t GetClockMinute() const { return m_nClockMinute; }
  int32_t GetClockSecond() const { return m_nClockSecond; }
  uint8_t GetStripShown() const { return m_cbStripShown; }
  CCutPic& GetDigit(int i) { return m_Digits[i]; }
  CBtnTool& GetTool(int i) { return m_Tools[i]; }
  NEngine::CDxImage& GetClockBack() { return m_imgClockBack; }
  NEngine::CDxImage& GetBorder() { return m_imgBorder; }
  NEngine::CDxImage& GetMenu() { return m_imgMenu; }
  NEngine::CDxImage& GetLight() { return m_imgLight; }
  NEngine::CDxImage& GetRFrame() { return m_imgRFrame; }
  NEngine::CButton& GetMinButton() { return m_btnMin; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  NEngine::CCartoonEx& GetSlideDown() { return m_SlideDown; }
  NEngine::CCartoonEx& GetSlideUp() { return m_SlideUp; }
  NEngine::CCartoonEx& GetLightBlink() { return m_LightBlink; }

 private:
  NEngine::TResult OnLight(const NEngine::CEventArgs& args);
  NEngine::TResult OnMinimise(const NEngine::CEventArgs& args);
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);
  NEngine::TResult OnTool(const NEngine::CEventArgs& args);
  // Slides the strip down when it is up and up when it is down.
  void ToggleStrip();
  void OpenWebLink(int link);

  uint8_t m_cbStripShown;
  int32_t m_nClockHour;
  int32_t m_nClockMinute;
  int32_t m_nClockSecond;
  NEngine::CDxImage m_imgClockBack;
  CCutPic m_Digits[kDigitCount];
  NEngine::CDxImage m_imgBorder;
  NEngine::CDxImage m_imgMenu;
  NEngine::CDxImage m_imgLight;
  NEngine::CDxImage m_imgRFrame;
  NEngine::CButton m_btnMin;
  NEngine::CButton m_btnClose;
  CBtnTool m_Tools[kToolCount];
  NEngine::CCartoonEx m_SlideDown;
  NEngine::CCartoonEx m_SlideUp;
  NEngine::CCartoonEx m_LightBlink;
};
