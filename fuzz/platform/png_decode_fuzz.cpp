// A PNG file's bytes, decoded by the platform's PNG decoder. The chunks' CRCs are made good
// first, so that changed bytes reach the header, palette and inflate code instead of stopping
// at the first CRC; the decoder must then refuse or give exactly width x height texels within
// its limits.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "platform/backend/png_decode.h"

namespace {

uint32_t BigEndian(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

void MendCrcs(std::vector<uint8_t>& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint64_t length = BigEndian(png.data() + at);
    if (length > png.size() - at - 12) return;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4)));
    uint8_t* stored = png.data() + at + 8 + length;
    for (int i = 0; i < 4; ++i) stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  std::vector<uint8_t> png(data, data + size);
  MendCrcs(png);
  qvwin::backend::Image image;
  if (qvwin::backend::DecodePng(png.data(), png.size(), &image)) {
    if (image.width <= 0 || image.height <= 0) std::abort();
    if (static_cast<uint32_t>(image.width) > qvwin::backend::kMaxPngSide ||
        static_cast<uint32_t>(image.height) > qvwin::backend::kMaxPngSide)
      std::abort();
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) std::abort();
  } else if (!image.pixels.empty()) {
    std::abort();
  }
  return 0;
}
