// The records the lobby and the sign-up component hand each other through IItemDepict: the
// player's sign-up record, the start block of a match and the answer to one entry condition.
// Byte-packed; texts are zero-terminated GBK, cut to their field.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// One sign-up of the player; the match id is the key.
struct tagSignInfo {
  int32_t nMatchID = 0;
  int64_t llItemSerial = 0;
  uint8_t cbState = 0;  // the row state last set for it: 6 signed up, 7 running, 4 entered
  uint8_t cbReserved = 0;
  int32_t nValue = 0;  // 3 the match runs, 2 the player was let in; its low byte is the sign flag
};

// The start of one match, as the component or the hall's "startGame" gives it.
struct tagStartInfo {
  uint16_t wGamePort = 0;
  uint16_t wKindID = 0;
  int32_t nMatchID = 0;
  int64_t llItemSerial = 0;
  uint16_t wStartValue = 0;
  char szGameHost[260] = {};
  char szLoginToken[33] = {};
};

// One entry condition as IItemDepict::CheckEnterFor answers it: whether it is an alternative
// option (1) or a condition that must hold (0), the condition id (left to the caller) and its
// text with the required amount filled in.
struct tagEnterOption {
  uint8_t cbOptional = 0;
  uint16_t wConditionID = 0;
  char szText[512] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagSignInfo) == 18, "a sign-up record is 18 bytes");
static_assert(sizeof(tagStartInfo) == 311, "a start block is 311 bytes");
static_assert(sizeof(tagEnterOption) == 515, "an entry option is 515 bytes");
