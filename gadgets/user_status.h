// A room user as the lobby's room code holds it, and the user list's interface to that code.
//
// tagUserData is the 298-byte record a room's server gives for each user, kept whole by the
// lobby's user objects and read by the user list and by game clients; IUserStatus is the lobby's
// user object and IUserInfoSink the user list box. Their slot orders are shared between modules.
#pragma once

#include <cstdint>

#include "engine/net/unknown_ex.h"

#pragma pack(push, 1)
struct tagUserData {
  int32_t lUserID;          // 0
  char szReserved[64];      // 4, not read
  char szNickName[64];      // 68, zero-terminated when it fits
  char szUnderWrite[128];   // 132, the second text the user list shows
  int32_t lMoney;           // 260
  int32_t lLevel;           // 264, the level (the player card shows it)
  int32_t lWinCount;        // 268
  int32_t lLostCount;       // 272
  int32_t lDrawCount;       // 276
  int32_t lFleeCount;       // 280
  int32_t lScoreValue;      // 284, written with the score
  int16_t wTableID;         // 288
  int16_t wChairID;         // 290
  uint16_t wShowValue;      // 292, the value the user list shows
  uint8_t cbFigureIndex;    // 294
  uint8_t cbFaceIndex;      // 295
  uint8_t cbReserved;       // 296, not read
  uint8_t cbUserStatus;     // 297: 3 ready, 5 playing
};

// The seat record handed to IUserStatus::SetUserStatus.
struct tagUserSeat {
  uint8_t cbUserStatus;
  int16_t wTableID;
  int16_t wChairID;
};
#pragma pack(pop)

static_assert(sizeof(tagUserData) == 298, "the room server's user record is 298 bytes");
static_assert(sizeof(tagUserSeat) == 5, "the seat record is 5 bytes");

// {5A51DFD1-38A9-437F-A7CA-A142D801F98F}
constexpr GUID IID_IUserStatus = {0x5A51DFD1, 0x38A9, 0x437F, {0xA7, 0xCA, 0xA1, 0x42, 0xD8, 0x01, 0xF9, 0x8F}};
// {94C85E96-E0A6-4556-960C-358FC61A362A}
constexpr GUID IID_IUserInfoSink = {0x94C85E96, 0xE0A6, 0x4556, {0x96, 0x0C, 0x35, 0x8F, 0xC6, 0x1A, 0x36, 0x2A}};

class IUserStatus : public IUnknownEx {
 public:
  // 1 while the object belongs to a user list.
  virtual uint8_t GetUserType() = 0;
  // The figure index (offset 294).
  virtual uint8_t GetUserOrder() = 0;
  // The status (offset 297).
  virtual uint8_t GetUserStatus() = 0;
  virtual int32_t GetUserID() = 0;
  virtual const char* GetNickName() = 0;
  // The sum of the four game counters.
  virtual int32_t GetGameCount() = 0;
  virtual tagUserData* GetUserData() = 0;
  // Money, then the four counters and the score value.
  virtual void SetUserScore(const int32_t values[6]) = 0;
  virtual void SetUserStatus(const tagUserSeat* seat) = 0;
  virtual ~IUserStatus() {}
};

class IUserInfoSink : public IUnknownEx {
 public:
  // Every row goes back for reuse; -1.
  virtual int RemoveFull() = 0;
  // Adds or refills the user's row: the row's index when it was there, else -1.
  virtual int InsertItem(IUserStatus* user) = 0;
  // The index of the user's row, which goes back for reuse; -1 for no user or no row.
  virtual int DeleteItem(IUserStatus* user) = 0;
  // Writes "%ld" of value into column 1 of every row keyed `key`; -1.
  virtual int ModifyItem(uint32_t key, int32_t value) = 0;

 protected:
  ~IUserInfoSink() = default;
};
