/*
 * Builds BMP and PNG files in memory from 0xAARRGGBB pixels. BMP writes a fixed 54-byte header and
 * then padded BGR rows, bottom row first. PNG builds RGBA rows, wraps them in a zlib stream of
 * stored deflate blocks closed by an Adler-32, and frames each chunk with its length and a CRC-32
 * from Crc32. Both return an empty string for a non-positive size or too few pixels.
 */
#include "platform/test/picture_files.h"

#include <algorithm>

namespace qvwin::test {
namespace {

// Writes the least significant byte first, for `bytes` bytes: 54 with 4 bytes gives 36 00 00 00.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutBe(std::string& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // A bitwise reflected CRC-32. Since 0u - (crc & 1) is all ones only when the low bit is set,
    // the polynomial is XORed in just then.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string MakeBmp(int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return std::string();
  // Each row of 3-byte pixels is padded to a multiple of 4: width 5 gives 15 bytes, rounded up to
  // 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  std::string out = "BM";
  PutLe(out, 54 + rowBytes * height, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, width, 4);
  PutLe(out, height, 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, rowBytes * height, 4);
  // 2835 pixels per metre, about 72 dpi, horizontally and vertically.
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // Rows go out bottom first, as a positive height declares a bottom-up picture.
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row.push_back(static_cast<char>(p & 0xFF));
      row.push_back(static_cast<char>((p >> 8) & 0xFF));
      row.push_back(static_cast<char>((p >> 16) & 0xFF));
    }
    row.resize(static_cast<size_t>(rowBytes), '\0');
    out += row;
  }
  return out;
}

std::string MakePng(int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return std::string();
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');  // no row filter
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 24) & 0xFF));
    }
  }
  // zlib header for deflate with a 32K window. 0x7801 is a multiple of 31, as the header check
  // requires.
  std::string zlib = "\x78\x01";
  size_t at = 0;
  do {
    // Stored blocks hold at most 65535 bytes: 70000 raw bytes give blocks of 65535 and 4465, and
    // only the last has its final flag set.
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    zlib.push_back(at + n == raw.size() ? 1 : 0);
    PutLe(zlib, static_cast<uint32_t>(n), 2);
    // Each stored length is followed by its one's complement, both little-endian.
    PutLe(zlib, static_cast<uint32_t>(~n & 0xFFFF), 2);
    zlib.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  // Adler-32 of the uncompressed bytes, written big-endian at the end of the zlib stream.
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  PutBe(zlib, (b << 16) | a);

  auto chunk = [](const std::string& type, const std::string& body) {
    std::string out;
    PutBe(out, static_cast<uint32_t>(body.size()));
    out += type + body;
    PutBe(out, Crc32(type + body));
    return out;
  };
  std::string header;
  PutBe(header, static_cast<uint32_t>(width));
  PutBe(header, static_cast<uint32_t>(height));
  // Bit depth 8, colour type 6 (RGBA), default compression and filter, no interlace.
  header += std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

}  // namespace qvwin::test
