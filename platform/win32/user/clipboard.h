// The clipboard (plain text).
//
// Implemented: OpenClipboard (fails with ERROR_ACCESS_DENIED while another thread holds it
// open), CloseClipboard, EmptyClipboard, SetClipboardData(CF_TEXT) (the clipboard takes the
// handle, frees it when emptied or replaced), GetClipboardData(CF_TEXT) (a handle the clipboard
// keeps; valid until the clipboard is closed or emptied), IsClipboardFormatAvailable(CF_TEXT).
// Each of these needs the clipboard open by the calling thread, except
// IsClipboardFormatAvailable (ERROR_CLIPBOARD_NOT_OPEN otherwise). The memory comes from
// global_memory.h.
// CF_TEXT is GBK. With a display, the text goes to and comes from the system clipboard as UTF-8
// (characters GBK lacks become '?'); call it from the thread that runs the display's loop, as
// the UI thread does. Headless, or where SDL's video cannot start, a clipboard inside the
// process keeps the text instead.
// Not implemented: formats other than CF_TEXT (CF_UNICODETEXT and the rest fail with
// ERROR_INVALID_PARAMETER), delayed rendering (a null handle), clipboard viewers and owners.
#pragma once

#include "platform/win32/kernel/global_memory.h"
#include "platform/win32/kernel/types.h"

#define CF_TEXT 1u
#define CF_BITMAP 2u
#define CF_OEMTEXT 7u
#define CF_DIB 8u
#define CF_UNICODETEXT 13u
#define CF_HDROP 15u
#define CF_LOCALE 16u

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE memory);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
