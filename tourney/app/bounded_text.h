// Copies of outside texts (the command line, the lobby's and the servers' messages) into the
// match hall's fixed fields: a text that does not fit is refused, never cut into a field.
#pragma once

#include <cstddef>
#include <cstring>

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

}  // namespace tourney
