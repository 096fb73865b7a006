/*
 * Owns a room's user status objects in a list, hands them out through IUserManager and keeps an
 * index of the first listed user for each id. Deleted statuses are reset and parked on one static
 * recycle list, shared by every manager, and NewUserStatus reuses them before allocating. When an
 * insertion into the index fails the index is dropped, and FindUserByID rebuilds it, scanning the
 * list while rebuilding fails.
 */
#include "parlor/rooms/user_manager.h"

#include <new>

#include "parlor/app/common/interface_id.h"
#include "platform/win32/kernel/crt.h"

CSafePtrArray<CUserStatus>& CUserManager::RecycleList() {
  static CSafePtrArray<CUserStatus> recycled;
  return recycled;
}

// Besides this manager's users, the shared recycle list is emptied too, including statuses parked
// by another manager.
CUserManager::~CUserManager() {
  for (int i = 0; i < m_UserList.GetSize(); ++i) delete m_UserList.GetAt(i);
  m_UserList.RemoveAll();
  DestroyRecycled();
}

void CUserManager::DestroyRecycled() {
  CSafePtrArray<CUserStatus>& recycled = RecycleList();
  for (int i = 0; i < recycled.GetSize(); ++i) delete recycled.GetAt(i);
  recycled.RemoveAll();
}

int CUserManager::RecycledCount() { return RecycleList().GetSize(); }

void CUserManager::FreeRecycleList() {
  DestroyRecycled();
  CSafePtrArray<CUserStatus>& recycled = RecycleList();
  // The array keeps its buffer while it lives: a fresh one frees the storage.
  recycled.~CSafePtrArray<CUserStatus>();
  new (&recycled) CSafePtrArray<CUserStatus>();
}

bool CUserManager::IsValid() { return !IsBadReadPtr(this, sizeof(*this)) && !IsBadWritePtr(this, sizeof(*this)); }

bool CUserManager::Release() {
  if (IsValid()) delete this;
  return true;
}

void* CUserManager::QueryInterface(const GUID& id, DWORD version) {
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IUserManager) || IsEqualInterface(id, IID_IUnknownEx)) {
    return static_cast<IUserManager*>(this);
  }
  return nullptr;
}

int CUserManager::IndexOf(const IUserStatus* user) const {
  for (int i = 0; i < m_UserList.GetSize(); ++i) {
    if (static_cast<IUserStatus*>(m_UserList.GetAt(i)) == user) return i;
  }
  return -1;
}

bool CUserManager::DeleteUserStatus(IUserStatus* user) {
  // Only a user in this manager's list is deleted; null or any other pointer gives false.
  const int index = user ? IndexOf(user) : -1;
  if (index < 0) return false;
  CUserStatus* status = m_UserList.GetAt(index);
  m_UserList.RemoveAt(index);
  const int32_t userId = status->GetUserID();
  auto first = m_FirstByID.find(userId);
  // The index needs repair only when the deleted status was the entry for its id.
  if (first != m_FirstByID.end() && first->second == status) {
    // A later user with the same id, if any, becomes the first.
    if (CUserStatus* next = ScanForID(userId)) {
      first->second = next;
    } else {
      m_FirstByID.erase(first);
    }
  }
  // A parked status is cleared here, so a reused one carries nothing of its last user before
  // Attach.
  status->Reset();
  try {
    RecycleList().Add(status);
  } catch (const std::bad_alloc&) {
    delete status;  // no room to keep it for reuse
  }
  return true;
}

bool CUserManager::UpdateUserScore(IUserStatus* user, const int32_t values[6]) {
  if (!values || !user) return false;
  user->SetUserScore(values);
  return true;
}

bool CUserManager::UpdateUserStatus(IUserStatus* user, const tagUserSeat* seat) {
  if (!user || !seat) return false;
  user->SetUserStatus(seat);
  return true;
}

int CUserManager::GetUserCount() { return m_UserList.GetSize(); }

IUserStatus* CUserManager::GetUserAt(uint16_t index) { return m_UserList.GetAt(index); }

IUserStatus* CUserManager::NewUserStatus(const tagUserData* data) {
  CSafePtrArray<CUserStatus>& recycled = RecycleList();
  CUserStatus* status = nullptr;
  if (recycled.GetSize() > 0) {
    // The most recently recycled status is reused first.
    status = recycled.GetAt(recycled.GetSize() - 1);
    recycled.RemoveAt(recycled.GetSize() - 1);
  } else {
    status = new (std::nothrow) CUserStatus();
    if (!status) return nullptr;
  }
  try {
    // On failure the status is deleted, even one taken from the recycle list, and null is
    // returned.
    m_UserList.Add(status);
  } catch (const std::bad_alloc&) {
    delete status;
    return nullptr;
  }
  // Attach runs before the index insertion, so the id used as key comes from the new data.
  status->Attach(data);
  if (m_bIndexed) {
    try {
      m_FirstByID.emplace(status->GetUserID(), status);  // an earlier user with the id stays first
    } catch (const std::bad_alloc&) {
      // Dropping the flag makes the next FindUserByID rebuild the index rather than trust one
      // lacking this user.
      m_bIndexed = false;
    }
  }
  return status;
}

// The earliest match in list order is the same user the index keeps, since both keep the first
// added.
CUserStatus* CUserManager::ScanForID(int32_t userId) const {
  for (int i = 0; i < m_UserList.GetSize(); ++i) {
    CUserStatus* status = m_UserList.GetAt(i);
    if (status->GetUserID() == userId) return status;
  }
  return nullptr;
}

// A failed insertion leaves the index empty and returns false.
bool CUserManager::RebuildIndex() {
  m_FirstByID.clear();
  try {
    for (int i = 0; i < m_UserList.GetSize(); ++i) {
      CUserStatus* status = m_UserList.GetAt(i);
      m_FirstByID.emplace(status->GetUserID(), status);
    }
  } catch (const std::bad_alloc&) {
    m_FirstByID.clear();
    return false;
  }
  return true;
}

IUserStatus* CUserManager::FindUserByID(int32_t userId) {
  // m_bIndexed takes the rebuild's result: after a failed rebuild this call scans the list and the
  // next call tries again.
  if (!m_bIndexed && !(m_bIndexed = RebuildIndex())) return ScanForID(userId);
  auto first = m_FirstByID.find(userId);
  return first != m_FirstByID.end() ? first->second : nullptr;
}
