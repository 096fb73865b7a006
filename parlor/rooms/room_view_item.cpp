/*
 * Implements the open room's view. InitRoom copies the room record and its game's names into
 * m_RoomData, takes the chat sink and user list from the hall's chat view, hooks the five
 * leave-dialog buttons and adds the table grid. ConnectServer then opens the room's socket, and
 * CloseRoom undoes the hooks, the grid and the user list. The leave handlers and OnGameExit reach
 * a hosted client frame only when one exists. The paths that end a client's game set the room idle
 * and arm the client timer, whose tick in OnGameTimer releases the client. SendData and
 * SendCommand send nothing.
 */
#include "parlor/rooms/room_view_item.h"

#include <cstring>

#include "parlor/app/common/event_names.h"
#include "parlor/app/common/interface_id.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/attemper.h"
#include "parlor/rooms/out_control.h"
#include "parlor/views/panels/status_dlg.h"
#include "parlor/views/panels/user_chat_sink.h"
#include "parlor/views/panels/user_info_view.h"
#include "platform/winsock/winsock.h"

namespace {

// The one timer's period: the client is released on a later tick, never inside its own call.
constexpr DWORD kClientTimerMs = 25;
// The hall's view mode in which the room's grid is shown; ChangeViewMode ignores every other mode,
// and ReturnToRoomView enters this one.
constexpr uint8_t kViewInRoom = 64;

// The answer to another player's leave request, as the game server takes it.
#pragma pack(push, 1)
struct tagLeaveAnswer {
  uint8_t cbAnswer;  // 1 agree, 2 refuse
  uint16_t wChair;
  uint16_t wSeat;
  uint16_t wTable;
};
#pragma pack(pop)
// Packing leaves no padding after the one-byte answer, so 1 + 3 × 2 = 7 bytes, the size
// AnswerLeaveRequest hands to SendData.
static_assert(sizeof(tagLeaveAnswer) == 7, "the leave answer is 7 bytes");

// Copies into a zeroed buffer at most textSize characters and at most N - 1, stopping at the first
// zero, so the result is always terminated; e.g. N 64 and a 100-byte source with no zero give 63
// characters and a zero at index 63.
template <size_t N>
void CopyText(char (&out)[N], const char* text, size_t textSize) {
  std::memset(out, 0, N);
  const size_t limit = textSize < N - 1 ? textSize : N - 1;
  for (size_t i = 0; i < limit && text[i]; ++i) out[i] = text[i];
}

}  // namespace

// The socket is constructed from (nullptr, false); every other member keeps its in-class default,
// so m_RoomData starts all zero.
CRoomViewItem::CRoomViewItem() : m_RoomData(), m_ClientSocket(nullptr, false) {}

// Puts the seat and request ids back to 0xFFFF (none) and the states to idle and 0, and stops the
// client timer before the object goes.
CRoomViewItem::~CRoomViewItem() {
  m_wRequestTable = m_wRequestChair = 0xFFFF;
  m_wOwnTable = m_wOwnSeat = 0xFFFF;
  m_nSeatUserID = 0;
  // CloseRoom has released them; only the pointers are dropped here.
  m_pClientObject = nullptr;
  m_pClientFrame = nullptr;
  KillGameTimer(kClientTimer);
  m_dwRoomState = kStateIdle;
  m_dwServiceState = 0;
}

// Deletes the object whichever interface it is called through, so it must have been made with new,
// and no pointer to it may be used afterwards.
bool CRoomViewItem::Release() {
  delete this;
  return true;
}

// Each id yields the matching base-class pointer, because the four interfaces sit at different
// offsets in one object; IUnknownEx answers with the IRoomViewItem base. A rejected version or any
// other id gives null.
void* CRoomViewItem::QueryInterface(const GUID& id, DWORD version) {
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IRoomTable)) return static_cast<IRoomTable*>(this);
  if (IsEqualInterface(id, IID_IRoomViewItem)) return static_cast<IRoomViewItem*>(this);
  if (IsEqualInterface(id, IID_IPetControlSink)) return static_cast<IPetControlSink*>(this);
  if (IsEqualInterface(id, IID_ITableControlSink)) return static_cast<ITableControlSink*>(this);
  if (IsEqualInterface(id, IID_IUnknownEx)) return static_cast<IRoomViewItem*>(this);
  return nullptr;
}

bool CRoomViewItem::IsGameIdle() { return !m_pClientFrame || !m_pClientFrame->IsGameRunning(); }

// Fails on a null record, a game the store does not hold, no leave dialog, or no user list from
// the chat view. The chat view's manager and the sinks are set before these checks, so they stay
// set when it fails.
bool CRoomViewItem::InitRoom(const tagGameRoom* record) {
  if (!record) return false;
  const tagGameItem* game = g_GlobalUnit.m_IdlerStore.FindGame(record->wKindID, record->wGameID);
  // The chat view lists this room's users.
  auto* unknown = static_cast<IUnknownEx*>(m_UserManager.QueryInterface(IID_IUnknownEx, kInterfaceVersion));
  // The manager is asked for IUnknownEx and that result for IUserManager; a null at either step
  // leaves the chat view with no manager.
  auto* manager = static_cast<IUserManager*>(unknown ? unknown->QueryInterface(IID_IUserManager, kInterfaceVersion) : nullptr);
  if (m_pChatView) m_pChatView->m_pUserManager = manager;
  m_pOutControl = g_GlobalUnit.m_pOutControl;
  if (m_pChatView) {
    m_pUserChatSink = static_cast<IUserChatSink*>(m_pChatView->QueryInterface(IID_IUserChatSink, kInterfaceVersion));
    m_pUserInfoSink = static_cast<IUserInfoSink*>(m_pChatView->QueryInterface(IID_IUserInfoSink, kInterfaceVersion));
  }
  if (!game || !m_pOutControl || !m_pUserInfoSink) return false;
  m_RoomData.wKindID = record->wKindID;
  m_RoomData.wRoomID = record->wRoomID;
  m_RoomData.wServerPort = record->wServerPort;
  m_RoomData.dwServerAddr = record->dwServerAddr;
  // Each name is cut to at most 63 characters plus a terminating zero, whatever the source field
  // holds.
  CopyText(m_RoomData.szRoomName, record->szRoomName, sizeof record->szRoomName);
  CopyText(m_RoomData.szGameName, game->szGameName, sizeof game->szGameName);
  CopyText(m_RoomData.szModuleName, game->szModuleName, sizeof game->szModuleName);
  // Hooked here and unhooked in CloseRoom, so the dialog's buttons call this room only while it is
  // open.
  HookLeaveButtons(true);
  _SetEnableMouse(true);
  AddChild(&m_FrameTable);
  // Mode 2 hides the grid until the hall enters view mode 64.
  m_FrameTable.ChangeViewMode(2);
  m_pOutControl->m_wRequestCount = 0;
  m_FrameTable.ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
  return true;
}

// Pairs each of the dialog's five buttons with its handler and hooks or unhooks its left click.
// Unhooking goes by this object's event set, so the handler member is not used there. Without a
// leave dialog it does nothing.
void CRoomViewItem::HookLeaveButtons(bool hook) {
  if (!m_pOutControl) return;
  struct Button {
    NEngine::CButton& button;
    NEngine::TResult (CRoomViewItem::*handler)(const NEngine::CEventArgs&);
  } buttons[] = {
      {m_pOutControl->GetAgree(), &CRoomViewItem::OnAgreeLeave},
      {m_pOutControl->GetRefuse(), &CRoomViewItem::OnRefuseLeave},
      {m_pOutControl->GetRequest(), &CRoomViewItem::OnRequestLeave},
      {m_pOutControl->GetConfirm(), &CRoomViewItem::OnConfirmLeave},
      {m_pOutControl->GetForce(), &CRoomViewItem::OnForceLeave},
  };
  for (Button& b : buttons) {
    if (hook) b.button.HookEvent(lobby_events::EVT_LCLICK, TCallBack(b.handler, this));
    else b.button.UnHookEvent(lobby_events::EVT_LCLICK, static_cast<const NEngine::CEventSet*>(this));
  }
}

bool CRoomViewItem::ConnectServer() {
  // A zero port means the record gave none or InitRoom has not filled the data; no connection is
  // tried.
  if (m_RoomData.wServerPort == 0) return false;
  in_addr address;
  // The address is already in network order, so it goes into in_addr unchanged, and inet_ntoa
  // gives the dotted text ConnectMesh takes.
  address.s_addr = m_RoomData.dwServerAddr;
  if (!m_ClientSocket.ConnectMesh(inet_ntoa(address), m_RoomData.wServerPort)) {
    g_GlobalUnit.ShowMessageBox("网络接口连接失败", "系统提示", 2, -1);
    return false;
  }
  if (g_GlobalUnit.m_pStatusDlg) g_GlobalUnit.m_pStatusDlg->ShowStatus("正在连接游戏服务器,请稍后!");
  return true;
}

void CRoomViewItem::ReleaseClient() {
  if (m_pClientObject) m_pClientObject->Release();
  // The lobby loads no client module, so there is never a module to free.
  m_hClientModule = nullptr;
  m_pClientObject = nullptr;
  m_pClientFrame = nullptr;
}

bool CRoomViewItem::CloseRoom() {
  // With no client this only clears the client pointers.
  ReleaseClient();
  // The room's users die with the room: the chat view must neither list them nor look them up.
  if (m_pUserInfoSink) m_pUserInfoSink->RemoveFull();
  // The chat view's manager is cleared only while it still points at this room's manager, so a
  // manager set by anything else is kept.
  if (m_pChatView && m_pChatView->m_pUserManager == static_cast<IUserManager*>(&m_UserManager)) {
    m_pChatView->m_pUserManager = nullptr;
  }
  m_dwRoomState = kStateIdle;
  m_ClientSocket.CloseSocket();
  _SetVisiable(false);
  RemoveChild(&m_FrameTable);
  // The dialog's buttons stop calling into this room before the dispatcher deletes it.
  HookLeaveButtons(false);
  return true;
}

// Other timer ids are ignored. The client timer acts once: its first tick kills it, releases the
// client and lays out the grid again for the current screen mode.
bool CRoomViewItem::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id != kClientTimer) return true;
  KillGameTimer(kClientTimer);
  ReleaseClient();
  m_FrameTable.ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
  return true;
}

void CRoomViewItem::ApplyScreenMode(uint8_t mode) {
  // Bit 0 of the mode selects height 600, otherwise 450; e.g. mode 1 gives 800 × 600 and mode 2
  // gives 800 × 450.
  _SetSize(SSize(800, (mode & 1) ? 600 : 450));
  m_FrameTable.ApplyScreenMode(mode);
  if (m_pOutControl && m_pOutControl->_GetVisiable()) m_pOutControl->ShowOutControl(1);
  // Only a hosted client in a non-idle room is told; each set bit sends its own command, with
  // value 0xFFFF.
  if (m_pClientFrame && m_dwRoomState != kStateIdle) {
    if (mode & 1) m_pClientFrame->OnRoomCommand(4, 0, 0xFFFF);
    if (mode & 2) m_pClientFrame->OnRoomCommand(3, 0, 0xFFFF);
  }
}

void CRoomViewItem::ChangeViewMode(uint8_t step, uint8_t mode) {
  if (mode != kViewInRoom) return;
  // Entering clears the own chair, shows the grid and puts the leave dialog in mode 2; leaving
  // hides the grid.
  if (step == 1) {
    m_wOwnChair = 0xFFFF;
    m_FrameTable.ChangeViewMode(1);
    if (m_pOutControl) m_pOutControl->ShowOutControl(2);
  } else if (step == 2) {
    m_FrameTable.ChangeViewMode(2);
  }
}

// The byte is a member, so the returned pointer stays valid while the room lives; any refresh
// other than 1 returns the last copied mode.
uint8_t* CRoomViewItem::GetScreenModeRef(uint8_t refresh) {
  if (refresh == 1) m_cbScreenModeRef = g_GlobalUnit.m_cbScreenMode;
  return &m_cbScreenModeRef;
}

// A table or chair out of the grid's range gives null before the grid is asked.
IUserStatus* CRoomViewItem::GetSeatUser(uint16_t table, uint16_t chair) {
  if (table >= m_FrameTable.GetTableCount() || chair >= m_FrameTable.GetChairCount()) return nullptr;
  return m_FrameTable.GetChairUser(table, chair);
}

bool CRoomViewItem::ShowRoomMessage(const char* text, const char* caption, uint8_t style) {
  // A missing text or caption, or an empty text, shows nothing and returns false.
  if (!text || !caption || !text[0]) return false;
  g_GlobalUnit.ShowMessageBox(text, caption, style, -1);
  return true;
}

bool CRoomViewItem::OnUserChanged(int32_t uid, int32_t value, uint32_t flags) {
  // Flag 1: the player's own money changed; the hall shows it again.
  if ((flags & 1) && value != 0 && uid == g_GlobalUnit.m_UserData.nUid) {
    if (CAttemper* attemper = CAttemper::SingletonPtr()) attemper->RefreshMoney();
  }
  // Bit 2 carries a cursor id in the high 16 bits of value: 0x00050000 gives 5, and 0xFFFF0000
  // gives -1 after the cast.
  if (flags & 4) SetLobbyCursor(static_cast<int16_t>(static_cast<uint32_t>(value) >> 16));
  return true;
}

void CRoomViewItem::ReturnToRoomView() {
  g_GlobalUnit.ChangeViewMode(g_GlobalUnit.m_cbViewMode, false);
  g_GlobalUnit.ChangeViewMode(kViewInRoom, true);
}

// Without both a client object and a frame nothing happens (false). With show false the game ends
// now: the hall goes back to the room view, the frame gets command 2, the room goes idle and the
// client is released on a later timer tick, not inside this call. With show true only the leave
// dialog is set up, in mode 9 when seated and 1 otherwise, with the text if given.
bool CRoomViewItem::OnGameExit(bool show, uint32_t, const char* text) {
  if (!m_pClientObject || !m_pClientFrame) return false;
  if (!show) {
    ReturnToRoomView();
    SendCommand(2, 4);
    m_pClientFrame->OnRoomCommand(2, 0, 0);
    m_dwRoomState = kStateIdle;
    SetGameTimer(kClientTimer, kClientTimerMs, 1);
    return true;
  }
  if (m_pOutControl) {
    m_pOutControl->ConfigureOutControl(m_wOwnChair == 0xFFFF ? 1 : 9);
    if (text) m_pOutControl->SetOutText(text);
  }
  return true;
}

bool CRoomViewItem::SitDown(uint16_t, uint16_t) {
  // Taking a seat is the game server's to grant; the lobby has no protocol with it, so the
  // request goes nowhere while the service state is 0.
  return true;
}

bool CRoomViewItem::GameRunning() {
  return m_pClientFrame && m_dwRoomState != kStateIdle && m_pClientFrame->IsGameRunning();
}

NEngine::TResult CRoomViewItem::OnConfirmLeave(const NEngine::CEventArgs&) {
  if (m_pOutControl) m_pOutControl->ShowOutControl(2);
  // Command 1 reaches the client only while a game runs and the dialog reports mode 2.
  if (GameRunning() && m_pOutControl && m_pOutControl->m_cbMode == 2) m_pClientFrame->OnRoomCommand(1, 0, 0);
  return NEngine::TR_HANDLED;
}

// Sends nothing unless a game runs and the player holds a chair that has a user in the grid; the
// answer goes out as the 7-byte record with codes (2, 203).
void CRoomViewItem::AnswerLeaveRequest(uint8_t answer) {
  if (m_pOutControl) m_pOutControl->ShowOutControl(2);
  if (!GameRunning() || m_wOwnChair == 0xFFFF || !m_FrameTable.GetChairUser(m_wOwnTable, m_wOwnChair)) return;
  const tagLeaveAnswer record = {answer, m_wOwnChair, m_wOwnSeat, m_wOwnTable};
  SendData(2, 203, &record, sizeof record);
}

NEngine::TResult CRoomViewItem::OnAgreeLeave(const NEngine::CEventArgs&) {
  AnswerLeaveRequest(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CRoomViewItem::OnRefuseLeave(const NEngine::CEventArgs&) {
  AnswerLeaveRequest(2);
  return NEngine::TR_HANDLED;
}

// The server request (2, 3) and client command 1 happen only while a game runs; the dialog is
// switched to mode 2 in any case.
NEngine::TResult CRoomViewItem::OnRequestLeave(const NEngine::CEventArgs&) {
  if (m_pOutControl) m_pOutControl->ShowOutControl(2);
  if (GameRunning()) {
    SendCommand(2, 3);
    m_pClientFrame->OnRoomCommand(1, 0, 0);
  }
  return NEngine::TR_HANDLED;
}

// Leaves even with no game running: the chair is cleared, the room goes idle, the hall returns to
// the room view and the client is released on the next client tick.
NEngine::TResult CRoomViewItem::OnForceLeave(const NEngine::CEventArgs&) {
  if (m_pOutControl) m_pOutControl->ShowOutControl(2);
  m_wOwnChair = 0xFFFF;
  m_dwRoomState = kStateIdle;
  SendCommand(2, 4);
  ReturnToRoomView();
  SetGameTimer(kClientTimer, kClientTimerMs, 1);
  return NEngine::TR_HANDLED;
}
