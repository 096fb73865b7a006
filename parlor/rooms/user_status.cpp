/*
 * Implements one room user as a zeroed record plus an in-use flag. Attach fills it when the user
 * manager hands the object to a user, and Reset clears it when the object goes back to the recycle
 * list. Allocation goes through CSimpleMemoryManager, and the accessors read the record directly.
 */
#include "parlor/rooms/user_status.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "parlor/app/common/interface_id.h"
#include "platform/win32/kernel/crt.h"

CUserStatus::CUserStatus() noexcept : m_cbInUse(0) { std::memset(&m_UserData, 0, sizeof(m_UserData)); }

CUserStatus::~CUserStatus() { Reset(); }

// The size is narrowed to int for the shared heap. A null result makes the nothrow new-expression
// yield null without running the constructor.
void* CUserStatus::operator new(size_t size, const std::nothrow_t&) noexcept {
  return CSimpleMemoryManager::Malloc(static_cast<int>(size));
}

void CUserStatus::operator delete(void* block) noexcept { CSimpleMemoryManager::Free(block); }

void CUserStatus::operator delete(void* block, const std::nothrow_t&) noexcept { CSimpleMemoryManager::Free(block); }

bool CUserStatus::IsValid() { return !IsBadReadPtr(this, sizeof(*this)) && !IsBadWritePtr(this, sizeof(*this)); }

// Deletes itself only when the object passes IsValid. The result is true either way, so callers
// cannot tell whether it was freed.
bool CUserStatus::Release() {
  if (IsValid()) delete this;
  return true;
}

void* CUserStatus::QueryInterface(const GUID& id, DWORD version) {
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IUserStatus) || IsEqualInterface(id, IID_IUnknownEx)) {
    return static_cast<IUserStatus*>(this);
  }
  return nullptr;
}

uint8_t CUserStatus::GetUserType() { return m_cbInUse; }

uint8_t CUserStatus::GetUserOrder() { return m_UserData.cbFigureIndex; }

uint8_t CUserStatus::GetUserStatus() { return m_UserData.cbUserStatus; }

int32_t CUserStatus::GetUserID() { return m_UserData.lUserID; }

const char* CUserStatus::GetNickName() { return m_UserData.szNickName; }

// Example: counters 0x7FFFFFFF, 0x7FFFFFFF, 2 and 0 add to 0x100000000 in 64 bits, whose low 32
// bits give 0.
int32_t CUserStatus::GetGameCount() {
  // Summed without overflow: counters from the server may be anything.
  int64_t sum = static_cast<int64_t>(m_UserData.lWinCount) + m_UserData.lLostCount + m_UserData.lDrawCount +
                m_UserData.lFleeCount;
  return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

tagUserData* CUserStatus::GetUserData() { return &m_UserData; }

void CUserStatus::SetUserScore(const int32_t values[6]) {
  if (!values) return;
  m_UserData.lMoney = values[0];
  m_UserData.lWinCount = values[1];
  m_UserData.lLostCount = values[2];
  m_UserData.lDrawCount = values[3];
  m_UserData.lFleeCount = values[4];
  m_UserData.lScoreValue = values[5];
}

// Copies only the status, table and chair; the rest of the record stays as it was.
void CUserStatus::SetUserStatus(const tagUserSeat* seat) {
  if (!seat) return;
  m_UserData.cbUserStatus = seat->cbUserStatus;
  m_UserData.wTableID = seat->wTableID;
  m_UserData.wChairID = seat->wChairID;
}

// A null record still marks the object in use, with every field zero.
void CUserStatus::Attach(const tagUserData* data) {
  m_cbInUse = 1;
  if (data) {
    std::memcpy(&m_UserData, data, sizeof(m_UserData));
  } else {
    std::memset(&m_UserData, 0, sizeof(m_UserData));
  }
}

void CUserStatus::Reset() {
  m_cbInUse = 0;
  std::memset(&m_UserData, 0, sizeof(m_UserData));
}
