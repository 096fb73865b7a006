/*
 * Copies a GBK text into a fixed buffer one whole character at a time, so a cut never splits a
 * two-byte character.
 */
#include "expand/bounded_text.h"

#include <cstring>

bool CopyGbkBounded(char* out, size_t size, const char* text) {
  if (!out || size == 0) return false;
  const size_t length = text ? std::strlen(text) : 0;
  size_t kept = 0;
  while (kept < length) {
    // A lead byte above 0x80 starts a two-byte character.
    const size_t width = static_cast<unsigned char>(text[kept]) > 0x80 && kept + 1 < length ? 2 : 1;
    // With size 4, a second two-byte character would need bytes 3 and 4 and is cut.
    if (kept + width > size - 1) break;
    kept += width;
  }
  if (kept) std::memcpy(out, text, kept);
  out[kept] = '\0';
  return kept == length;
}
