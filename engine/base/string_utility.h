// Text conversion and formatting on the engine's strings.
//
// Numbers are written and read with string streams in the classic "C" locale. Letter case is
// changed on ASCII letters only, stepping over the trail bytes of GBK characters. Code-page
// conversions use the system's converters over the string's own length (embedded zeros
// included) and fail cleanly, with an empty result or 0, on texts longer than they can take.
#pragma once

#include <vector>

#include "engine/base/base_string.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {
namespace NStringUtility {

// A non-zero flags clears the decimal base and adds its low 16 bits as std::ios_base format flags
// (std::ios::hex, std::ios::fixed, ...).
BaseString ToString(float value, unsigned short precision = 6, unsigned short width = 0, char fill = ' ',
                    int flags = 0);
// Also serves the 32-bit "long" values (LONG is int).
BaseString ToString(int value, unsigned short width = 0, char fill = ' ', int flags = 0);
BaseString ToString(DWORD value, unsigned short width = 0, char fill = ' ', int flags = 0);
// "yes"/"no" with yesNo set, else "true"/"false".
BaseString ToString(bool value, bool yesNo = false);

// One value read from the start of the text (leading white space skipped, the rest ignored);
// 0 when no number can be read.
float ToReal(const BaseString& text);
int ToInt(const BaseString& text);
DWORD ToULong(const BaseString& text);
LONG ToLong(const BaseString& text);
// True when the text starts with "true", "yes" or "1", in any letter case.
bool ToBool(const BaseString& text);
// True when the whole text reads as one real number.
bool IsNumber(const BaseString& text);
// True when prefix is not empty and begins text; lowerCase compares without regard to case.
bool StrWith(const BaseString& text, const BaseString& prefix, bool lowerCase);

void ToLower(BaseString& text);
void ToUpper(BaseString& text);
// Removes blanks, tabs and carriage returns from the chosen ends.
void Trim(BaseString& text, bool left = true, bool right = true);
// Tokens between runs of delimiter characters (no empty tokens). With maxSplits n > 0 the result
// has at most n + 1 elements, the last holding the unsplit rest.
std::vector<BaseString> Split(const BaseString& text, const BaseString& delimiters, DWORD maxSplits = 0);

// Between a code page (CP_ACP, CP_UTF8, ...) and UTF-16. The forms returning the string give an
// empty one on failure; the forms with an output empty it first and return the number of
// characters converted, 0 on failure.
BaseStringW StringToWString(const BaseString& text, DWORD codePage);
int StringToWString(const BaseString& text, BaseStringW& out, DWORD codePage);
BaseString WStringToString(const BaseStringW& text, DWORD codePage);
int WStringToString(const BaseStringW& text, BaseString& out, DWORD codePage);
// Between the ANSI code page and UTF-8 through UTF-16: the length of the result in bytes, or 0
// when the first step fails (out is then left unchanged).
int AcpStringToUtf8String(const BaseString& text, BaseString& out);
int Utf8StringToAcpString(const BaseString& text, BaseString& out);

}  // namespace NStringUtility
}  // namespace NEngine
