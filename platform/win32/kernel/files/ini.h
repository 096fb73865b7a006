// INI (profile) files.
//
// Implemented: GetPrivateProfileStringA, GetPrivateProfileIntA, WritePrivateProfileStringA on
// the named file (paths as paths.h translates them; a bare file name is taken from the current
// directory). Section and key names match without regard to ASCII case (GBK-aware: a trail byte
// is never folded); the first section and key of a name win. Values are trimmed of blanks and
// lose one pair of matching surrounding quotes ('"' or '\''); a line whose first non-blank
// character is ';' is a comment. A missing file, section or key gives the default, whose
// trailing blanks are dropped. Copies are cut to the buffer size less one, and the result is
// the number of characters copied. A null section lists the section names, a null key the
// key names of the section, each followed by a zero and the list by another (a list that does
// not fit is cut and ends with two zeros; the result is then size - 2). The integer form reads
// an optional sign and decimal digits, stopping at the first other character (no digits: 0);
// an empty value gives the default. Writes change only the line concerned (a null value
// deletes the key, a null key the section), create the file and section as needed, add lines
// with the file's own line ends (CR LF for a new file) and keep everything else byte for byte.
// Readers and writers of all processes using this layer take a shared or exclusive lock on
// the file, so a reader never sees half a write.
// Not implemented: the Windows folder (a bare name is not looked up there), the registry
// mapping of win.ini, caching, UTF-16 files; files above 4 MiB are refused.
#pragma once

#include "platform/win32/kernel/types.h"

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returnedString,
                               DWORD size, LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName);
