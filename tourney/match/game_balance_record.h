// One game's result as the game client reports it to the stage: the game number, a free line,
// the base score and multiplier, the fan list, each player's score and the winners. The game
// client's library and the match hall build this record from the same header, so the lists use
// one array type on both sides.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/base_string.h"

struct tagBalanceFan {
  const char* pszName;
  int32_t nCount;
};

struct tagBalanceScore {
  const char* pszName;
  int32_t nScore;
};

struct tagGameBalance {
  int64_t lGameNumber = 0;
  BaseString strText;
  int32_t nBaseScore = 0;
  int32_t nMultiple = 0;
  // Non-zero: the fan list is printed (an empty one as a drawn game).
  uint32_t dwFanList = 0;
  uint32_t dwReserved[2] = {0, 0};
  std::vector<tagBalanceFan> FanList;
  std::vector<tagBalanceScore> ScoreList;
  std::vector<const char*> WinnerList;
};
