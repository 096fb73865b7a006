// The display side of windows: which windows have a backend window, their paint and pointer
// state, the keyboard focus, and the hooks window.cpp, messages.cpp and window_data.cpp call.
// Internal to the platform layer.
//
// A top-level window (not a child, not message-only) gets a backend window when it is made with
// a size and a style meant to be seen (WS_POPUP, WS_CAPTION, WS_SYSMENU or WS_VISIBLE), or when
// it is first shown. The hidden helper windows the suite makes (style 0, no size, often before
// main) therefore never start the toolkit. Backend windows live on the thread that made the
// first of them (the display thread); windows of other threads stay without one.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// --- Backend windows. ---
// Gives a top-level window of the calling thread its backend window now (true when it has one).
bool CreateBackendWindow(HWND window);
// The backend window of `window` when the calling thread is the display thread, else null.
void* BackendOf(HWND window);
// True on the thread that owns the display windows, once there is one.
bool OnDisplayThread();

// --- Hooks of the window table. ---
// After WM_CREATE succeeded: gives the window a backend window when it is meant to be seen,
// and shows it when it was made with WS_VISIBLE.
void AttachDisplayWindow(HWND window);
// The window was freed: its backend window, paint state, focus, menus and tray icons go.
void ForgetDisplayWindow(HWND window);
// The title changed: the backend window shows it.
void DisplayTitleChanged(HWND window);

// --- The window's icon on the desktop (window_icon.cpp). ---
// The window's own large icon, else its own small one, else its class's icon; null for none.
HICON DesktopIconOf(HWND window);
// The backend window shows the window's desktop icon (nothing for a system icon, which has no
// picture of its own).
void ApplyDesktopIcon(HWND window);
// DefWindowProc's WM_SETICON (ICON_BIG or ICON_SMALL; the previous icon of that size) and
// WM_GETICON (ICON_SMALL2: the small icon, else the large one).
LRESULT DefaultSetIcon(HWND window, WPARAM kind, HICON icon);
LRESULT DefaultGetIcon(HWND window, WPARAM kind);

// --- Geometry. ---
// The screen position of the window's client area (its top-left corner) and the client size.
bool ClientOrigin(HWND window, POINT* origin, SIZE* size);

// --- What the window manager did (display thread): the window's state follows. ---
void SyncShown(HWND window, bool shown);
void SyncMinimized(HWND window, bool minimized);
void SyncMoved(HWND window, int x, int y);
void SyncResized(HWND window, int width, int height);

// --- Focus. ---
// The window of this process that has the keyboard focus, or null.
HWND FocusWindow();
// Moves the focus (null: none) and sends WM_KILLFOCUS / WM_SETFOCUS to windows of this thread.
void MoveFocus(HWND window);

// --- Paint. ---
// Adds `rect` (null: the whole client area) to the window's update region and marks it for
// WM_PAINT; `erase` asks BeginPaint to send WM_ERASEBKGND.
bool AddUpdate(HWND window, const RECT* rect, bool erase);
// BeginPaint: takes the update rectangle and erase flag and validates the window; false when
// called again inside the paint in progress (which then gives its rectangle, without erase).
bool BeginUpdate(HWND window, RECT* rect, bool* erase);
void EndUpdate(HWND window);
bool PeekUpdate(HWND window, RECT* rect);
// ValidateRect: removes `rect` (null: everything) as far as one rectangle can show it.
void RemoveUpdate(HWND window, const RECT* rect);

// --- Input state (display thread). ---
// The HWND behind a backend window, or null.
HWND WindowOfBackend(void* backendWindow);
// The last pointer position seen by this process, on the screen, and when (PointerClock).
POINT LastPointer(uint64_t* stamp = nullptr);
void NotePointer(POINT screen);

// Characters waiting for TranslateMessage: each is tied to the n-th key press posted to its
// window, so TranslateMessage of that press releases them as WM_CHAR / WM_SYSCHAR.
struct PendingChars {
  uint64_t press = 0;
  bool system = false;
  std::u32string chars;
};
// The sink adds characters for the latest press of `window`; those of a press already
// translated go straight to the queue.
void AddPendingChars(HWND window, bool system, const std::u32string& chars, bool fromKey);
// A key press was posted to `window` (returns its number).
uint64_t NotePressPosted(HWND window);
// TranslateMessage: takes the characters of the press retrieved last for the window.
bool TakePendingChars(HWND window, PendingChars* out);
// Posts characters as WM_CHAR / WM_SYSCHAR in the window's character set (UTF-16 units, or
// GBK bytes for a window of an A class).
void PostChars(HWND window, bool system, const std::u32string& chars);

// Queues an input message for the window, stamped now and with the last pointer position.
bool PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Leave tracking (TrackMouseEvent): armed until the pointer leaves the client area.
bool ArmLeaveTracking(HWND window, bool arm);
// The sink: the pointer is now inside the client area of `window` or not; posts WM_MOUSELEAVE
// when tracking was armed and it left.
void NotePointerInClient(HWND window, bool inside);

// --- Retrieval. ---
// GetMessage/PeekMessage took `msg` off the queue: the thread's key state follows input
// messages, and key presses are counted for TranslateMessage.
void NoteRetrievedMessage(const MSG& msg);
void NoteRetrievedPress(HWND window);

// --- Keyboard state (keyboard.cpp). ---
// The sink's view of the keys now (async state): down bit 0x8000, toggle bit 1.
void SetAsyncKey(int vk, bool down);
bool AsyncKeyDown(int vk);

// --- Default procedure pieces. ---
// WM_SETCURSOR: the class cursor over the client area, the arrow elsewhere.
LRESULT DefaultSetCursor(HWND window, LPARAM lParam);
// WM_ERASEBKGND: 1 when the class has a background brush.
LRESULT DefaultEraseBackground(HWND window);

// --- Hot keys (hotkey.cpp). ---
// A key press with these modifiers (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8): when a
// hot key of this process matches, posts WM_HOTKEY and returns true (the press is consumed).
bool TakeHotKey(int vk, UINT modifiers);
// A hot key of the window that works only while the program has the focus (no desktop grab).
bool WindowHasFocusOnlyHotKey(HWND window);
// A hot key of the window that the whole desktop hands it (whatever has the focus).
bool WindowHasDesktopHotKey(HWND window);
// Headless: presses the desktop's key, as a user would on a desktop that grabs keys: WM_HOTKEY
// goes to the window of whichever of the user's processes registered it. False when none did.
bool PressHeadlessDesktopKey(int vk, UINT modifiers);
void ForgetWindowHotKeys(HWND window);

// --- Menus and tray (menu.cpp, tray.cpp). ---
void ForgetWindowMenus(HWND window);
void ForgetWindowTrayIcons(HWND window);

// --- Cursors (cursor.cpp). ---
// Shows the cursor the program set last again (after the toolkit started or a window appeared).
void ApplyCurrentCursor();
// The backend picture of an icon handle, for the window's icon; false for system icons.
bool IconPicture(HICON icon, void* image /* backend::Image* */);

// --- Input method (imm.cpp). ---
// The toolkit started: text input follows the input method's open status.
void ApplyInputMethodState();

}  // namespace qvwin::detail
