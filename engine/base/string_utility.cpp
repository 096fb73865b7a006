/*
 * Numbers are turned into text through an ostringstream and read back through an istringstream,
 * both set to the classic locale, so the decimal point is always '.'. Case changes go through the
 * multibyte CRT routines in place, and Trim and Split work on the string's own search functions.
 * Each code-page conversion asks the system converter twice: once with no buffer to learn the
 * size, then again to fill a buffer of exactly that size. The ACP and UTF-8 functions chain two of
 * these conversions through a UTF-16 string.
 */
#include "engine/base/string_utility.h"

#include <climits>
#include <ios>
#include <locale>
#include <new>
#include <sstream>
#include <string>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/crt.h"

namespace NEngine {
namespace NStringUtility {

namespace {

// Width applies only to the next insertion. With flags = std::ios::hex, 255 at width 4 with fill
// '0' becomes "00ff": dec is cleared and hex is set alone.
void ApplyFormat(std::ostringstream& stream, unsigned short width, char fill, int flags) {
  stream.imbue(std::locale::classic());
  stream.width(width);
  stream.fill(fill);
  if (flags != 0) {
    stream.unsetf(std::ios_base::dec);
    stream.setf(static_cast<std::ios_base::fmtflags>(flags & 0xFFFF));
  }
}

BaseString FromStream(const std::ostringstream& stream) {
  std::string text = stream.str();
  return BaseString(text.data(), text.size());
}

template <class T>
T ReadValue(const BaseString& text) {
  std::istringstream stream(std::string(text.c_str(), text.length()));
  stream.imbue(std::locale::classic());
  // With a text that holds no number, the failed extraction leaves 0. With "  42abc", the spaces
  // are skipped and 42 is returned.
  T value = 0;
  stream >> value;
  return value;
}

// The characters Trim removes, built on first use and released when the library unloads.
const BaseString& TrimSet() {
  static const BaseString set(" \t\r");
  return set;
}

}  // namespace

BaseString ToString(float value, unsigned short precision, unsigned short width, char fill, int flags) {
  std::ostringstream stream;
  stream.precision(precision);
  ApplyFormat(stream, width, fill, flags);
  stream << value;
  return FromStream(stream);
}

BaseString ToString(int value, unsigned short width, char fill, int flags) {
  std::ostringstream stream;
  ApplyFormat(stream, width, fill, flags);
  stream << value;
  return FromStream(stream);
}

BaseString ToString(DWORD value, unsigned short width, char fill, int flags) {
  std::ostringstream stream;
  ApplyFormat(stream, width, fill, flags);
  stream << value;
  return FromStream(stream);
}

BaseString ToString(bool value, bool yesNo) {
  if (yesNo) return value ? "yes" : "no";
  return value ? "true" : "false";
}

float ToReal(const BaseString& text) { return ReadValue<float>(text); }

int ToInt(const BaseString& text) { return ReadValue<int>(text); }

DWORD ToULong(const BaseString& text) { return ReadValue<DWORD>(text); }

LONG ToLong(const BaseString& text) { return ReadValue<LONG>(text); }

bool ToBool(const BaseString& text) {
  // Lowering the copy first lets StrWith compare exactly: "Yes please" becomes "yes please" and is
  // true, and "10" starts with "1" and is true.
  BaseString lower = text;
  ToLower(lower);
  return StrWith(lower, "true", false) || StrWith(lower, "yes", false) || StrWith(lower, "1", false);
}

bool IsNumber(const BaseString& text) {
  std::istringstream stream(std::string(text.c_str(), text.length()));
  stream.imbue(std::locale::classic());
  float value = 0;
  stream >> value;
  // eof is required so that trailing characters fail. "3.5" is true, while "3.5x" and "3.5 " stop
  // before the end and are false, as is an empty text.
  return !stream.fail() && stream.eof();
}

bool StrWith(const BaseString& text, const BaseString& prefix, bool lowerCase) {
  if (prefix.empty() || prefix.length() > text.length()) return false;
  BaseString start = text.substr(0, prefix.length());
  BaseString wanted = prefix;
  if (lowerCase) {
    ToLower(start);
    ToLower(wanted);
  }
  return start == wanted;
}

void ToLower(BaseString& text) {
  if (text.empty()) return;
  // _mbslwr stops at the first zero byte, so letters after an embedded zero keep their case.
  _mbslwr(reinterpret_cast<unsigned char*>(text.mutable_data()));
}

void ToUpper(BaseString& text) {
  if (text.empty()) return;
  _mbsupr(reinterpret_cast<unsigned char*>(text.mutable_data()));
}

void Trim(BaseString& text, bool left, bool right) {
  const BaseString& set = TrimSet();
  if (right) {
    // The right end is cut first. "  a b \r" becomes "  a b", then "a b". A text made only of
    // blanks gives npos and ends empty.
    size_t last = text.find_last_not_of(set);
    text = last == BaseString::npos ? BaseString() : text.substr(0, last + 1);
  }
  if (left) {
    size_t first = text.find_first_not_of(set);
    text = first == BaseString::npos ? BaseString() : text.substr(first);
  }
}

std::vector<BaseString> Split(const BaseString& text, const BaseString& delimiters, DWORD maxSplits) {
  std::vector<BaseString> tokens;
  // The reservation is only a hint: never more than the text could yield.
  size_t places = maxSplits == 0 ? 10 : static_cast<size_t>(maxSplits) + 1;
  // With maxSplits 100 and the text "a,b", at most 4 slots are reserved.
  if (places > text.length() + 1) places = text.length() + 1;
  tokens.reserve(places);
  const size_t npos = BaseString::npos;
  size_t start = 0;
  DWORD splits = 0;
  size_t pos;
  do {
    pos = text.find_first_of(delimiters, start);
    // This is also the path for trailing delimiters. In "a," start becomes npos, the search from
    // npos answers npos, and pos == start skips the empty tail before the break below.
    if (pos == start) {
      // A delimiter where a token would begin: no token.
    } else if (pos == npos || (maxSplits != 0 && splits == maxSplits)) {
      tokens.push_back(text.substr(start));
      break;
    } else {
      tokens.push_back(text.substr(start, pos - start));
    }
    if (pos == npos) break;
    start = text.find_first_not_of(delimiters, pos + 1);
    ++splits;
  } while (true);
  return tokens;
}

int StringToWString(const BaseString& text, BaseStringW& out, DWORD codePage) {
  out.clear();
  if (text.empty() || text.length() > static_cast<size_t>(INT_MAX)) return 0;
  const int length = static_cast<int>(text.length());
  // The explicit length means no terminator is counted and embedded zeros are converted too.
  int needed = MultiByteToWideChar(codePage, 0, text.c_str(), length, nullptr, 0);
  if (needed <= 0) return 0;
  try {
    BaseStringW wide;
    wide.resize(static_cast<size_t>(needed));
    int converted = MultiByteToWideChar(codePage, 0, text.c_str(), length, wide.mutable_data(), needed);
    if (converted <= 0) return 0;
    wide.resize(static_cast<size_t>(converted));
    // out is assigned only here, so every failure, including a std::bad_alloc from resize, leaves
    // it cleared.
    out = wide;
    return converted;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

BaseStringW StringToWString(const BaseString& text, DWORD codePage) {
  BaseStringW out;
  StringToWString(text, out, codePage);
  return out;
}

int WStringToString(const BaseStringW& text, BaseString& out, DWORD codePage) {
  out.clear();
  if (text.empty() || text.length() > static_cast<size_t>(INT_MAX)) return 0;
  const int length = static_cast<int>(text.length());
  int needed = WideCharToMultiByte(codePage, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return 0;
  try {
    BaseString narrow;
    narrow.resize(static_cast<size_t>(needed));
    int converted =
        WideCharToMultiByte(codePage, 0, text.c_str(), length, narrow.mutable_data(), needed, nullptr, nullptr);
    if (converted <= 0) return 0;
    narrow.resize(static_cast<size_t>(converted));
    out = narrow;
    return converted;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

BaseString WStringToString(const BaseStringW& text, DWORD codePage) {
  BaseString out;
  WStringToString(text, out, codePage);
  return out;
}

int AcpStringToUtf8String(const BaseString& text, BaseString& out) {
  BaseStringW wide;
  if (StringToWString(text, wide, CP_ACP) == 0) return 0;
  // The second step's result goes unchecked. WStringToString clears out first, so its failure
  // still yields a length of 0.
  WStringToString(wide, out, CP_UTF8);
  return static_cast<int>(out.length());
}

int Utf8StringToAcpString(const BaseString& text, BaseString& out) {
  BaseStringW wide;
  if (StringToWString(text, wide, CP_UTF8) == 0) return 0;
  WStringToString(wide, out, CP_ACP);
  return static_cast<int>(out.length());
}

}  // namespace NStringUtility
}  // namespace NEngine
