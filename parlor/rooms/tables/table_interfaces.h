// The interfaces between a room's table grid, its tables and the room: the grid's
// IFrameTableSink, a table's ITableControl and the room's IRoomTable, through which a click on a
// chair asks the room to seat the user. Slot order and ids are part of the interface with the
// game clients a room may host.
#pragma once

#include <cstdint>

#include "engine/net/unknown_ex.h"
#include "gadgets/user_status.h"

// {460535EE-9810-4D3A-9F4E-FBB12DDEB010}: the room's IRoomTable, also answered by every table.
constexpr GUID IID_IRoomTable = {0x460535EE, 0x9810, 0x4D3A, {0x9F, 0x4E, 0xFB, 0xB1, 0x2D, 0xDE, 0xB0, 0x10}};
// {E0FB1CC6-262D-4ABD-A14C-00385C797341}
constexpr GUID IID_IFrameTableSink = {0xE0FB1CC6, 0x262D, 0x4ABD, {0xA1, 0x4C, 0x00, 0x38, 0x5C, 0x79, 0x73, 0x41}};

// No table, no chair.
constexpr uint16_t kNoTable = 0xFFFF;
constexpr uint16_t kNoChair = 0xFFFF;

struct tagRoomInfo;

class IRoomTable : public IUnknownEx {
 public:
  // Asks to seat the user at (table, chair); true.
  virtual bool SitDown(uint16_t table, uint16_t chair) = 0;

 protected:
  ~IRoomTable() = default;
};

class IFrameTableSink : public IUnknownEx {
 public:
  // Redraws a table (chair 0xFFFF) or one chair when the table is on the shown page.
  virtual bool UpdateTable(uint16_t table, uint16_t chair) = 0;
  virtual bool SetRoomInfo(const tagRoomInfo* info) = 0;
  // True when the room's IRoomTable was obtained; the tables are built either way.
  virtual bool CreateTables(uint16_t tableCount, uint16_t chairCount, IUnknownEx* room) = 0;
  virtual uint16_t GetTableCount() = 0;
  virtual uint16_t GetChairCount() = 0;
  virtual bool DestroyTables() = 0;
  virtual bool IsTablePlaying(uint16_t table) = 0;
  // The table's ready flag followed by its playing flag; null for an unknown table.
  virtual const uint8_t* GetTableFlags(uint16_t table) = 0;
  virtual IUserStatus* GetChairUser(uint16_t table, uint16_t chair) = 0;
  // The number of empty chairs, also written to out; 0 (out untouched) for an unknown table.
  virtual uint16_t CountFreeChairs(uint16_t table, uint16_t* out) = 0;
  virtual void SetTablePlaying(uint16_t table, bool playing) = 0;
  virtual bool SetChairUser(uint16_t table, uint16_t chair, IUserStatus* user) = 0;

 protected:
  ~IFrameTableSink() = default;
};

class ITableControl : public IUnknownEx {
 public:
  // The ready flag, followed by the playing flag.
  virtual const uint8_t* GetTableFlags() = 0;
  virtual bool SetChairUser(uint16_t chair, IUserStatus* user) = 0;
  virtual void InitTable(uint16_t tableId, uint16_t chairCount, IFrameTableSink* grid) = 0;
  virtual bool IsTableEmpty() = 0;
  virtual bool IsPlaying() = 0;
  // 0xFFFF while playing; else the lowest empty chair, 0xFFFF when none.
  virtual uint16_t GetFreeChair() = 0;
  virtual void SetPlaying(bool playing) = 0;
  virtual IUserStatus* GetChairUser(uint16_t chair) = 0;
  // The number of empty chairs; out = that number, or 0xFFFF when there is none.
  virtual uint16_t CountFreeChairs(uint16_t* out) = 0;
  virtual ~ITableControl() {}
};
