// Copies of outside texts (config values, server replies, XML) into the lobby's fixed fields.
#pragma once

#include <cstddef>
#include <cstring>

namespace parlor {

// Copies text into out (size bytes, always terminated); false when it had to be cut. A null
// text copies as empty.
inline bool CopyBounded(char* out, size_t size, const char* text) {
  if (!out || size == 0) return false;
  const size_t length = text ? std::strlen(text) : 0;
  const size_t kept = length < size ? length : size - 1;
  if (kept) std::memcpy(out, text, kept);
  out[kept] = '\0';
  return kept == length;
}

template <size_t N>
bool CopyBounded(char (&out)[N], const char* text) {
  return CopyBounded(out, N, text);
}

// The longest start of the GBK text (length bytes) of at most limit bytes that ends on a
// character boundary: a lead byte (0x81 to 0xFE) goes only with the byte after it.
inline size_t CharacterBoundary(const char* text, size_t length, size_t limit) {
  size_t kept = 0;
  while (kept < length) {
    const unsigned char c = static_cast<unsigned char>(text[kept]);
    const size_t width = c >= 0x81 && c <= 0xFE && kept + 1 < length ? 2 : 1;
    if (kept + width > limit) break;
    kept += width;
  }
  return kept;
}

}  // namespace parlor
