// Global memory handles, as the clipboard hands text around in them.
//
// Implemented: GlobalAlloc (GMEM_FIXED, where the handle is the memory's address as on Windows,
// and GMEM_MOVEABLE, where it is a separate handle; GMEM_ZEROINIT; GMEM_DDESHARE and the other
// sharing flags are accepted), GlobalLock/GlobalUnlock with a lock count, GlobalSize (the size
// asked for), GlobalFree. Unknown handles fail with ERROR_INVALID_HANDLE and are never
// dereferenced. The memory never moves.
// Not implemented: GlobalReAlloc, GlobalHandle, GlobalFlags, discardable memory, the Local*
// family.
#pragma once

#include "platform/win32/kernel/types.h"

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158u
#endif

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_NODISCARD 0x0020u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DISCARDABLE 0x0100u
#define GMEM_NOT_BANKED 0x1000u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GMEM_NOTIFY 0x4000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
