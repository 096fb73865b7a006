// The game tree's side of the game-room store: the hall takes kinds, games and rooms and their
// online counts through this interface. Each operation returns false when a needed row or record
// is missing.
#pragma once

#include "engine/net/unknown_ex.h"
#include "parlor/rooms/idler_records.h"

// {E1915DB2-B24A-48F5-B7F0-9D2E87513482}
constexpr GUID IID_IIdlerToySink = {0xE1915DB2, 0xB24A, 0x48F5, {0xB7, 0xF0, 0x9D, 0x2E, 0x87, 0x51, 0x34, 0x82}};

class IIdlerToySink : public IUnknownEx {
 public:
  virtual bool InsertGameKind(const tagGameKind* kind) = 0;
  virtual bool InsertGameItem(const tagGameItem* game) = 0;
  virtual bool InsertGameRoom(const tagGameRoom* room) = 0;
  virtual bool SetGameOnline(const tagGameItem* game) = 0;
  virtual bool SetRoomOnline(const tagGameRoom* room) = 0;

 protected:
  ~IIdlerToySink() = default;
};
