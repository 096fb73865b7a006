// The records of the game-room store: kinds, games and rooms as the lobby holds them, and the
// room-info record the table grid of a room is given. Byte-packed, with the layouts the game
// clients and the lobby's views read.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// A game kind: a top-level row of the game tree.
struct tagGameKind {
  uint16_t wKindID;  // 0
  char szKindName[64];  // 2
};

// A game of a kind (138 bytes).
struct tagGameItem {
  uint16_t wKindID;        // 0
  uint16_t wGameID;        // 2
  uint8_t cbPictureKind;   // 4, the game's badge cell on the table grid
  uint8_t cbIconNumber;    // 5, its cell in the game tree
  int32_t lOnlineCount;    // 6
  char szGameName[64];     // 10
  char szModuleName[64];   // 74, the module file name with its extension
};

// A room of a game (82 bytes).
struct tagGameRoom {
  uint16_t wKindID;        // 0
  uint16_t wGameID;        // 2
  uint16_t wRoomID;        // 4
  uint16_t wServerPort;    // 6, the room's game server
  uint16_t wShowValue;     // 8, shown by the hot-room list
  uint32_t dwServerAddr;   // 10
  int32_t lOnlineCount;    // 14
  char szRoomName[62];     // 18
  uint16_t wTailValue;     // 80, kept with a pending room
};

// What the room view hands its table grid (87 bytes); the grid fills in the picture kind and
// the game name from the game record.
struct tagRoomInfo {
  uint16_t wKindID;        // 0
  uint16_t wPictureKind;   // 2
  uint16_t wGameID;        // 4
  uint8_t cbReserved;      // 6, not read
  float fX;                // 7
  float fY;                // 11
  float fWidth;            // 15
  float fHeight;           // 19
  char szGameName[64];     // 23
};
#pragma pack(pop)

static_assert(sizeof(tagGameItem) == 138, "a game record is 138 bytes");
static_assert(offsetof(tagGameItem, szGameName) == 10 && offsetof(tagGameItem, szModuleName) == 74, "game texts");
static_assert(sizeof(tagGameRoom) == 82, "a room record is 82 bytes");
static_assert(offsetof(tagGameRoom, dwServerAddr) == 10 && offsetof(tagGameRoom, szRoomName) == 18 &&
                  offsetof(tagGameRoom, wTailValue) == 80,
              "room fields");
static_assert(sizeof(tagRoomInfo) == 87, "a room-info record is 87 bytes");
static_assert(offsetof(tagRoomInfo, fX) == 7 && offsetof(tagRoomInfo, szGameName) == 23, "room-info fields");
