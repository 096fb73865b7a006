// The input method's composition as the display input and the default window procedure see it.
// Internal to the platform layer.
//
// The display thread reports the toolkit's composition events here; the composition messages go
// to the window's input queue, and each carries a copy of the strings as they were when it was
// made, so ImmGetCompositionString during that message reads what the message announces even
// when later events are already queued.
#pragma once

#include <string>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// True while the input method is open (its composition events are taken).
bool InputMethodOpen();
// True while a composition the window side has announced runs (key presses are VK_PROCESSKEY).
bool CompositionActive();
// The input method's composition for `window` is now `text` with the cursor at `cursor`
// characters; empty text ends it without a result. Ignored while the input method is closed.
void CompositionChanged(HWND window, const std::u32string& text, int cursor);
// Committed text: while a composition runs for `window` it becomes that composition's result
// (true); otherwise false and the caller delivers it as plain characters.
bool CompositionCommitted(HWND window, const std::u32string& text);
// GetMessage/PeekMessage took a composition message off the queue: its strings become current.
void NoteRetrievedCompositionMessage(const MSG& msg);
// DefWindowProc of WM_IME_COMPOSITION and WM_IME_CHAR; `unicode` for DefWindowProcW.
LRESULT DefaultInputMethodMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool unicode);

}  // namespace qvwin::detail
