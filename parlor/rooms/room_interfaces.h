// The interfaces a game room offers a hosted game client, and the client's two objects as the
// room calls them. The lobby loads no game client, so the client pointers stay null and the
// operations that need one do nothing; the slot order and the ids are those a client module is
// built against.
#pragma once

#include <cstdint>

#include "engine/net/unknown_ex.h"
#include "gadgets/user_status.h"

// {E0879135-161A-4B21-8147-B3F1778D697D}
constexpr GUID IID_IRoomViewItem = {0xE0879135, 0x161A, 0x4B21, {0x81, 0x47, 0xB3, 0xF1, 0x77, 0x8D, 0x69, 0x7D}};
// {05F7F431-6D09-497C-918A-D2EB2953CE1D}
constexpr GUID IID_IPetControlSink = {0x05F7F431, 0x6D09, 0x497C, {0x91, 0x8A, 0xD2, 0xEB, 0x29, 0x53, 0xCE, 0x1D}};
// {7D6965D1-E371-4926-9299-F0DE77F7D5D7}
constexpr GUID IID_ITableControlSink = {0x7D6965D1, 0xE371, 0x4926, {0x92, 0x99, 0xF0, 0xDE, 0x77, 0xF7, 0xD5, 0xD7}};

class IRoomViewItem : public IUnknownEx {
 public:
  // True without a client frame or while its frame reports no game running.
  virtual bool IsGameIdle() = 0;
  virtual bool ConnectServer() = 0;
  virtual bool CloseRoom() = 0;

 protected:
  ~IRoomViewItem() = default;
};

class ITableControlSink : public IUnknownEx {
 public:
  // Slots 3 to 6 have no use in the lobby: true.
  virtual bool ReservedSink3() = 0;
  virtual bool ReservedSink4() = 0;
  virtual bool ReservedSink5() = 0;
  virtual bool ReservedSink6() = 0;
  // A byte that takes the current screen mode when `refresh` is 1.
  virtual uint8_t* GetScreenModeRef(uint8_t refresh) = 0;
  virtual IUserStatus* GetSeatUser(uint16_t table, uint16_t chair) = 0;
  virtual bool ShowRoomMessage(const char* text, const char* caption, uint8_t style) = 0;
  virtual bool OnUserChanged(int32_t uid, int32_t value, uint32_t flags) = 0;
  virtual bool OnGameExit(bool show, uint32_t reserved, const char* text) = 0;
  // The room's game-server protocol is not part of the lobby: both accept and send nothing.
  virtual bool SendData(uint16_t mainCode, uint16_t subCode, const void* data, uint16_t size) = 0;
  virtual bool SendCommand(uint16_t mainCode, uint16_t subCode) = 0;

 protected:
  ~ITableControlSink() = default;
};

class IPetControlSink : public IUnknownEx {
 public:
  // Slots 3 to 8 have no use in the lobby: true.
  virtual bool ReservedPet3() = 0;
  virtual bool ReservedPet4() = 0;
  virtual bool ReservedPet5() = 0;
  virtual bool ReservedPet6() = 0;
  virtual bool ReservedPet7() = 0;
  virtual bool ReservedPet8() = 0;

 protected:
  ~IPetControlSink() = default;
};

// The hosted client's frame as the room calls it: operation 3 tells whether a game runs,
// operation 7 takes the room's commands (command, 0, value).
class IRoomClientFrame : public IUnknownEx {
 public:
  virtual bool IsGameRunning() = 0;
  virtual bool ReservedFrame4() = 0;
  virtual bool ReservedFrame5() = 0;
  virtual bool ReservedFrame6() = 0;
  virtual bool OnRoomCommand(uint32_t command, uint32_t reserved, uint32_t value) = 0;

 protected:
  ~IRoomClientFrame() = default;
};
