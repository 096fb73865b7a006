// The records of the match list: match kinds, match groups, sign-up states, entry conditions and
// a match start. Byte-packed in the order and widths the sign-up component and the match views
// read them; texts are zero-terminated GBK, cut to their field.
#pragma once

#include <cstdint>

#include "depict/sign_records.h"

#pragma pack(push, 1)
// One match kind; the kind id is the key.
struct tagCircusKind {
  uint16_t wKindID = 0;
  uint16_t wKindValue = 0;  // handed to the match hall's command line
  char szModuleName[64] = {};  // the game module, without ".dll"
  char szCaption[64] = {};     // the match hall window's caption
  int32_t nValue = 0;
};

// One match group (a scheduled match of a kind); the match id is the key. Values A to E are
// kept as received.
struct tagGroupInfo {
  int32_t nValueA = 0;
  int32_t nFlag = 0;
  int32_t nValueB = 0;
  int32_t nSignCount = 0;
  int32_t nValueC = 0;
  int32_t nMinPlayers = 0;
  int32_t nMaxPlayers = 0;  // below 0: no upper limit
  uint16_t wRoutePort = 0;
  uint16_t wKindID = 0;
  uint16_t wState = 0;
  uint16_t wEnterKind = 0;
  uint16_t wValueD = 0;
  uint16_t wDuration = 0;  // minutes
  uint8_t cbValueE = 0;
  uint8_t cbRoomKind = 0;  // 1, 2 or 4 selects the match card
  int32_t nMatchID = 0;
  char szRouteHost[260] = {};
  char szMatchName[128] = {};
  char szDescribe[128] = {};
  char szDescribe2[128] = {};
  char szText3[260] = {};
  char szRowText1[260] = {};
  char szRowText2[260] = {};
  int32_t nPageFlag = 0;
};

// One entry condition.
struct tagEnterFor {
  uint8_t cbMust = 0;
  int32_t nConditionID = 0;
  uint16_t wType = 0;
  uint16_t wItemID = 0;
  uint16_t wAmount = 0;
  char szContent[512] = {};
  char szDisplay[512] = {};
};

// The start of a match as the hall hands it over.
struct tagStartGame {
  int32_t nKindID = -1;
  int32_t nMatchID = -1;
  int64_t llItemSerial = -1;
  int32_t nValue = -1;
  char szHost[20] = {};
  int32_t nPort = 0;
  char szToken[128] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagCircusKind) == 136, "a match kind is 136 bytes");
static_assert(sizeof(tagGroupInfo) == 1474, "a match group is 1474 bytes");
static_assert(sizeof(tagEnterFor) == 1035, "an entry condition is 1035 bytes");
static_assert(sizeof(tagStartGame) == 172, "a match start is 172 bytes");
