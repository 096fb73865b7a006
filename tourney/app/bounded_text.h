// Copies of outside texts (the command line, the lobby's and the servers' messages) into the
// match hall's fixed fields: a text that does not fit is refused, never cut into a field. Texts
// that are only shown (tips, notices) may be cut instead, on a character boundary.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace tourney {

// Copies text (null copies as empty) into out when it fits with its terminating zero; false and
// out left as it was otherwise.
inline bool CopyWhole(char* out, size_t size, const char* text) {
  if (!out || size == 0) return false;
  const size_t length = text ? std::strlen(text) : 0;
  if (length >= size) return false;
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

template <size_t N>
bool CopyWhole(char (&out)[N], const char* text) {
  return CopyWhole(out, N, text);
}

// The number of bytes of the GBK text's longest start of at most limit bytes that ends on a
// character boundary: a lead byte (0x81 to 0xFE) goes only with the byte after it.
inline size_t GbkBoundary(const char* text, size_t limit) {
  size_t kept = 0;
  while (text && text[kept] != '\0') {
    const unsigned char c = static_cast<unsigned char>(text[kept]);
    const size_t width = c >= 0x81 && c <= 0xFE && text[kept + 1] != '\0' ? 2 : 1;
    if (kept + width > limit) break;
    kept += width;
  }
  return kept;
}

// The longest start of text (null is empty) of at most limit bytes that ends on a character
// boundary, for texts that are only shown.
inline std::string CutGbk(const char* text, size_t limit) {
  return text ? std::string(text, GbkBoundary(text, limit)) : std::string();
}

// Copies as much of text (null copies as empty) as fits into out with its terminating zero, cut
// on a character boundary; false when it had to be cut.
inline bool CopyCut(char* out, size_t size, const char* text) {
  if (!out || size == 0) return false;
  const size_t kept = GbkBoundary(text, size - 1);
  if (kept) std::memcpy(out, text, kept);
  out[kept] = '\0';
  return !text || text[kept] == '\0';
}

}  // namespace tourney
