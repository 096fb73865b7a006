// The list of users the match hall keeps for a game client. Nothing in the match hall fills it
// yet; a client reads and trims it through IUserManage.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "tourney/plugin/user_manage_interface.h"

struct tagManageUser {
  int32_t nRank;
  BaseString strName;
  int32_t nScore;
};

class CUserManage : public IUserManage {
 public:
  CUserManage() = default;
  // Deletes the users of the first and the fourth lists; the second and third only point at
  // users the others own.
  ~CUserManage();
  CUserManage(const CUserManage&) = delete;
  CUserManage& operator=(const CUserManage&) = delete;

  // True: the stage owns the list, and Release leaves it to the stage.
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override;
  int GetUserCount() override;
  tagManageUser* GetUserAt(int index) override;
  bool RemoveUser(tagManageUser* user) override;

  // The users of the list the interface shows (the third).
  CSafePtrArray<tagManageUser>& GetUsers() { return m_arrUsers; }
  // The users this list owns (the first).
  CSafePtrArray<tagManageUser>& GetOwnedUsers() { return m_arrOwned; }

 private:
  CSafePtrArray<tagManageUser> m_arrOwned;
  CSafePtrArray<tagManageUser> m_arrTable;
  CSafePtrArray<tagManageUser> m_arrUsers;
  CSafePtrArray<tagManageUser> m_arrLeft;
};
