/*
 * Keeps a room's ids and port from its record and answers the dispatcher's interface; CurrentRoom
 * reaches the open room through the dispatcher singleton.
 */
#include "parlor/core/room_view_item.h"

#include "parlor/core/attemper.h"
#include "parlor/core/global_unit.h"
#include "parlor/core/interface_id.h"

CRoomViewItem::CRoomViewItem() = default;

CRoomViewItem::~CRoomViewItem() = default;

bool CRoomViewItem::Release() {
  delete this;
  return true;
}

void* CRoomViewItem::QueryInterface(const GUID& id, DWORD version) {
  // A refused version yields null whatever the id; both accepted ids give the same IRoomViewItem
  // pointer.
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IRoomViewItem) || IsEqualInterface(id, IID_IUnknownEx)) {
    return static_cast<IRoomViewItem*>(this);
  }
  return nullptr;
}

bool CRoomViewItem::ConnectServer() { return m_wServerPort != 0; }

bool CRoomViewItem::CloseRoom() {
  m_nRoomState = 2;
  _SetVisiable(false);
  return true;
}

bool CRoomViewItem::InitRoom(const tagGameRoom* room) {
  // On failure no field changes, so a room keeps its earlier ids.
  if (!room || !g_GlobalUnit.m_IdlerStore.FindGame(room->wKindID, room->wGameID)) return false;
  m_wKindID = room->wKindID;
  m_wRoomID = room->wRoomID;
  m_wServerPort = room->wServerPort;
  m_pOutControl = g_GlobalUnit.m_pOutControl;
  _SetEnableMouse(true);
  return true;
}

// Only bit 0 counts: mode 1 or 3 gives 800 by 600, mode 2 gives 800 by 450.
void CRoomViewItem::ApplyScreenMode(uint8_t mode) { _SetSize(SSize(800, (mode & 1) ? 600 : 450)); }

void CRoomViewItem::ChangeViewMode(uint8_t, uint8_t) {}

bool CRoomViewItem::SendData(uint16_t, uint16_t, const void*, uint16_t) { return true; }

CRoomViewItem* CRoomViewItem::CurrentRoom() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  return attemper ? attemper->m_pRoomView : nullptr;
}
