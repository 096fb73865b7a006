/*
 * Builds eight cursors (ids 102 to 109) in memory as complete .cur files and registers them under
 * resource type "#1" with RegisterModuleResources. Each file holds one 16x16 32-bit image, a
 * triangle whose colour is derived from the cursor's index. The resource records point into the
 * static arrays g_files and g_names. LobbyCursorFile hands out g_files, which stay all zero until
 * RegisterLobbyCursors has built them.
 */
#include "parlor/app/lobby_cursors.h"

#include <cstring>
#include <string>

#include "platform/win32/kernel/processes/resource.h"

namespace {

constexpr int kSide = 16;
// A 6-byte file header plus one 16-byte directory entry, so the bitmap starts at offset 22.
constexpr unsigned kHeaderSize = 6 + 16;
constexpr unsigned kBitmapHeader = 40;
constexpr unsigned kPixels = kSide * kSide * 4;
constexpr unsigned kMask = kSide * 4;  // one bit per pixel, rows padded to 32 bits
// 22 + 40 + 1024 + 64 = 1150 bytes per file.
constexpr unsigned kFileSize = kHeaderSize + kBitmapHeader + kPixels + kMask;
// 109 - 102 + 1 = 8 cursors.
constexpr int kCursors = kLastLobbyCursor - kFirstLobbyCursor + 1;

unsigned char g_files[kCursors][kFileSize];
std::string g_names[kCursors];
qvwin::detail::ModuleResource g_resources[kCursors];

// Writes little-endian, as the .cur format stores its numbers.
void Put16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, unsigned value) {
  Put16(at, value & 0xFFFF);
  Put16(at + 2, value >> 16);
}

// An arrow-like triangle in the cursor's own colour, hot spot at the top left.
void BuildCursor(unsigned char* file, int index) {
  std::memset(file, 0, kFileSize);
  Put16(file + 2, 2);  // a cursor
  Put16(file + 4, 1);
  unsigned char* entry = file + 6;
  entry[0] = kSide;
  entry[1] = kSide;
  Put16(entry + 4, 0);  // hot spot x
  Put16(entry + 6, 0);  // hot spot y
  Put32(entry + 8, kBitmapHeader + kPixels + kMask);
  Put32(entry + 12, kHeaderSize);
  unsigned char* bitmap = file + kHeaderSize;
  Put32(bitmap, kBitmapHeader);
  Put32(bitmap + 4, kSide);
  Put32(bitmap + 8, kSide * 2);  // the colour rows and the mask rows
  Put16(bitmap + 12, 1);
  Put16(bitmap + 14, 32);
  // unsigned char wraps modulo 256: index 0 gives blue 0 and red 255; index 7 gives blue 280 - 256
  // = 24 and red 45.
  const unsigned char blue = static_cast<unsigned char>(40 * index), red = static_cast<unsigned char>(255 - 30 * index);
  unsigned char* pixels = bitmap + kBitmapHeader;
  for (int row = 0; row < kSide; ++row) {
    const int y = kSide - 1 - row;  // rows are stored bottom first
    for (int x = 0; x < kSide; ++x) {
      unsigned char* pixel = pixels + (row * kSide + x) * 4;
      // y counts visual rows from the top, so the top row colours only x = 0 and the bottom row
      // all 16 pixels.
      const bool inside = x <= y;
      pixel[0] = inside ? blue : 0;
      pixel[1] = inside ? 64 : 0;
      pixel[2] = inside ? red : 0;
      pixel[3] = inside ? 255 : 0;
    }
  }
}

}  // namespace

void RegisterLobbyCursors() {
  for (int i = 0; i < kCursors; ++i) {
    BuildCursor(g_files[i], i);
    // The "#<n>" form names the resource by number, here "#102" to "#109".
    g_names[i] = "#" + std::to_string(kFirstLobbyCursor + i);
    g_resources[i].type = "#1";
    g_resources[i].name = g_names[i];
    g_resources[i].data = g_files[i];
    g_resources[i].size = kFileSize;
  }
  qvwin::detail::RegisterModuleResources(nullptr, g_resources, kCursors);
}

const unsigned char* LobbyCursorFile(uint16_t id, unsigned* size) {
  // An id outside 102..109 returns nullptr and leaves *size untouched; for ids in range, size must
  // not be null.
  if (id < kFirstLobbyCursor || id > kLastLobbyCursor) return nullptr;
  *size = kFileSize;
  return g_files[id - kFirstLobbyCursor];
}
