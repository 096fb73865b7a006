// Code pages: conversion between the ANSI code page (936, GBK), UTF-8 and UTF-16.
//
// Implemented: MultiByteToWideChar and WideCharToMultiByte for CP_ACP, CP_OEMCP, CP_THREAD_ACP
// and 936 (all GBK as Windows' code page 936: 0x80 is U+20AC, 0xFF is U+F8F5, the user-defined
// areas map to the private-use area) and CP_UTF8, with Windows' rules: an explicit length (no
// terminating zero needed) or -1 for "through the terminating zero, which is counted"; an output
// size of 0 asks for the needed count; a too small output gives 0 and
// ERROR_INSUFFICIENT_BUFFER (the output holds what fitted); bad parameters give 0 and
// ERROR_INVALID_PARAMETER, as does an output that shares memory with the input (the same buffer
// or overlapping parts of one). GetACP/GetOEMCP (936), IsDBCSLeadByte, IsDBCSLeadByteEx.
// Invalid input: with MB_ERR_INVALID_CHARS (or WC_ERR_INVALID_CHARS for UTF-8 output) the call
// fails with ERROR_NO_UNICODE_TRANSLATION. Without it, invalid GBK becomes '?' (U+003F): a
// lead byte with a byte in the trail range that names no character gives one '?' for the pair,
// a lead byte followed by a byte outside the trail range (or by nothing) gives '?' and the next
// byte is read on its own, so an ASCII byte after a stray lead byte survives. Invalid UTF-8
// becomes U+FFFD for each maximal invalid part; unpaired surrogates written as UTF-8 become
// U+FFFD. Wide characters GBK cannot show become the default character ('?' or the caller's
// lpDefaultChar), a surrogate pair as one, and set *lpUsedDefaultChar.
// The GBK tables are built once on first use from the host's iconv ("CP936"); conversions then
// read the tables only.
// Not implemented: other code pages (0 and ERROR_INVALID_PARAMETER), best-fit mappings (every
// flag is accepted; only exact mappings are made, as with WC_NO_BEST_FIT_CHARS), MB_COMPOSITE,
// MB_USEGLYPHCHARS, GB18030 four-byte sequences.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/kernel/types.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_MACCP 2u
#define CP_THREAD_ACP 3u
#define CP_UTF8 65001u

#define MB_PRECOMPOSED 0x00000001u
#define MB_COMPOSITE 0x00000002u
#define MB_USEGLYPHCHARS 0x00000004u
#define MB_ERR_INVALID_CHARS 0x00000008u

#define WC_COMPOSITECHECK 0x00000200u
#define WC_DISCARDNS 0x00000010u
#define WC_SEPCHARS 0x00000020u
#define WC_DEFAULTCHAR 0x00000040u
#define WC_ERR_INVALID_CHARS 0x00000080u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                        int wideCount);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                        int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar);
UINT GetACP();
UINT GetOEMCP();
BOOL IsDBCSLeadByte(BYTE testChar);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

namespace qvwin::detail {

// GBK (code page 936) to UTF-8; nothing when the text is not valid GBK.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK; nothing when the text is not valid UTF-8 or holds a character GBK lacks.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
// UTF-8 to GBK for names shown to the user (file names, clipboard text): each invalid byte or
// character GBK lacks becomes '?'.
std::string Utf8ToGbkLossy(std::string_view utf8);
// GBK to UTF-8 the same way: invalid sequences become '?' as in MultiByteToWideChar.
std::string GbkToUtf8Lossy(std::string_view gbk);

}  // namespace qvwin::detail
