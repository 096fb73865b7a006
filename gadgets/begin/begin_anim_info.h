// One player of the match-start animation, as a game plug-in gives it.
#pragma once

#include "engine/base/base_string.h"
#include "platform/win32/kernel/types.h"

struct BeginAnimInfo {
  BaseString name;
  // Shown as the level badge (1 to 80; below 1 no badge).
  int level = 0;
  int score = 0;
  DWORD rank = 0;
  // A face spec: "u" and a user id, or "i" and a local face number.
  BaseString face;
};
