/*
 * Walks the text one character at a time, counting a lead byte with its follower as two, and stops
 * before any character that would pass limit.
 */
#include "tourney/views/gbk_text.h"

#include <cstring>

std::string CutGbk(const char* text, size_t limit) {
  if (!text) return std::string();
  const size_t length = std::strlen(text);
  size_t kept = 0;
  while (kept < length) {
    const unsigned char c = static_cast<unsigned char>(text[kept]);
    // A lead byte that is the text's last byte counts as a single byte.
    const size_t width = c >= 0x81 && c <= 0xFE && kept + 1 < length ? 2 : 1;
    if (kept + width > limit) break;
    kept += width;
  }
  return std::string(text, kept);
}
