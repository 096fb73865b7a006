#include "arbor/key_normalise.h"

#include <cstring>

#include "arbor/arbor.h"

namespace arbor::detail {

namespace {

// `sign` followed by `digits` padded with '0' on the left to `width`.
bool Pad(char sign, const char* digits, size_t width, char* out) {
  size_t length = std::strlen(digits);
  size_t zeros = length < width ? width - length : 0;
  if (1 + zeros + length > HT_MAX_KEY_LEN) return false;
  out[0] = sign;
  std::memset(out + 1, '0', zeros);
  std::memcpy(out + 1 + zeros, digits, length + 1);
  return true;
}

bool PadSigned(const char* text, size_t width, char* out) {
  if (text[0] == '+' || text[0] == '-') return Pad(text[0], text + 1, width, out);
  return Pad('+', text, width, out);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads a signed 64-bit decimal number as the C runtime does: leading blanks, an optional sign,
// digits up to the first other character; no digits read as 0. Out-of-range values saturate.
bool Decimal(const char* text, char* out) {
  while (IsBlank(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    uint64_t digit = static_cast<uint64_t>(*text - '0');
    magnitude = (magnitude > (limit - digit) / 10) ? limit : magnitude * 10 + digit;
  }
  char digits[24];
  int at = static_cast<int>(sizeof digits) - 1;
  digits[at] = '\0';
  uint64_t rest = magnitude;
  do {
    digits[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  return Pad(negative && magnitude != 0 ? '-' : '+', digits + at, 20, out);
}

}  // namespace

bool IsKnownKeyType(int32_t type) { return (type >= HT_KEY_INT8 && type <= HT_KEY_INT64) || type == HT_KEY_DECIMAL || type == HT_KEY_TEXT; }

bool IsNumericKeyType(int32_t type) { return (type >= 1 && type <= 8) || type == HT_KEY_DECIMAL; }

size_t BoundedLength(const char* text, size_t limit) { return strnlen(text, limit + 1); }

bool NormaliseKey(const char* text, int32_t type, char* out) {
  // Texts longer than any stored form are refused before they are read whole.
  if (BoundedLength(text, HT_MAX_KEY_LEN) > HT_MAX_KEY_LEN) return false;
  switch (type) {
    case HT_KEY_INT8: return PadSigned(text, 3, out);
    case HT_KEY_UINT8: return Pad('+', text, 3, out);
    case HT_KEY_INT16: return PadSigned(text, 5, out);
    case HT_KEY_UINT16: return Pad('+', text, 5, out);
    case HT_KEY_INT32: return PadSigned(text, 10, out);
    case HT_KEY_UINT32: return Pad('+', text, 10, out);
    case HT_KEY_INT64: return PadSigned(text, 20, out);
    case HT_KEY_DECIMAL: return Decimal(text, out);
    case HT_KEY_TEXT: {
      size_t length = std::strlen(text);
      std::memcpy(out, text, length + 1);
      return true;
    }
    default: return false;
  }
}

}  // namespace arbor::detail
