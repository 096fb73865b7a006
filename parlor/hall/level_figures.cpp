/*
 * Turns a level into its experience threshold; ComputeLevelFigures takes two neighbouring
 * thresholds to get the level's width and the progress into it.
 */
#include "parlor/hall/level_figures.h"

#include <cmath>

int32_t LevelThreshold(int32_t level) {
  if (level == 0) return 0;
  const float power = std::pow(static_cast<float>(level), 1.9f);
  // Level 2: 2^1.9 is about 3.732, times 100 is 373.2, and the ceiling gives 374.
  const float hundredfold = static_cast<float>(std::ceil(power * 100.0f));
  return static_cast<int32_t>(hundredfold);
}

void ComputeLevelFigures(int32_t level, double totalExperience, int32_t* into, int32_t* span) {
  const int32_t base = LevelThreshold(level);
  *span = LevelThreshold(level + 1) - base;
  *into = static_cast<int32_t>(totalExperience - base);
}
