// The records of the match list: sign-up states, entry conditions and a match start.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// One sign-up state of the player.
struct tagSignInfo {
  int32_t nMatchID = 0;
  int64_t llItemSerial = 0;
  uint8_t cbState = 0;
  uint8_t cbReserved = 0;
  int32_t nValue = 0;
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
static_assert(sizeof(tagEnterFor) == 1035, "an entry condition is 1035 bytes");
