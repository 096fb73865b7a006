// The player's level figures: how far into the current level and how wide the level is.
#pragma once

#include <cstdint>

// 0 for n = 0; else the smallest integer not below (n to the power 1.9 in single precision) x 100,
// rounded to single precision and truncated.
int32_t LevelThreshold(int32_t level);
// span = threshold(level + 1) - threshold(level); into = integer part of (total - threshold(level)).
void ComputeLevelFigures(int32_t level, double totalExperience, int32_t* into, int32_t* span);
