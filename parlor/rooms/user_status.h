// One user of a room: the room server's 298-byte record and whether the object belongs to a
// user list. Objects live on the shared heap (CSimpleMemoryManager) and are reused through the
// user managers' recycle list.
#pragma once

#include <cstddef>
#include <new>

#include "gadgets/user_status.h"

class CUserStatus : public IUserStatus {
 public:
  // Every field 0.
  CUserStatus() noexcept;
  ~CUserStatus() override;
  CUserStatus(const CUserStatus&) = delete;
  CUserStatus& operator=(const CUserStatus&) = delete;

  // Objects come only from the shared heap; null when it has no block.
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;

  bool IsValid() override;
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;

  uint8_t GetUserType() override;
  uint8_t GetUserOrder() override;
  uint8_t GetUserStatus() override;
  int32_t GetUserID() override;
  const char* GetNickName() override;
  int32_t GetGameCount() override;
  tagUserData* GetUserData() override;
  void SetUserScore(const int32_t values[6]) override;
  void SetUserStatus(const tagUserSeat* seat) override;

  // Joins a user list with a copy of the record.
  void Attach(const tagUserData* data);
  // Leaves it: in-use flag 0 and the record zeroed.
  void Reset();

 private:
  uint8_t m_cbInUse;
  tagUserData m_UserData;
};
