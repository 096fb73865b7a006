/*
 * Builds and runs the title bar: a background, nine command buttons and a screen-size button, each
 * carrying its command number as user data, plus a clock text. Any button click goes through
 * OnButtonClick, which fires EVT_LCLICK_Tool with the command and then runs it through
 * OnMissionCommand. Commands open configured web pages, toggle the global exchange, settings, bag
 * and mail windows, or switch the screen size, all through the shared g_GlobalUnit.
 * ApplyScreenMode positions the buttons from the bar's width, so that width must be set before it
 * runs.
 */
#include "parlor/views/over_item_view.h"

#include <cstdio>

#include "engine/core/dx_engine.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/views/economy_tool.h"
#include "parlor/views/exit_extend.h"
#include "parlor/views/view_support.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/screen.h"

namespace {

// With kNormalHeight, the smallest screen on which NextScreenMode lets mode 2 go back to mode 1.
constexpr int kNormalWidth = 1024;
// The buttons' commands, left to right.
constexpr uint16_t kButtonCommands[COverItemView::kButtons] = {101, 102, 103, 104, 105, 106, 107, 111, 112};
constexpr float kButtonPitch = 44;
constexpr int kNormalHeight = 738;

}  // namespace

COverItemView::COverItemView() : m_nTime{0, 0, 0}, m_cbLayoutMode(0), m_pExitExtend(nullptr) {}

void COverItemView::InitOverItemView() {
  LoadPictureInto(m_imgBack, "QV\\title\\back.png");
  AddChild(&m_imgBack);
  for (int i = 0; i < kButtons; ++i) {
    char picture[48];
    // Each button's picture is named by its command; for example, command 111 loads btn111.png.
    std::snprintf(picture, sizeof picture, "QV\\title\\btn%u.png", kButtonCommands[i]);
    LoadPictureInto(m_imgButtons[i], picture);
    m_imgButtons[i]._SetUserData(kButtonCommands[i]);
    m_imgButtons[i]._SetEnableMouse(true);
    m_imgButtons[i].HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&COverItemView::OnButtonClick, this));
    AddChild(&m_imgButtons[i]);
  }
  LoadPictureInto(m_imgScreenSize, "QV\\title\\size.png");
  // The screen-size button shares the handler; its command 120 is not one of the nine.
  m_imgScreenSize._SetUserData(CMD_SCREEN_SIZE);
  m_imgScreenSize._SetEnableMouse(true);
  m_imgScreenSize.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&COverItemView::OnButtonClick, this));
  AddChild(&m_imgScreenSize);
  _SetEnableMouse(true);
  lobby_view::UseSongFont(m_txtClock, 12, 0xFFFFFFFF);
  AddChild(&m_txtClock);
  m_About.InitAbout();
  // The bar takes the background's size before the layout, since ApplyScreenMode measures from the
  // bar's width.
  _SetSize(m_imgBack._GetSize());
  ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
}

void COverItemView::ApplyScreenMode(uint8_t mode) {
  m_cbLayoutMode = mode;
  const float right = _GetWidth();
  // The small mode keeps the bar lower, so its buttons sit closer to the top.
  const float buttonY = mode == 2 ? 4 : 20;
  for (int i = 0; i < kButtons; ++i) {
    // Buttons run leftward from 200 short of the right edge: on a bar of width W, button 0 sits at
    // W - 596 and button 8 at W - 244, left of the clock at W - 180.
    m_imgButtons[i]._SetPos(SPoint(right - 200 - kButtonPitch * static_cast<float>(kButtons - i), buttonY));
  }
  m_imgScreenSize._SetPos(SPoint(right - 90, 4));
  m_txtClock._SetPos(SPoint(right - 180, 8));
}

NEngine::TResult COverItemView::OnButtonClick(const NEngine::CEventArgs& args) {
  if (args.GetTypeName() != BaseString("NEngine::SMouseEvent")) return NEngine::TR_UNHANDLED;
  const auto& mouse = static_cast<const NEngine::CObjectEvent<NEngine::CDxElement>&>(args);
  if (!mouse.m_pObject) return NEngine::TR_UNHANDLED;
  const auto command = static_cast<uint16_t>(mouse.m_pObject->_GetUserData());
  // The tool event fires before the command runs and for every command, known or not.
  FireEvent(lobby_events::EVT_LCLICK_Tool, ToolClickEvent(command));
  return OnMissionCommand(command) ? NEngine::TR_HANDLED : NEngine::TR_UNHANDLED;
}

void COverItemView::SetTimeFresh(int32_t hour, int32_t minute, int32_t second) {
  m_nTime[0] = hour, m_nTime[1] = minute, m_nTime[2] = second;
  char text[48];
  // Fields pad to two digits, so 9, 5, 3 reads 09:05:03.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  m_txtClock.SetText(text);
}

uint8_t COverItemView::NextScreenMode(uint8_t mode, int screenWidth, int screenHeight) {
  // Mode 1 always goes small; any mode other than 1 or 2 is returned unchanged, so the switch is
  // refused.
  if (mode == 1) return 2;
  // Example: from mode 2, a 1366 x 768 screen returns 1, while a 1024 x 600 one returns 2 and the
  // switch is refused.
  if (mode == 2 && screenWidth >= kNormalWidth && screenHeight >= kNormalHeight) return 1;
  return mode;
}

bool COverItemView::SwitchScreenSize() {
  CGlobalUnit& unit = g_GlobalUnit;
  const uint8_t next = NextScreenMode(unit.m_cbScreenMode, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (next == unit.m_cbScreenMode) return false;
  // The global mode is written before the views re-lay, so they read the new mode; the engine's
  // window changes last.
  unit.m_cbScreenMode = next;
  unit.ApplyScreenMode();
  if (CRoomViewItem* room = CRoomViewItem::CurrentRoom()) room->ApplyScreenMode(next);
  if (m_pExitExtend && m_pExitExtend->_GetVisiable()) m_pExitExtend->ShowExitExtend(1);
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->PermuteWndMode(next);
  return true;
}

void COverItemView::OpenWebPage(const char* page) {
  // A null or empty address opens nothing.
  if (page && *page) ShellExecuteA(nullptr, "open", page, nullptr, nullptr, 5);
}

bool COverItemView::OnMissionCommand(uint16_t command) {
  CGlobalUnit& unit = g_GlobalUnit;
  switch (command) {
    case CMD_WEB_ADEQUATE: OpenWebPage(unit.m_Config.web_adequate); return true;
    case CMD_WEB_MATCH: OpenWebPage(unit.m_Config.web_match); return true;
    case CMD_WEB_PERSONAGE: OpenWebPage(unit.m_Config.web_personage); return true;
    case CMD_WEB_OBJECTIVE: OpenWebPage(unit.m_Config.web_objective); return true;
    case CMD_WEB_HELP: OpenWebPage(unit.m_Config.web_help); return true;
    case CMD_EXCHANGE:
      // Each window toggles, shown when hidden and hidden when shown; a missing window still
      // counts the command as handled.
      if (unit.m_pMerchandise) unit.m_pMerchandise->SetVisiable(!unit.m_pMerchandise->GetVisiable(), unit.m_cbScreenMode);
      return true;
    case CMD_SETTINGS:
      // The settings tool is asked with 2 when it is visible and with 1 when it is hidden.
      if (unit.m_pEconomyTool) unit.m_pEconomyTool->ShowEconomyTool(unit.m_pEconomyTool->_GetVisiable() ? 2 : 1);
      return true;
    // Expand's windows open through their own operations: the bag refuses guests, the mail
    // window asks for its list when due.
    case CMD_BAG:
      if (unit.m_pParcelDlg) unit.m_pParcelDlg->ShowParcelDlg(!unit.m_pParcelDlg->_GetVisiable(), unit.m_cbScreenMode);
      return true;
    case CMD_MAIL:
      if (unit.m_pEmailDlg) unit.m_pEmailDlg->ShowEmailDlg(!unit.m_pEmailDlg->_GetVisiable(), unit.m_cbScreenMode);
      return true;
    case CMD_SCREEN_SIZE: return SwitchScreenSize();
  }
  // Unknown commands return false, so OnButtonClick leaves the click unhandled.
  return false;
}
