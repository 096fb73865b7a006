// The Microsoft C runtime behaviour the suite relies on where glibc differs.
//
// Implemented: rand/srand (Microsoft's generator: 15-bit results, RAND_MAX 32767, state kept per
// thread and starting at 1 in every thread), both as qvwin::crt::rand/srand and under the C
// library's names, which the platform library defines for the whole process; _snprintf/_vsnprintf with
// Microsoft's rules (-1 and no terminating zero when the text does not fit, no terminating zero
// when it fits exactly), where "long" is 32-bit as on Windows ("%ld", "%lu", "%lx" take 32-bit
// values) and "%I64d"/"%I64u"/"%I64x" (64-bit), "%I32d" and "%Id" (pointer-sized) are
// understood; _stricmp/_strnicmp (ASCII letters fold, bytes compare unsigned); _mbslwr/_mbsupr
// (in place, ASCII letters only, GBK trail bytes skipped); _mbscmp (unsigned byte order);
// IsBadReadPtr/IsBadWritePtr; OutputDebugStringA.
// IsBadReadPtr/IsBadWritePtr only test for a null pointer (with a non-zero size): a dangling or
// freed pointer cannot be detected and stays undefined behaviour.
// OutputDebugStringA never fails: it appends the text to the file named by the environment
// variable QV_DEBUG_LOG, or writes it to standard error after the prefix "[debug] ".
// Not implemented: the _s variants, locale-dependent multibyte code pages (the code page is
// always 936), "%S" and other wide-text conversions in _snprintf.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdlib>

#include "platform/win32/kernel/types.h"

// Returned by the comparisons for a null argument, as Microsoft's runtime does.
#define _NLSCMPERROR 0x7FFFFFFF

namespace qvwin::crt {

constexpr int kRandMax = 0x7FFF;  // Microsoft's RAND_MAX

int rand();
void srand(unsigned start);

}  // namespace qvwin::crt

#undef RAND_MAX
#define RAND_MAX 0x7FFF

int _snprintf(char* buffer, size_t count, const char* format, ...);
int _vsnprintf(char* buffer, size_t count, const char* format, va_list arguments);
int _stricmp(const char* left, const char* right);
int _strnicmp(const char* left, const char* right, size_t count);
unsigned char* _mbslwr(unsigned char* text);
unsigned char* _mbsupr(unsigned char* text);
int _mbscmp(const unsigned char* left, const unsigned char* right);
BOOL IsBadReadPtr(const void* pointer, UINT_PTR size);
BOOL IsBadWritePtr(LPVOID pointer, UINT_PTR size);
void OutputDebugStringA(LPCSTR text);
