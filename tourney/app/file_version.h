// The file version of a module on disk, as the version check reads it.
#pragma once

#include "platform/win32/kernel/types.h"

// Major, minor, build and revision of the file's version block. False, with the outputs left as
// they were (callers start them at 0), when the file has none or memory runs out.
bool GetFileVersion(const char* file, DWORD* major, DWORD* minor, DWORD* build, DWORD* revision);
