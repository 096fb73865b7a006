// The pictures the frame benchmarks draw from: a 256 x 256 atlas of 16 x 16 cells as an
// uncompressed 24-bit BMP in memory.
#pragma once

#include <cstdint>
#include <string>

namespace qvbench {

inline std::string AtlasBmp() {
  const int size = 256;
  std::string out = "BM";
  auto put = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(54 + size * size * 3, 4), put(0, 4), put(54, 4), put(40, 4), put(size, 4), put(size, 4), put(1, 2), put(24, 2);
  put(0, 4), put(size * size * 3, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      out.push_back(static_cast<char>(x));
      out.push_back(static_cast<char>(y));
      out.push_back(static_cast<char>((x / 16 + y / 16) * 8));
    }
  return out;
}

}  // namespace qvbench
