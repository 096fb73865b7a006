// What the room's tests share: a game in the lobby's game-room store, users of a room, and a
// room that records the seats asked of it.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/memory_manager.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/tables/table_interfaces.h"
#include "parlor/rooms/user_manager.h"

namespace qvtest {

// The record comes from CSimpleMemoryManager::Malloc and is zeroed first. Because of that, strncpy
// with size minus one always leaves a terminator, and an over-long name is cut short. The record
// goes into the store's game list, which the tests empty with m_IdlerStore.Clear() in TearDown.
// The pointer is returned so tests can inspect or change the stored game.
inline tagGameItem* AddStoreGame(uint16_t kind, uint16_t game, uint8_t pictureKind, const char* name,
                                 const char* module) {
  auto* record = static_cast<tagGameItem*>(CSimpleMemoryManager::Malloc(sizeof(tagGameItem)));
  std::memset(record, 0, sizeof(*record));
  record->wKindID = kind;
  record->wGameID = game;
  record->cbPictureKind = pictureKind;
  std::strncpy(record->szGameName, name, sizeof(record->szGameName) - 1);
  std::strncpy(record->szModuleName, module, sizeof(record->szModuleName) - 1);
  g_GlobalUnit.m_IdlerStore.RecordList(CIdlerStore::kGameList).Add(record);
  return record;
}

// Returned by value and zeroed, so every field not set here is 0.
inline tagGameRoom MakeRoomRecord(uint16_t kind, uint16_t game, uint16_t room, uint16_t port, const char* name) {
  tagGameRoom record;
  std::memset(&record, 0, sizeof(record));
  record.wKindID = kind;
  record.wGameID = game;
  record.wRoomID = room;
  record.wServerPort = port;
  record.dwServerAddr = 0x0100007F;  // 127.0.0.1 in inet_addr order
  std::strncpy(record.szRoomName, name, sizeof(record.szRoomName) - 1);
  return record;
}

// The zeroed data gives the user manager a user with only an ID, status, figure and nickname. The
// result is whatever NewUserStatus returns for it.
inline IUserStatus* NewUser(CUserManager& users, int32_t id, uint8_t status, uint8_t figure, const char* nick = "player") {
  tagUserData data;
  std::memset(&data, 0, sizeof(data));
  data.lUserID = id;
  data.cbUserStatus = status;
  data.cbFigureIndex = figure;
  std::strncpy(data.szNickName, nick, sizeof(data.szNickName) - 1);
  return users.NewUserStatus(&data);
}

// The user list the chat view hands the room (it lists nobody, and counts how often it was
// emptied).
class UserListStub : public IUserInfoSink {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  // Hands out this object only when InterfaceMatches accepts the ID and version for
  // IID_IUserInfoSink, and null otherwise.
  void* QueryInterface(const GUID& id, DWORD version) override {
    return InterfaceMatches(id, version, IID_IUserInfoSink) ? static_cast<IUserInfoSink*>(this) : nullptr;
  }
  // The comma operator counts the call and still returns -1.
  int RemoveFull() override { return ++emptied, -1; }
  int InsertItem(IUserStatus*) override { return -1; }
  int DeleteItem(IUserStatus*) override { return -1; }
  int ModifyItem(uint32_t, int32_t) override { return -1; }
  int emptied = 0;
};

// Stands in for the room. Every SitDown is appended in call order and always reports success, so
// tests can check exactly which table and chair a click asked for.
class SeatRecorder : public IRoomTable {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  // As in UserListStub, only IID_IRoomTable at a matching version gives this object.
  void* QueryInterface(const GUID& id, DWORD version) override {
    return InterfaceMatches(id, version, IID_IRoomTable) ? static_cast<IRoomTable*>(this) : nullptr;
  }
  bool SitDown(uint16_t table, uint16_t chair) override {
    seats.emplace_back(table, chair);
    return true;
  }
  std::vector<std::pair<uint16_t, uint16_t>> seats;
};

}  // namespace qvtest
