// The users of one room, in order of arrival. User objects that leave a room go to a recycle
// list shared by every user manager of the process and are reused, last in first out, for the
// next user that enters, so a busy room allocates no new user objects once the list holds some.
// Everything here runs on the lobby's main thread.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/base/safe_ptr_array.h"
#include "gadgets/user_status.h"
#include "parlor/rooms/user_status.h"

// {9AB32B59-628B-4AF8-B724-9E5C77A52D81}
constexpr GUID IID_IUserManager = {0x9AB32B59, 0x628B, 0x4AF8, {0xB7, 0x24, 0x9E, 0x5C, 0x77, 0xA5, 0x2D, 0x81}};

class IUserManager : public IUnknownEx {
 public:
  // False when the user is not in the list.
  virtual bool DeleteUserStatus(IUserStatus* user) = 0;
  // False for null values; the user's membership is not checked.
  virtual bool UpdateUserScore(IUserStatus* user, const int32_t values[6]) = 0;
  virtual bool UpdateUserStatus(IUserStatus* user, const tagUserSeat* seat) = 0;
  virtual int GetUserCount() = 0;
  // Null when the index is not below the count.
  virtual IUserStatus* GetUserAt(uint16_t index) = 0;
  // Null when memory runs out.
  virtual IUserStatus* NewUserStatus(const tagUserData* data) = 0;
  // The first user in list order with this id, or null.
  virtual IUserStatus* FindUserByID(int32_t userId) = 0;
  virtual ~IUserManager() {}
};

class CUserManager : public IUserManager {
 public:
  CUserManager() = default;
  // Destroys the users, then every object of the recycle list (whose storage stays).
  ~CUserManager() override;
  CUserManager(const CUserManager&) = delete;
  CUserManager& operator=(const CUserManager&) = delete;

  bool IsValid() override;
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;

  bool DeleteUserStatus(IUserStatus* user) override;
  bool UpdateUserScore(IUserStatus* user, const int32_t values[6]) override;
  bool UpdateUserStatus(IUserStatus* user, const tagUserSeat* seat) override;
  int GetUserCount() override;
  IUserStatus* GetUserAt(uint16_t index) override;
  IUserStatus* NewUserStatus(const tagUserData* data) override;
  IUserStatus* FindUserByID(int32_t userId) override;

  // Objects waiting on the recycle list.
  static int RecycledCount();
  // At exit: destroys the objects of the recycle list and frees its storage.
  static void FreeRecycleList();

 private:
  static CSafePtrArray<CUserStatus>& RecycleList();
  static void DestroyRecycled();
  int IndexOf(const IUserStatus* user) const;
  // The first user in list order with this id, by walking the list.
  CUserStatus* ScanForID(int32_t userId) const;
  // Indexes the whole list again; false when memory runs out (lookups then walk the list).
  bool RebuildIndex();

  CSafePtrArray<CUserStatus> m_UserList;
  // Each id's first user in list order, so a lookup in a crowded room takes no walk; ids never
  // change once a user is made.
  std::unordered_map<int32_t, CUserStatus*> m_FirstByID;
  bool m_bIndexed = true;
};
