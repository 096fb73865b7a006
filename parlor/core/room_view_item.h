// A game room's view (first version: what the dispatcher, the hall and the global service object
// call; the room's table grid, users and server connection come with the full room view).
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/net/unknown_ex.h"
#include "parlor/core/idler_records.h"

class COutControl;

// {E0879135-161A-4B21-8147-B3F1778D697D}
constexpr GUID IID_IRoomViewItem = {0xE0879135, 0x161A, 0x4B21, {0x81, 0x47, 0xB3, 0xF1, 0x77, 0x8D, 0x69, 0x7D}};

// The dispatcher's side of a room.
class IRoomViewItem : public IUnknownEx {
 public:
  // True when no game client runs a game in the room.
  virtual bool IsGameIdle() = 0;
  virtual bool ConnectServer() = 0;
  virtual bool CloseRoom() = 0;

 protected:
  ~IRoomViewItem() = default;
};

class CRoomViewItem : public NEngine::CDxContainer, public IRoomViewItem {
 public:
  CRoomViewItem();
  ~CRoomViewItem() override;
  CRoomViewItem(const CRoomViewItem&) = delete;
  CRoomViewItem& operator=(const CRoomViewItem&) = delete;

  bool IsValid() override { return true; }
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;
  bool IsGameIdle() override { return true; }
  // False when the room has no game server port.
  bool ConnectServer() override;
  // Hides the room. True.
  bool CloseRoom() override;

  // Takes the room's ids and names from its record; false when the game is not in the store.
  bool InitRoom(const tagGameRoom* room);
  virtual void ApplyScreenMode(uint8_t mode);
  // step 1 enters `mode`, 2 leaves it.
  virtual void ChangeViewMode(uint8_t step, uint8_t mode);
  // Hands data to the room's server: accepted, nothing is sent while no protocol runs. True.
  bool SendData(uint16_t mainCode, uint16_t subCode, const void* data, uint16_t size);
  // The open room, or null: the dispatcher's current room.
  static CRoomViewItem* CurrentRoom();

  uint16_t m_wKindID = 0;
  uint16_t m_wRoomID = 0;
  uint16_t m_wServerPort = 0;
  // The user's table, 0xFFFF while not seated.
  uint16_t m_wTableID = 0xFFFF;
  // The game the hot-room list shows after the room is left; set by no lobby code.
  uint16_t m_wHotKindID = 0;
  uint16_t m_wHotGameID = 0;
  // 2: no game runs.
  int32_t m_nRoomState = 2;
  COutControl* m_pOutControl = nullptr;
};
