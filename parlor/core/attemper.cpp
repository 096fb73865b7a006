/*
 * Owns the open room view: the destructor and ExitRoomView delete it, and ExitRoomView first hides
 * it and detaches it from its parent so no container keeps a deleted child.
 */
#include "parlor/core/attemper.h"

#include "parlor/core/hall_view_item.h"
#include "parlor/core/room_view_item.h"

CAttemper::~CAttemper() { delete m_pRoomView; }

bool CAttemper::ExitRoomView() {
  if (!m_pRoomView) return false;
  m_pRoomView->_SetVisiable(false);
  if (NEngine::CDxContainer* parent = m_pRoomView->_GetParent()) parent->RemoveChild(m_pRoomView);
  delete m_pRoomView;
  m_pRoomView = nullptr;
  return true;
}

bool ConfirmExit() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  if (attemper && attemper->m_pHallView) attemper->m_pHallView->GetExitExtend().ShowExitExtend(1);
  return true;
}

CRoomViewItem* CRoomViewItem::CurrentRoom() {
  CAttemper* attemper = CAttemper::SingletonPtr();
  return attemper ? attemper->m_pRoomView : nullptr;
}
