/*
 * Implements the global service object. The constructor takes the root path from the program
 * folder and the screen mode from the desktop work area. CreateGlobalViews allocates every
 * floating dialog, places each in the UI root at its level, initialises it and then starts the
 * hall's links; ReleaseGlobalViews detaches the current room and the hall's tree before deleting
 * them. ApplyScreenMode and ChangeViewMode push a mode to each dialog, the hall and the current
 * room. The IGlobalSink methods route Expand's requests to the tip controls, the notify dialog,
 * the parcel dialog and the hall log.
 */
#include "parlor/app/global_unit.h"

#include <cstring>
#include <new>

#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "engine/system/folder_processes.h"
#include "engine/widgets/tip_control.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/hall_log.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/attemper.h"
#include "parlor/rooms/out_control.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/panels/status_dlg.h"
#include "parlor/views/panels/user_panel.h"
#include "parlor/views/settings/economy_tool.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/strips/tool_strip_places.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/toolhelp.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/cursor.h"

namespace {

// Deletes a dialog that exists and clears its pointer.
template <class T>
void DeleteView(T*& view) {
  // A null pointer returns at once, so ReleaseGlobalViews can run from ShutdownFrame and again
  // from the destructor; the second pass finds every pointer cleared and does nothing.
  if (!view) return;
  // Detaching before the delete keeps the parent from holding a pointer to a freed view.
  if (NEngine::CDxContainer* parent = view->_GetParent()) parent->RemoveChild(view);
  delete view;
  view = nullptr;
}

// The game area for a screen mode: start and height; 700 wide in every case.
struct GameArea {
  float x, y, height;
};

// Mode 1 gives x 220, y 73, height 600; mode 2 gives x 220, y 5, height 475; any other mode gives
// zeros, which puts the game origin at 0,0.
GameArea GameAreaOf(uint8_t mode) {
  if (mode == 1) return {220, 73, 600};
  if (mode == 2) return {220, 5, 475};
  return {0, 0, 0};
}

constexpr float kGameAreaWidth = 700;

// Hides a tooltip that is shown (or waiting to be); false when there is none.
bool HideShownTip(NEngine::CTipPanel* tip) {
  if (!tip || !tip->IsTipActive()) return false;
  tip->ShowTipControl(2);
  return true;
}

}  // namespace

// A work area ending at 728 gives mode 2; 768 or more, such as 1040, gives mode 1.
uint8_t ScreenModeOfWorkArea(long workAreaBottom) { return workAreaBottom < 768 ? 2 : 1; }

CGlobalUnit::CGlobalUnit()
    : m_cbScreenMode(1),
      m_cbStartScreenMode(1),
      m_cbViewMode(2),
      m_wLinkPort(0),
      m_dwLinkAddr(0),
      m_nLevelInto(0),
      m_nLevelSpan(0),
      m_pParcelDlg(nullptr),
      m_pEmailDlg(nullptr),
      m_pMerchandise(nullptr),
      m_pStatusDlg(nullptr),
      m_pUserPanel(nullptr),
      m_pLevelAward(nullptr),
      m_pOutControl(nullptr),
      m_pTipControl(nullptr),
      m_pTipControlEx(nullptr),
      m_pEconomyTool(nullptr),
      m_pEventNotify(nullptr),
      m_pSecondNotify(nullptr),
      m_pOverItemView(nullptr),
      m_pToolItemView(nullptr) {
  std::memset(m_szDownBase, 0, sizeof m_szDownBase);
  std::memset(m_szWindowCaption, 0, sizeof m_szWindowCaption);
  std::memset(&m_UserData, 0, sizeof m_UserData);
  const BaseString folder = hall_log::ProgramFolder();
  std::memset(m_szRootPath, 0, sizeof m_szRootPath);
  std::strncpy(m_szRootPath, folder.c_str(), sizeof m_szRootPath - 1);
  RECT workArea = {0, 0, 0, 0};
  // If the call fails, the rectangle stays zero, its bottom 0 is below 768, and the lobby starts
  // in mode 2.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  // Both fields start equal; the start mode is what InitHallView builds the hall for, while
  // m_cbScreenMode may change later.
  m_cbScreenMode = m_cbStartScreenMode = ScreenModeOfWorkArea(workArea.bottom);
}

CGlobalUnit::~CGlobalUnit() { ReleaseGlobalViews(); }

CHallViewItem* CGlobalUnit::HallView() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  return attemper ? attemper->m_pHallView : nullptr;
}

bool CGlobalUnit::HideTip() { return HideShownTip(m_pTipControl); }

// The caption is not used.
bool CGlobalUnit::ShowMessageBox(const char* text, const char*, uint8_t style, int32_t id) {
  if (!m_pEventNotify) return false;
  // While a notice is on screen a new one is not shown, yet true is still returned.
  if (m_pEventNotify->_GetVisiable()) return true;
  // The screen mode is OR'd into the style: style 0x10 in mode 2 is passed as 0x12.
  m_pEventNotify->ShowNotify(text, static_cast<uint8_t>(style | m_cbScreenMode), id);
  return true;
}

void CGlobalUnit::HideMessageBox(int32_t id) {
  // Only the notice that owns `id` is hidden; its id goes back to -1 so a later call with the same
  // id does nothing.
  if (!m_pEventNotify || m_pEventNotify->GetNotifyID() != id) return;
  m_pEventNotify->SetNotifyID(-1);
  m_pEventNotify->_SetVisiable(false);
}

bool CGlobalUnit::ShowTip(const char* text, const char* heading, uint8_t mode) {
  // A null or empty text shows nothing and returns false.
  if (!text || !*text || !m_pTipControl) return false;
  m_pTipControl->ShowTipControl(heading, text, mode);
  return true;
}

bool CGlobalUnit::ShowItemTip(const char* name, const char* text, const char* extra, uint8_t mode) {
  if (!text || !*text || !m_pTipControlEx) return false;
  // Item names "金币" and "钱袋" pass 5 as the third argument; every other name, or null, passes 10.
  const bool money = name && (std::strcmp(name, "金币") == 0 || std::strcmp(name, "钱袋") == 0);
  m_pTipControlEx->ShowTipControlEX(name, text, money ? 5 : 10, extra, mode);
  return true;
}

bool CGlobalUnit::HideItemTip() { return HideShownTip(m_pTipControlEx); }

void* CGlobalUnit::GetItemTable() { return m_pParcelDlg ? m_pParcelDlg->getItemTable() : nullptr; }

void* CGlobalUnit::GetUserBag() { return m_pParcelDlg ? m_pParcelDlg->getUserBagItem() : nullptr; }

void CGlobalUnit::SetToolCartoon(int32_t button, uint8_t flag) {
  if (m_pToolItemView) m_pToolItemView->SetCartoonState(button, flag);
}

// A null name opens "日志.txt".
bool CGlobalUnit::OpenLogFile(const char* name) { return g_HallLog.OpenLog(name ? name : "日志.txt"); }

void CGlobalUnit::WriteLog(const char* text, uint8_t flags) {
  // The caller's text is data, never a format.
  if (text) g_HallLog.WriteLog(flags, "%s", text);
}

bool CGlobalUnit::IsProcessRunning(const char* exeName) {
  // Only the programs of this installation count: a stranger's program of the same name is not
  // the lobby's match hall or Login.
  bool running = false;
  // The callback only records that some process matched; which one, or how many, does not matter.
  NEngine::ForEachOwnFolderProcess(exeName, [&running](const PROCESSENTRY32&) { running = true; });
  return running;
}

bool CGlobalUnit::CreateGlobalViews(NEngine::CUIRoot* root, const char* loginCaption, const char* windowCaption) {
  // Checked before anything is allocated, so a null root creates no dialog.
  if (!root) return false;
  m_pParcelDlg = new CParcelDlg;
  m_pEmailDlg = new CEmailDlg;
  m_pMerchandise = new CMerchandise;
  m_pLevelAward = new CLevelAward;
  m_pStatusDlg = new CStatusDlg;
  m_pUserPanel = new CUserPanel;
  m_pOutControl = new COutControl;
  m_pEconomyTool = new CEconomyTool;
  m_pEventNotify = new CEventNotify;
  m_pSecondNotify = new CEventNotify;
  m_pOverItemView = new COverItemView;
  m_pToolItemView = new CToolItemView;
  m_pTipControl = new NEngine::CTipControl;
  m_pTipControlEx = new NEngine::CTipControlEx;

  root->AddChild(m_pTipControl);
  root->AddChildAt(m_pTipControlEx, 6);
  m_pStatusDlg->InitStatusDlg();
  root->AddSuboLevel(m_pToolItemView);
  root->AddSuboLevel(m_pStatusDlg);
  root->AddSuboLevel(m_pOverItemView);
  m_pOverItemView->InitOverItemView();
  m_pToolItemView->InitToolItemView();
  m_pOutControl->InitOutControl();
  m_pTipControl->InitTipControl("QV\\system\\tips.png");
  m_pTipControlEx->InitTipControl("QV\\parcel\\TIPS.PNG");
  m_pParcelDlg->InitParcelDlg(this);
  m_pEmailDlg->InitEmailDlg(this);
  m_pMerchandise->InitParcelDlg(this);
  // The user panel gets a fixed 206 x 158 rectangle at the origin.
  m_pUserPanel->InitUserPanel(RECT{0, 0, 206, 158});
  m_pLevelAward->InitLevelAward(this);
  root->AddPeakLevel(m_pParcelDlg);
  root->AddPeakLevel(m_pEmailDlg);
  root->AddPeakLevel(m_pMerchandise);
  root->AddPeakLevel(m_pLevelAward);
  root->AddPeakLevel(m_pUserPanel);
  root->AddPeakLevel(m_pOutControl);
  m_pEventNotify->InitEventNotify();
  m_pSecondNotify->InitEventNotify();
  // The mission sink is handed over before InitEconomyTool runs.
  m_pEconomyTool->m_pMissionSink = m_pOverItemView->GetMissionSink();
  if (m_pOverItemView) m_pEconomyTool->InitEconomyTool();
  root->AddPeakLevel(m_pEconomyTool);
  root->AddPeakLevel(m_pEventNotify);
  root->AddPeakLevel(m_pSecondNotify);
  std::memset(m_szWindowCaption, 0, sizeof m_szWindowCaption);
  // The window caption keeps at most 63 bytes and its terminating zero.
  if (windowCaption) std::strncpy(m_szWindowCaption, windowCaption, sizeof m_szWindowCaption - 1);

  CHallViewItem* hall = HallView();
  // Every dialog is already created and attached at this point; a false here leaves them for
  // ReleaseGlobalViews to delete.
  if (!hall) return false;
  // The protocol is bound before the local link starts.
  hall->BindServerProtocol(loginCaption);
  hall->StartLocalLink();
  return true;
}

void CGlobalUnit::ReleaseGlobalViews() {
  CRoomViewItem* room = CRoomViewItem::CurrentRoom();
  // The room's pointer to the out control is cleared before that control is deleted below, so the
  // room never holds a freed pointer.
  if (room) room->m_pOutControl = nullptr;
  // The hall's game tree lets go of its rows with the global views.
  if (CHallViewItem* hall = HallView()) hall->GetToylistView().GetTree().OnRemoveItem(nullptr);
  DeleteView(m_pStatusDlg);
  DeleteView(m_pParcelDlg);
  DeleteView(m_pEmailDlg);
  DeleteView(m_pMerchandise);
  DeleteView(m_pLevelAward);
  DeleteView(m_pUserPanel);
  DeleteView(m_pEconomyTool);
  DeleteView(m_pEventNotify);
  DeleteView(m_pSecondNotify);
  DeleteView(m_pOutControl);
  DeleteView(m_pTipControl);
  DeleteView(m_pTipControlEx);
  DeleteView(m_pToolItemView);
  DeleteView(m_pOverItemView);
}

void CGlobalUnit::ApplyScreenMode() {
  // Modes 1 and 2 are the ones GameAreaOf and the tool strip position handle; other values give a
  // zero game area.
  const uint8_t mode = m_cbScreenMode;
  if (m_pParcelDlg) m_pParcelDlg->ViseParcelDlg(mode);
  if (m_pEmailDlg) m_pEmailDlg->ViseEmailDlg(mode);
  if (m_pMerchandise) m_pMerchandise->ViseParcelDlg(mode);
  if (m_pEconomyTool) m_pEconomyTool->ApplyScreenMode(mode);
  if (m_pOverItemView) m_pOverItemView->ApplyScreenMode(mode);
  // Modes 1 and 2 place the tool strip: an odd mode uses pstlb_y, mode 2 uses pstls_y; a mode with
  // neither low bit leaves it where it is.
  if (m_pToolItemView && (mode & 3)) {
    m_pToolItemView->_SetPos(SPoint(tool_strip::kStripLeft, (mode & 1) ? m_Config.pstlb_y : m_Config.pstls_y));
  }
  if (CHallViewItem* hall = HallView()) hall->ApplyScreenMode(mode);
  const GameArea area = GameAreaOf(mode);
  if (m_pStatusDlg) {
    // The status dialog is centred in the 700-wide game area and truncated to whole pixels: a 301
    // x 200 dialog in mode 1 lands at x (700-301)/2+220 = 419.5 → 419 and y (600-200)/2+73 = 273.
    m_pStatusDlg->_SetPos(SPoint(static_cast<float>(static_cast<int>((kGameAreaWidth - m_pStatusDlg->_GetWidth()) / 2 + area.x)),
                                 static_cast<float>(static_cast<int>((area.height - m_pStatusDlg->_GetHeight()) / 2 + area.y))));
  }
  // The root's game origin follows the area's start, 0,0 for an unknown mode.
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->SetGameDirect(area.x, area.y);
}

bool CGlobalUnit::ChangeViewMode(uint8_t mode, bool enter) {
  // The out control is asked to show with 2 before either view moves.
  if (m_pOutControl) m_pOutControl->ShowOutControl(2);
  const uint8_t step = enter ? 1 : 2;
  // Only entering stores the mode; leaving keeps the previous m_cbViewMode.
  if (enter) m_cbViewMode = mode;
  if (CHallViewItem* hall = HallView()) hall->ChangeViewMode(mode, step);
  // The hall takes mode then step, the room takes step then mode.
  if (CRoomViewItem* room = CRoomViewItem::CurrentRoom()) room->ChangeViewMode(step, mode);
  return true;
}

uint16_t LobbyCursorId(const std::vector<tagCursorEntry>& table, int16_t key) {
  // Key -1 skips the table and gives kFirstLobbyCursor.
  if (key == -1) return kFirstLobbyCursor;
  for (const tagCursorEntry& entry : table) {
    // The key is compared as unsigned, so -2 matches an entry whose wKey is 65534; the first
    // matching entry wins.
    if (entry.wKey == static_cast<uint16_t>(key)) return entry.wCursorID;
  }
  return 65535;
}

bool SetLobbyCursor(int16_t key) {
  const uint16_t id = LobbyCursorId(g_GlobalUnit.m_arrCursor, key);
  HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
  // Whatever LoadCursorA returns, null included, is passed to the engine, and the caller gets true
  // either way.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->SetWindowCusor(cursor);
  return true;
}
