// The game-room store's lookups and the layouts of its records.
#include "parlor/rooms/idler_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "engine/base/memory_manager.h"

namespace {

struct Offset {
  const char* field;
  size_t actual;
  size_t expected;
};

// The expected offsets describe records packed with no padding. In tagGameItem the two 16-bit ids
// fill bytes 0 to 3, the two one-byte fields sit at 4 and 5, and the 4-byte online count fills 6
// to 9. So the name starts at 10 and the module name at 74, 64 bytes later. In tagRoomInfo one
// byte after wGameID goes unchecked, and the four coordinates that follow are 4 bytes apart.
TEST(IdlerRecords, FieldsSitAtTheirOffsets) {
  const Offset offsets[] = {
      {"game kind", offsetof(tagGameItem, wKindID), 0},
      {"game id", offsetof(tagGameItem, wGameID), 2},
      {"game picture kind", offsetof(tagGameItem, cbPictureKind), 4},
      {"game icon", offsetof(tagGameItem, cbIconNumber), 5},
      {"game online", offsetof(tagGameItem, lOnlineCount), 6},
      {"game name", offsetof(tagGameItem, szGameName), 10},
      {"game module", offsetof(tagGameItem, szModuleName), 74},
      {"room kind", offsetof(tagGameRoom, wKindID), 0},
      {"room game", offsetof(tagGameRoom, wGameID), 2},
      {"room id", offsetof(tagGameRoom, wRoomID), 4},
      {"room port", offsetof(tagGameRoom, wServerPort), 6},
      {"room shown value", offsetof(tagGameRoom, wShowValue), 8},
      {"room address", offsetof(tagGameRoom, dwServerAddr), 10},
      {"room online", offsetof(tagGameRoom, lOnlineCount), 14},
      {"room name", offsetof(tagGameRoom, szRoomName), 18},
      {"room tail value", offsetof(tagGameRoom, wTailValue), 80},
      {"info kind", offsetof(tagRoomInfo, wKindID), 0},
      {"info picture kind", offsetof(tagRoomInfo, wPictureKind), 2},
      {"info game", offsetof(tagRoomInfo, wGameID), 4},
      {"info x", offsetof(tagRoomInfo, fX), 7},
      {"info y", offsetof(tagRoomInfo, fY), 11},
      {"info width", offsetof(tagRoomInfo, fWidth), 15},
      {"info height", offsetof(tagRoomInfo, fHeight), 19},
      {"info game name", offsetof(tagRoomInfo, szGameName), 23},
  };
  // The streamed label names the field whose offset moved, since every row shares this one check.
  for (const Offset& o : offsets) EXPECT_EQ(o.actual, o.expected) << o.field;
  // The total sizes catch a changed last field that no offset would show: 74 plus a 64-byte module
  // name gives 138, 80 plus the 2-byte tail gives 82, and 23 plus a 64-byte name gives 87.
  EXPECT_EQ(sizeof(tagGameItem), 138u);
  EXPECT_EQ(sizeof(tagGameRoom), 82u);
  EXPECT_EQ(sizeof(tagRoomInfo), 87u);
}

// Builds the store's contents by adding zeroed records straight into its lists through RecordList.
// The records come from CSimpleMemoryManager::Malloc, which the Clear test expects the store to
// free.
class IdlerStore : public ::testing::Test {
 protected:
  void AddGame(uint16_t kind, uint16_t game) {
    auto* record = static_cast<tagGameItem*>(CSimpleMemoryManager::Malloc(sizeof(tagGameItem)));
    // Zeroing leaves every field a test does not set at zero, including the names, counts and
    // shown value.
    std::memset(record, 0, sizeof(*record));
    record->wKindID = kind;
    record->wGameID = game;
    store_.RecordList(CIdlerStore::kGameList).Add(record);
  }
  // Returns the record so a test can compare FindRoom's result by pointer, not just by its ids.
  tagGameRoom* AddRoom(uint16_t kind, uint16_t game, uint16_t room, uint16_t shown = 0) {
    auto* record = static_cast<tagGameRoom*>(CSimpleMemoryManager::Malloc(sizeof(tagGameRoom)));
    std::memset(record, 0, sizeof(*record));
    record->wKindID = kind;
    record->wGameID = game;
    record->wRoomID = room;
    record->wShowValue = shown;
    store_.RecordList(CIdlerStore::kRoomList).Add(record);
    return record;
  }
  CIdlerStore store_;
};

TEST_F(IdlerStore, EmptyStoreFindsNothing) {
  // Sized by kMaxRoomPairs, the most entries ListRooms writes.
  tagRoomPair pairs[CIdlerStore::kMaxRoomPairs];
  EXPECT_EQ(store_.FindGame(1, 2), nullptr);
  EXPECT_EQ(store_.FindRoom(1, 2, 3), nullptr);
  EXPECT_FALSE(store_.HasRooms(1, 2));
  EXPECT_EQ(store_.ListRooms(1, 2, pairs), 0);
}

TEST_F(IdlerStore, FindGameComparesKindAndGame) {
  AddGame(1, 20);
  AddGame(2, 30);
  ASSERT_NE(store_.FindGame(2, 30), nullptr);
  EXPECT_EQ(+store_.FindGame(2, 30)->wKindID, 2);
  // A game id alone is not enough: the kind must match as well.
  EXPECT_EQ(store_.FindGame(1, 30), nullptr);  // a stored game id under another kind
}

TEST_F(IdlerStore, FindRoomReturnsTheFirstMatch) {
  AddGame(1, 20);
  tagGameRoom* first = AddRoom(1, 20, 5);
  AddRoom(1, 20, 5);
  // A null entry in the room list must be passed over by every lookup that scans it.
  store_.RecordList(CIdlerStore::kRoomList).Add(nullptr);
  // Two rooms carry the same ids, and the one added first is the one expected back.
  EXPECT_EQ(store_.FindRoom(1, 20, 5), first);
  EXPECT_EQ(store_.FindRoom(2, 20, 5), nullptr);
  EXPECT_EQ(store_.FindRoom(1, 20, 6), nullptr);
}

TEST_F(IdlerStore, ListRoomsStopsAtFiftyPairs) {
  AddGame(1, 20);
  // Sixty rooms get room ids 100 to 159 and shown values 0, 2, up to 118.
  for (uint16_t i = 0; i < 60; ++i) AddRoom(1, 20, static_cast<uint16_t>(100 + i), static_cast<uint16_t>(i * 2));
  tagRoomPair pairs[CIdlerStore::kMaxRoomPairs];
  // The list is longer than the buffer, so only the first 50 rooms, in the order they were added,
  // are copied.
  ASSERT_EQ(store_.ListRooms(1, 20, pairs), 50);
  EXPECT_EQ(pairs[0].wRoomID, 100);
  EXPECT_EQ(pairs[49].wRoomID, 149);
  // The 50th room has i = 49, so its room id is 100 + 49 = 149 and its shown value is 49 * 2 = 98.
  EXPECT_EQ(pairs[49].wShowValue, 98);
}

TEST_F(IdlerStore, RoomsAreMatchedByGameIdUnderAnyKind) {
  AddGame(1, 20);
  // Kind 7 differs from the game's kind 1, yet this room is still listed for game 20.
  AddRoom(7, 20, 1, 11);  // another kind, same game id
  store_.RecordList(CIdlerStore::kRoomList).Add(nullptr);
  AddRoom(1, 21, 2);
  tagRoomPair pairs[CIdlerStore::kMaxRoomPairs];
  ASSERT_EQ(store_.ListRooms(1, 20, pairs), 1);
  EXPECT_EQ(pairs[0].wRoomID, 1);
  EXPECT_EQ(pairs[0].wShowValue, 11);
  EXPECT_TRUE(store_.HasRooms(1, 20));
  // Kind 2 has no game 20, so the room for game id 20 does not count.
  EXPECT_FALSE(store_.HasRooms(2, 20));  // no such game
}

TEST_F(IdlerStore, HasRoomsLooksAtTheFirstFiftyRoomsOnly) {
  AddGame(1, 20);
  // Fifty rooms of game 99 fill the first fifty places, which pushes the room of game 20 to the
  // 51st.
  for (uint16_t i = 0; i < 50; ++i) AddRoom(1, 99, i);
  AddRoom(1, 20, 500);
  tagRoomPair pairs[CIdlerStore::kMaxRoomPairs];
  // HasRooms scans only 50 entries, while ListRooms scans the whole list and caps only what it
  // writes.
  EXPECT_FALSE(store_.HasRooms(1, 20));
  EXPECT_EQ(store_.ListRooms(1, 20, pairs), 1);
}

TEST_F(IdlerStore, ClearFreesTheRecordsAndTheLists) {
  AddGame(1, 20);
  AddRoom(1, 20, 1);
  // A raw 8-byte block in list 0 shows Clear frees entries of any list, whatever they hold.
  store_.RecordList(0).Add(CSimpleMemoryManager::Malloc(8));
  store_.Clear();
  for (int i = 0; i < CIdlerStore::kListCount; ++i) {
    EXPECT_EQ(store_.RecordList(i).GetSize(), 0);
    // A capacity of zero means the lists' own storage was released as well, not just emptied.
    EXPECT_EQ(store_.RecordList(i).GetCapacity(), 0);
  }
  EXPECT_EQ(store_.FindGame(1, 20), nullptr);
}

}  // namespace
