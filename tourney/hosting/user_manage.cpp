/*
 * Backs IUserManage with four pointer lists. The interface reads and trims only the shown list,
 * and the destructor frees the users of the owned and left lists.
 */
#include "tourney/hosting/user_manage.h"

CUserManage::~CUserManage() {
  for (int i = 0; i < m_arrOwned.GetSize(); ++i) delete m_arrOwned.GetAt(i);
  for (int i = 0; i < m_arrLeft.GetSize(); ++i) delete m_arrLeft.GetAt(i);
}

void* CUserManage::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_IUserManage) || InterfaceMatches(id, version, IID_IUnknownEx)) {
    return static_cast<IUserManage*>(this);
  }
  return nullptr;
}

int CUserManage::GetUserCount() { return m_arrUsers.GetSize(); }

tagManageUser* CUserManage::GetUserAt(int index) { return m_arrUsers.GetAt(index); }

// Takes the pointer out of the shown list without deleting the user, and reports true in every
// case.
bool CUserManage::RemoveUser(tagManageUser* user) {
  m_arrUsers.Remove(user);
  return true;
}
