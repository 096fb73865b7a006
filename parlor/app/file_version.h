// File versions and the program folder.
#pragma once

#include "engine/base/base_string.h"
#include "platform/win32/kernel/types.h"

// The file version of `path` read from the file on disk: major, minor, build, revision. False
// when the file has no version information or memory runs out (out is then left as it was).
bool GetFileVersion(const char* path, DWORD out[4]);
// The folder of the lobby program, with a trailing backslash.
BaseString ProgramFolderOfLobby();
