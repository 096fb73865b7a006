// Picture files built byte by byte in memory, for tests, benchmarks and the demo: what the
// texture loaders read, made without an encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvwin::test {

// A 24-bit bottom-up BMP of 0xRRGGBB pixels (rows top first in `pixels`).
std::string MakeBmp(int width, int height, const std::vector<uint32_t>& pixels);

// An RGBA PNG of 0xAARRGGBB pixels, rows top first, its image data in stored (uncompressed)
// deflate blocks. Empty when there are fewer pixels than the size.
std::string MakePng(int width, int height, const std::vector<uint32_t>& pixels);

// The CRC-32 of zip and PNG files.
uint32_t Crc32(const std::string& data);

}  // namespace qvwin::test
