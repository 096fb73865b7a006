// Truncation of a float toward zero into 32 bits, for sizes and places on their way to RECTs and
// whole pixels: NaN gives 0 and values beyond either end take that end, so an absurd size is
// never undefined behaviour.
#pragma once

#include <cstdint>

namespace NEngine {

inline int32_t Truncate(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace NEngine
