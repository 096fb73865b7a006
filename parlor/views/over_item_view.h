// The title bar: its command buttons, the clock of the server's last time refresh, the about box
// and the screen-size switch.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "parlor/views/about.h"
#include "parlor/views/mission_sink.h"

class CExitExtend;

// A title-bar button was clicked: its command number.
class ToolClickEvent : public NEngine::CEventArgs {
 public:
  explicit ToolClickEvent(uint16_t command = 0) : m_wCommand(command) { m_strTypeName = "ToolClickEvent"; }
  uint16_t m_wCommand;
};

class COverItemView : public NEngine::CDxContainer, public IMissionSink {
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
    CMD_BAG = 111,
    CMD_MAIL = 112,
    CMD_SCREEN_SIZE = 120,
  };

  static constexpr int kButtons = 9;

  COverItemView();
  // Builds the bar, its command buttons (each firing "EVT_LCLICK_Tool" with its command and then
  // running it), the clock and the about box.
  void InitOverItemView();
  // Lays the buttons out for the screen mode.
  void ApplyScreenMode(uint8_t mode);
  bool OnMissionCommand(uint16_t command) override;
  IMissionSink* GetMissionSink() { return this; }
  CAbout& GetAbout() { return m_About; }
  // The exit window to re-centre after a screen-size switch (may be null).
  void SetExitExtend(CExitExtend* exitWindow) { m_pExitExtend = exitWindow; }
  // The three integers of the server's last "timeFresh": the clock's hour, minute and second.
  void SetTimeFresh(int32_t hour, int32_t minute, int32_t second);
  const BaseString& GetClockText() const { return m_txtClock.GetText(); }
  // Hour, minute and second of the last refresh, in their stored order.
  const int32_t* GetTimeFresh() const { return m_nTime; }
  NEngine::CDxImage& GetButton(int index) { return m_imgButtons[index]; }
  NEngine::TResult OnButtonClick(const NEngine::CEventArgs& args);

  // The screen-size command: switches the global screen mode (1 to 2; 2 back to 1 only on a
  // screen of at least 1024 x 738), lays the global views and the open room out again,
  // re-centres a visible exit window and switches the engine's window mode. False when refused.
  bool SwitchScreenSize();
  // The mode the switch leads to from `mode` on a screen of the given size; `mode` when refused.
  static uint8_t NextScreenMode(uint8_t mode, int screenWidth, int screenHeight);

 private:
  void OpenWebPage(const char* page);

  int32_t m_nTime[3];
  uint8_t m_cbLayoutMode;
  CExitExtend* m_pExitExtend;
  CAbout m_About;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgScreenSize;
  NEngine::CDxImage m_imgButtons[kButtons];
  NEngine::CDxText m_txtClock;
};
