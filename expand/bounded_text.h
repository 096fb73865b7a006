// Copies of outside texts (item names from the item file, texts from the server) into the
// windows' fixed buffers.
#pragma once

#include <cstddef>

// Copies text into out (size bytes, always terminated), cut before the first GBK character that
// does not fit whole; false when it had to be cut. A null text copies as empty.
bool CopyGbkBounded(char* out, size_t size, const char* text);

template <size_t N>
bool CopyGbkBounded(char (&out)[N], const char* text) {
  return CopyGbkBounded(out, N, text);
}
