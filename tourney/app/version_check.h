// The match hall runs only beside the lobby it was shipped with: "Tourney.exe" and "Parlor.exe"
// of the current folder must agree in major, minor and build, and the lobby's revision must not
// be lower than the match hall's.
#pragma once

#include <cstddef>

#include "platform/win32/kernel/types.h"

struct tagModuleVersion {
  DWORD major, minor, build, revision;
};

// Whether the match hall's version may run with the lobby's.
bool IsVersionAccepted(const tagModuleVersion& circus, const tagModuleVersion& lobby);
// The text of the refusal: the match hall's numbers first, then the lobby's (at most 259
// characters).
void FormatVersionRefusal(const tagModuleVersion& circus, const tagModuleVersion& lobby, char* out, size_t size);
// Reads both files' versions (a file without one reads 0.0.0.0); on a refusal shows the system
// box "游戏版本验证" and returns false.
bool CheckCircusVersion();
