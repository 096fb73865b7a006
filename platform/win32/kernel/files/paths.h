// Windows paths on the host file system.
//
// Implemented: Windows-style paths in the ANSI code page (GBK) turned into host paths (UTF-8):
// '\\' and '/' both separate and runs of them collapse; "." and ".." are taken lexically, as
// Windows does; a drive prefix names the host root for every letter ("Z:\\opt" and "C:\\opt"
// are both "/opt"), and "X:name" without a separator is taken relative to the current
// directory; other relative paths start at the current directory. When the exact name does
// not exist, each component is matched against its directory without regard to ASCII letter
// case (the match is made on the UTF-8 names, so a GBK trail byte, which may look like an
// ASCII letter or a backslash, is never folded or taken as a separator); an exact match wins,
// several case variants resolve to the first in byte order, and components that do not exist
// keep the case they were given. A path (as given, or made full) of MAX_PATH characters or
// more fails with ERROR_FILENAME_EXCED_RANGE. The reverse direction gives the Windows form of
// a host path ("Z:\\opt\\qv\\Demo.exe", GBK).
// Helpers for code that hands paths to dependencies: HostPath, qv_fopen, qv_mkdir.
// Not implemented: UNC names ("\\\\server\\share" collapses to "/server/share"), per-drive
// current directories, device names (CON, NUL...), short 8.3 names, the trimming of trailing
// dots and spaces from components, and names that have no GBK form (they cannot be named).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvwin {

// The host path for a Windows path, resolved case-insensitively; empty on failure (last error
// set). The path need not exist: missing components keep the case given.
std::string HostPath(const char* windowsPath);

}  // namespace qvwin

// fopen and _mkdir on a Windows path. qv_mkdir returns 0 or -1 with errno set, as _mkdir does;
// both also set the last error on failure.
FILE* qv_fopen(const char* windowsPath, const char* mode);
int qv_mkdir(const char* windowsPath);

namespace qvwin::detail {

struct TranslatedPath {
  std::string host;           // host path, as far as the disk allows in its own case
  std::string parent;         // host path of the containing folder ("/" at the top)
  std::string leaf;           // the last component as given (UTF-8); empty for the root
  bool exists = false;        // the whole path names an entry on disk
  bool parentExists = false;  // every component but the last was found
};

// Translates a Windows path. With wildcardLeaf, '*' and '?' are allowed in the last component
// (which is then not looked up). False with the last error set on failure.
bool TranslatePath(const char* windowsPath, TranslatedPath* out, bool wildcardLeaf = false);

// The full Windows form of a path, built lexically without looking at the disk (GBK).
bool FullWindowsPath(const char* windowsPath, std::string* out);

// The Windows form of a host path (relative host paths start at the current directory).
bool WindowsPathOf(const std::string& hostPath, std::string* out);

// The Windows error for a failed host call; ENOENT becomes ERROR_FILE_NOT_FOUND when the
// folder exists and ERROR_PATH_NOT_FOUND when it does not.
DWORD ErrorFromErrno(int error, const TranslatedPath* path = nullptr);

// GBK lead byte: the next byte is a trail byte, whatever its value.
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Equal without regard to ASCII letter case, byte by byte; only for UTF-8 text, where no byte
// of a multi-byte character is ASCII.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

}  // namespace qvwin::detail
