// The user's temporary folder.
//
// Implemented: GetTempPathA: TMPDIR when it names a folder, else "/tmp", in Windows form with a
// trailing backslash; the length without the zero, or the size needed when the buffer is short.
// Not implemented: GetTempPathW, GetTempFileNameA.
#pragma once

#include "platform/win32/kernel/types.h"

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
