// The match description the game server sent last, as the match hall hands it to a game client
// (ICircusStage::GetMatchInfo).
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"

struct tagMatchBewrite {
  BaseString strPhase;   // "预赛", "复赛", "决赛" or another phase name
  BaseString strSystem;  // the competition system
  BaseString strRound;   // the round label, "第 %d/%d 轮,第 %d/%d 局"
  int32_t nNumber;
  int32_t nGroupUsers;  // players in the group
  BaseString strNote;
};
