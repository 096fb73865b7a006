/*
 * Keeps seven lists of raw record pointers, of which only the game list and the room list are
 * searched here, each by a linear scan that skips null entries and casts each entry to its record
 * type. Clear frees every record and then rebuilds each list.
 */
#include "parlor/rooms/idler_store.h"

#include <new>

#include "engine/base/memory_manager.h"

tagGameItem* CIdlerStore::FindGame(uint16_t kindId, uint16_t gameId) const {
  const CSafePtrArray<void>& games = m_RecordLists[kGameList];
  for (int i = 0; i < games.GetSize(); ++i) {
    tagGameItem* game = static_cast<tagGameItem*>(games.GetAt(i));
    if (game && game->wKindID == kindId && game->wGameID == gameId) return game;
  }
  return nullptr;
}

tagGameRoom* CIdlerStore::FindRoom(uint16_t kindId, uint16_t gameId, uint16_t roomId) const {
  const CSafePtrArray<void>& rooms = m_RecordLists[kRoomList];
  for (int i = 0; i < rooms.GetSize(); ++i) {
    tagGameRoom* room = static_cast<tagGameRoom*>(rooms.GetAt(i));
    if (room && room->wKindID == kindId && room->wGameID == gameId && room->wRoomID == roomId) return room;
  }
  return nullptr;
}

bool CIdlerStore::HasRooms(uint16_t kindId, uint16_t gameId) const {
  if (!FindGame(kindId, gameId)) return false;
  const int count = m_RecordLists[kRoomList].GetSize();
  // Only the first 50 room records are looked at, so a matching room at index 50 or later gives
  // false, whereas ListRooms scans the whole list until it has 50.
  for (int i = 0; i < count && i < kMaxRoomPairs; ++i) {
    const tagGameRoom* room = RoomAt(i);
    if (room && room->wGameID == gameId) return true;
  }
  return false;
}

uint16_t CIdlerStore::ListRooms(uint16_t kindId, uint16_t gameId, tagRoomPair pairs[kMaxRoomPairs]) const {
  if (!pairs || !FindGame(kindId, gameId)) return 0;
  uint16_t written = 0;
  const int count = m_RecordLists[kRoomList].GetSize();
  for (int i = 0; i < count && written < kMaxRoomPairs; ++i) {
    const tagGameRoom* room = RoomAt(i);
    if (!room || room->wGameID != gameId) continue;
    pairs[written].wRoomID = room->wRoomID;
    pairs[written].wShowValue = room->wShowValue;
    ++written;
  }
  return written;
}

void CIdlerStore::Clear() {
  for (CSafePtrArray<void>& list : m_RecordLists) {
    // Each record is freed before its list is rebuilt, as the rebuilt list no longer holds its
    // pointer.
    for (int i = 0; i < list.GetSize(); ++i) CSimpleMemoryManager::Free(list.GetAt(i));
    // The array never gives its buffer back while it lives: a fresh one frees the storage.
    list.~CSafePtrArray<void>();
    new (&list) CSafePtrArray<void>();
  }
}
