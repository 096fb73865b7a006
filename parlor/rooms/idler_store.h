// The game-room store: the lobby's directory of game kinds, games and rooms, with the lookups of
// the hall, the hot-room list, the dispatcher, the room view and the table grid.
//
// The store owns its records (blocks of the shared heap, CSimpleMemoryManager). Nothing in the
// lobby adds records yet: whatever supplies them fills the lists through RecordList and tells
// the hall through the listener. Every lookup returns the first match in list order.
#pragma once

#include <cstdint>

#include "engine/base/safe_ptr_array.h"
#include "parlor/rooms/idler_records.h"
#include "parlor/rooms/idler_toy_sink.h"

// One room of ListRooms: its id and the value at offset 8 of its record.
struct tagRoomPair {
  uint16_t wRoomID;
  uint16_t wShowValue;
};

class CIdlerStore {
 public:
  static const int kListCount = 7;
  static const int kGameList = 4;  // the fifth list: tagGameItem records
  static const int kRoomList = 6;  // the seventh list: tagGameRoom records
  static const int kMaxRoomPairs = 50;

  CIdlerStore() = default;
  CIdlerStore(const CIdlerStore&) = delete;
  CIdlerStore& operator=(const CIdlerStore&) = delete;
  ~CIdlerStore() { Clear(); }

  // The hall's game tree; stored, not called by the store itself.
  void SetToySink(IIdlerToySink* sink) { m_pToySink = sink; }
  IIdlerToySink* GetToySink() const { return m_pToySink; }

  // List index 0..6; the store frees each record (CSimpleMemoryManager::Free) on Clear.
  CSafePtrArray<void>& RecordList(int index) { return m_RecordLists[index]; }

  tagGameItem* FindGame(uint16_t kindId, uint16_t gameId) const;
  tagGameRoom* FindRoom(uint16_t kindId, uint16_t gameId, uint16_t roomId) const;
  // False without the game; else whether one of the first 50 room records is of the game id
  // (under any kind).
  bool HasRooms(uint16_t kindId, uint16_t gameId) const;
  // The rooms of the game id (under any kind), at most 50, in list order; 0 without the game.
  uint16_t ListRooms(uint16_t kindId, uint16_t gameId, tagRoomPair pairs[kMaxRoomPairs]) const;
  // Frees every record of the seven lists and the lists' storage.
  void Clear();

 private:
  const tagGameRoom* RoomAt(int index) const {
    return static_cast<const tagGameRoom*>(m_RecordLists[kRoomList].GetAt(index));
  }

  IIdlerToySink* m_pToySink = nullptr;
  CSafePtrArray<void> m_RecordLists[kListCount];
};
