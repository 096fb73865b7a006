/*
 * Carries out the dispatcher's room handling. EnterRoom builds a room view, places it under the UI
 * root and connects it, deleting it again through DropFailedRoom at any failed step. ExitRoomView
 * sends the hall back to the room list and arms timer 3; that tick closes and deletes the room
 * and, when a room is pending, arms timer 4 to start it. ConfirmExit and
 * CRoomViewItem::CurrentRoom find the open room through the singleton.
 */
#include "parlor/rooms/attemper.h"

#include <tinyxml.h>

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/room_hot_view.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/title/over_item_view.h"

namespace {

const char kSystemCaption[] = "系统提示";

// The global message box, when it exists and is not showing already.
void ShowNotifyOnce(const char* text, uint8_t style) {
  CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
  // Nothing is shown while the box is already visible, so repeated requests do not stack; the
  // style is combined with the screen mode.
  if (notify && !notify->_GetVisiable()) {
    notify->ShowNotify(text, static_cast<uint8_t>(g_GlobalUnit.m_cbScreenMode | style), -1);
  }
}

}  // namespace

// m_pHallView and m_pRoomView start null from their declarations; the played-games document is
// owned here and deleted by the destructor.
CAttemper::CAttemper()
    : m_wTopGame{kNoTopGame, kNoTopGame, kNoTopGame},
      m_szPlayedPath(),
      m_cbPending(0),
      m_PendingRoom(),
      m_pPlayedDocument(new TiXmlDocument),
      m_pPlayedRoot(nullptr) {}

CAttemper::~CAttemper() {
  if (m_pRoomView) CloseCurrentRoom();
  m_pHallView = nullptr;
  // The played list lives on the shared heap and is freed there, then reset so that no stale
  // pointer remains.
  CSimpleMemoryManager::Free(m_PlayedList.pData);
  m_PlayedList = tagPlayedList();
  delete m_pPlayedDocument;
}

void CAttemper::CloseCurrentRoom() {
  CRoomViewItem* room = m_pRoomView;
  // The pointer is cleared before CloseRoom runs, so CurrentRoom and ConfirmExit already see no
  // room during the close; the view leaves its parent before it is deleted.
  m_pRoomView = nullptr;
  room->CloseRoom();
  if (NEngine::CDxContainer* parent = room->_GetParent()) parent->RemoveChild(room);
  delete room;
}

bool CAttemper::EnterRoom(const tagGameRoom* room) {
  if (!room || g_GlobalUnit.m_UserData.nUid == 0) {
    ShowNotifyOnce("请先登陆游戏广场", 2);
    return false;
  }
  if (m_pRoomView) {
    // Asking again for the open room succeeds silently; asking for another room reports it but
    // still returns true.
    if (m_pRoomView->GetRoomData().wRoomID == room->wRoomID) return true;
    g_GlobalUnit.ShowMessageBox("请退出当前房间", kSystemCaption, 2, -1);
    return true;
  }
  m_pRoomView = new (std::nothrow) CRoomViewItem;
  if (!m_pRoomView) return false;
  NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr();
  // The view is added to the UI root before InitRoom, so every later failure must go through
  // DropFailedRoom, which detaches and deletes it.
  if (!root || !root->AddChildAt(m_pRoomView, 1)) return DropFailedRoom("初始房间渲染列表失败");
  // The hall's chat view lists the room's users and carries its chat.
  if (m_pHallView) m_pRoomView->SetChatView(&m_pHallView->GetUserInfoView());
  if (!m_pRoomView->InitRoom(room)) return DropFailedRoom("初始化房间失败");
  if (!m_pRoomView->ConnectServer()) return DropFailedRoom("游戏房间连接失败");
  return true;
}

bool CAttemper::DropFailedRoom(const char* text) {
  CRoomViewItem* room = m_pRoomView;
  m_pRoomView = nullptr;
  if (NEngine::CDxContainer* parent = room->_GetParent()) parent->RemoveChild(room);
  delete room;
  g_GlobalUnit.ShowMessageBox(text, kSystemCaption, 2, -1);
  return false;
}

bool CAttemper::ExitRoomView(IRoomViewItem*) {
  if (!m_pRoomView) return false;
  const uint8_t viewMode = g_GlobalUnit.m_cbViewMode;
  if (m_pHallView) {
    CRoomHotView& hot = m_pHallView->GetRoomHotView();
    hot.ClearColumns();
    const uint16_t kindId = m_pRoomView->GetHotKindID(), gameId = m_pRoomView->GetHotGameID();
    // If either id is 0xFFFF, the cleared hot view is refreshed with no game selected.
    if (kindId != 0xFFFF && gameId != 0xFFFF) hot.SetShowGame(kindId, gameId);
    hot.RefreshHotView(g_GlobalUnit.m_cbScreenMode);
  }
  // Back to the room list (each step hides the leave-game dialog).
  g_GlobalUnit.ChangeViewMode(viewMode, false);
  g_GlobalUnit.ChangeViewMode(16, true);
  // The room is deleted only on timer 3's tick 25 ms later, never inside the event that asked to
  // leave.
  SetGameTimer(kCloseRoomTimer, kRoomTimerMs, 1);
  return true;
}

bool CAttemper::SetPendingRoom(const tagGameRoom* room, uint8_t flag) {
  // The flag is kept as given; a null room zeroes the record.
  m_cbPending = flag;
  if (room) {
    std::memcpy(&m_PendingRoom, room, sizeof m_PendingRoom);
  } else {
    std::memset(&m_PendingRoom, 0, sizeof m_PendingRoom);
  }
  return true;
}

bool CAttemper::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  if (id == kCloseRoomTimer) {
    if (m_pRoomView) CloseCurrentRoom();
    KillGameTimer(kCloseRoomTimer);
    if (m_cbPending) SetGameTimer(kPendingRoomTimer, kRoomTimerMs, 1);
  } else if (id == kPendingRoomTimer) {
    if (m_pHallView && m_cbPending) {
      KillGameTimer(kPendingRoomTimer);
      // A copy: starting the room clears the pending record.
      const tagGameRoom pending = m_PendingRoom;
      m_pHallView->StartGameModule(&pending, m_pHallView);
    }
  }
  return true;
}

bool CAttemper::RefreshMoney() {
  if (!m_pHallView) return false;
  // The hall refuses the uid -1 itself.
  m_pHallView->UpdateMoney(g_GlobalUnit.m_UserData.nMoney, -1, m_pHallView);
  return true;
}

bool ConfirmExit() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  CRoomViewItem* room = attemper ? attemper->m_pRoomView : nullptr;
  // The exit is refused only when all three hold: a room is open, its state is not kStateIdle and
  // its game is not idle.
  if (room && room->GetRoomState() != CRoomViewItem::kStateIdle && !room->IsGameIdle()) {
    ShowNotifyOnce("请退出游戏再操作", 1);
    return true;
  }
  if (COverItemView* title = g_GlobalUnit.m_pOverItemView) title->GetExitExtend().ShowExitExtend(1);
  return true;
}

CRoomViewItem* CRoomViewItem::CurrentRoom() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  return attemper ? attemper->m_pRoomView : nullptr;
}
