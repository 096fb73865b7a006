// File times: the conversions zip entries and file stamps need, and setting a file's times.
//
// Implemented: DosDateTimeToFileTime (the fields as they stand, no time zone), the local/UTC
// conversions LocalFileTimeToFileTime and FileTimeToLocalFileTime (with the host's time zone and
// its daylight-saving rule at that instant), SetFileTime on a file handle (null arguments leave
// that time unchanged).
// Not implemented: creation times (Linux keeps none: a creation time given is ignored),
// FileTimeToDosDateTime, GetFileTime.
#pragma once

#include "platform/win32/kernel/types.h"

BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
// Defined with the file handles (files.cpp).
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);
