// The input method (imm32 subset).
//
// Implemented: one input context for the program, shared by its windows as Windows' default
// context is: ImmGetContext (its handle for any window of this process), ImmReleaseContext,
// ImmSetOpenStatus / ImmGetOpenStatus (a change sends WM_IME_NOTIFY with IMN_SETOPENSTATUS to the
// window the context was taken for; the context starts closed):
// - Open: the toolkit's input method composes. Its composition reaches the window it types into
//   as Windows reports it: WM_IME_STARTCOMPOSITION, then WM_IME_COMPOSITION with
//   GCS_COMPSTR | GCS_CURSORPOS for every change (wParam: the last character), then on commit
//   WM_IME_COMPOSITION with GCS_RESULTSTR and WM_IME_ENDCOMPOSITION; a cancelled composition
//   (and one running when the context closes or the typing moves to another window) gets
//   WM_IME_ENDCOMPOSITION alone. DefWindowProc of the result composition sends WM_IME_CHAR per
//   character (UTF-16 units from DefWindowProcW; GBK characters, a double-byte one as
//   lead << 8 | trail, from DefWindowProcA), and DefWindowProc of WM_IME_CHAR queues WM_CHAR (an
//   A procedure's double-byte character as two, lead byte first) behind the waiting input.
//   While a composition runs, key presses arrive as WM_KEYDOWN with VK_PROCESSKEY and make no
//   characters; releases keep their own codes. Text committed with no composition running
//   arrives as WM_CHAR as with a closed context.
// - Closed: the toolkit's text input is off and characters come from the keyboard layout
//   (WM_CHAR for plain typing); composition events are ignored.
// - ImmGetCompositionStringW / A: GCS_COMPSTR and GCS_RESULTSTR as of the composition message
//   retrieved last (so during that message, what it announces), in UTF-16 or GBK; the result
//   is the size in bytes without a terminator (a zero-sized buffer asks for it; a shorter
//   buffer gets the whole characters that fit); GCS_CURSORPOS gives the cursor in UTF-16 units
//   or GBK bytes. Other indexes: IMM_ERROR_NODATA.
// - ImmSetCompositionWindow (CFS_POINT, CFS_FORCE_POSITION and CFS_RECT place the toolkit's
//   composition window at that point of the window), ImmSetCandidateWindow (CFS_CANDIDATEPOS:
//   the candidates' top-left corner; CFS_EXCLUDE: the area they appear below).
// Not implemented: per-window contexts (ImmCreateContext, ImmAssociateContext), reading strings
// and attributes (GCS_COMPREADSTR, GCS_COMPATTR, GCS_COMPCLAUSE, GCS_DELTASTART), candidate
// lists, conversion modes, WM_IME_SETCONTEXT and the other IMN_* notifications. The key that
// starts a composition keeps its own code, since the toolkit reports it before the input
// method says it began composing.
#pragma once

#include "platform/win32/kernel/types.h"

struct HIMC__;
typedef HIMC__* HIMC;

#define IMN_SETOPENSTATUS 0x0008u
#define CFS_DEFAULT 0x0000u
#define CFS_RECT 0x0001u
#define CFS_POINT 0x0002u
#define CFS_FORCE_POSITION 0x0020u
#define CFS_CANDIDATEPOS 0x0040u
#define CFS_EXCLUDE 0x0080u
#define GCS_COMPSTR 0x0008u
#define GCS_CURSORPOS 0x0080u
#define GCS_RESULTSTR 0x0800u
#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

struct CANDIDATEFORM {
  DWORD dwIndex;
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef CANDIDATEFORM* LPCANDIDATEFORM;

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmSetCandidateWindow(HIMC context, LPCANDIDATEFORM form);
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes);
LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes);
