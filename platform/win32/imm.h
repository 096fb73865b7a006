// The input method (imm32 subset).
//
// Implemented: one input context for the program: ImmGetContext (its handle for any window of
// this process), ImmReleaseContext, ImmSetOpenStatus / ImmGetOpenStatus (open: the toolkit's
// input method composes and its committed text arrives as WM_CHAR; closed: text input is off and
// characters come from the keyboard layout; a change sends WM_IME_NOTIFY with IMN_SETOPENSTATUS
// to the window the context was taken for), ImmSetCompositionWindow (CFS_POINT,
// CFS_FORCE_POSITION and CFS_RECT place the toolkit's composition window at that point of the
// window), ImmGetCompositionStringW (no composition is reported: returns 0). The context starts
// closed.
// Not implemented yet: the composition messages (WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
// WM_IME_ENDCOMPOSITION) and VK_PROCESSKEY while composing, which come with the input method's
// composition events.
#pragma once

#include "platform/win32/types.h"

struct HIMC__;
typedef HIMC__* HIMC;

#define IMN_SETOPENSTATUS 0x0008u
#define CFS_DEFAULT 0x0000u
#define CFS_RECT 0x0001u
#define CFS_POINT 0x0002u
#define CFS_FORCE_POSITION 0x0020u
#define GCS_COMPSTR 0x0008u
#define GCS_RESULTSTR 0x0800u

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes);
