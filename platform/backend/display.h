// The backend's display side: visible top-level windows, the screen, the pointer's shape, text
// input, and the keyboard, mouse and window events of the toolkit turned into plain records
// with Windows' key codes. Plain types only, so nothing outside platform/backend/ sees SDL.
// Internal to the platform layer.
//
// Threading: every call that takes a window, and the event pump, belong to the thread that made
// the first display window (the display thread); the window side keeps to that rule. Screen
// queries and VideoRunning may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/renderer.h"

namespace qvwin::backend {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// True once SDL's video has started (never starts it).
bool VideoRunning();
// The desktop and its usable part (without panels) of the first display; starts video. False
// when there is no display to ask.
bool DisplayBounds(ScreenRect* screen, ScreenRect* usable);
// Where the pointer is on the screen, as the toolkit last saw it; false when it cannot say.
bool GlobalPointer(int* x, int* y);
// Moves the display's pointer to a place on the screen; false when no display holds one
// (headless, or video not started).
bool WarpGlobalPointer(int x, int y);

// --- Windows (display thread). ---
struct DisplayWindowOptions {
  std::string title;  // UTF-8
  int x = 0, y = 0, w = 1, h = 1;
  bool borderless = false;
};
// A hidden window; null when video cannot start or the toolkit refuses.
void* CreateDisplayWindow(const DisplayWindowOptions& options);
// Destroys the window, or, while a renderer still draws into it, hides it and destroys it once
// that renderer is gone (a device may outlive its window by a few calls).
void DestroyDisplayWindow(void* window);
// Frees the windows DestroyDisplayWindow had to keep for their renderers, once those are gone.
void CollectRetiredWindows();
void ShowDisplayWindow(void* window, bool activate);
void HideDisplayWindow(void* window);
void MinimizeDisplayWindow(void* window);
void RestoreDisplayWindow(void* window);
void RaiseDisplayWindow(void* window);
void PlaceDisplayWindow(void* window, int x, int y, int w, int h);
void SetDisplayWindowTitle(void* window, const std::string& utf8);
void SetDisplayWindowIcon(void* window, const Image& image);

// The window's shape: which pixels of its client area belong to it (1) and which let the desktop
// show through and clicks pass (0); an empty mask is the whole rectangle. False when the
// toolkit's driver cannot shape windows (Wayland, offscreen): the window stays rectangular.
struct WindowShape {
  int width = 0, height = 0;
  std::vector<uint8_t> opaque;  // width * height, rows top first
};
bool SetDisplayWindowShape(void* window, const WindowShape& shape);
// The whole window's opacity, 0 to 1; false when the driver cannot change it.
bool SetDisplayWindowOpacity(void* window, float opacity);

// What the toolkit holds for a window, for tests and diagnostics.
struct DisplayWindowInfo {
  bool shown = false;
  bool minimized = false;
  bool borderless = false;
  int x = 0, y = 0, w = 0, h = 0;
  std::string title;
  Image icon;  // the picture last set as its icon; empty for none
};
bool GetDisplayWindowInfo(void* window, DisplayWindowInfo* info);

// Hit testing: while a handler is set, the toolkit asks it where a press at (x, y) (window
// pixels) lands; true means the caption, and the window manager moves the window while the
// button is held.
using CaptionTest = std::function<bool(void* window, int x, int y)>;
void SetCaptionTest(CaptionTest test);

// --- Pointer shapes (display thread). ---
enum class SystemCursor { kArrow, kIBeam, kWait, kCrosshair, kWaitArrow, kSizeNWSE, kSizeNESW, kSizeWE, kSizeNS,
                          kSizeAll, kNo, kHand };
// Opaque toolkit cursors; null when video is not running.
void* MakeSystemCursor(SystemCursor kind);
void* MakeImageCursor(const Image& image, int hotX, int hotY);
// A cursor file's picture: a .cur or .ico (hot spot from a .cur's header, else 0, 0) or any
// picture SDL_image reads; any thread. False for what it cannot read (.ani among them).
bool DecodeCursorPicture(const void* data, size_t size, Image* out, int* hotX, int* hotY);
void FreeCursor(void* cursor);
// Shows `cursor` over the display windows; null hides the pointer.
void ShowPointer(void* cursor);

// --- Text input (display thread). ---
// On: the toolkit's input method composes and text events arrive. Off: neither.
void SetTextInput(bool on);
bool TextInputOn();
// Where the composition and candidate windows go, in pixels of the focused window (the input
// method shows its candidates below the rectangle).
void SetTextInputRect(int x, int y, int w, int h);
// The rectangle SetTextInputRect gave last (false before any).
bool LastTextInputRect(int* x, int* y, int* w, int* h);

// --- Events (display thread). ---
struct DisplayEvent {
  enum class Kind {
    kKey,          // vk, scanCode, extended, down, layoutChar
    kText,         // text (UTF-8, committed text)
    kEditing,      // text (UTF-8, the composition so far; empty: cancelled), x: cursor in characters
    kPointerMove,  // x, y
    kButton,       // button (1 left, 2 right, 3 middle), down, x, y
    kWheel,        // wheel (120 per notch, positive away from the user), x, y
    kPointerLeft,  // the pointer left the window
    kPointerEntered,
    kExposed,  // the window's contents were lost and must be drawn again
    kShown,
    kHidden,
    kMinimized,
    kRestored,
    kMoved,    // x, y: the new position on the screen
    kResized,  // x, y: the new width and height
    kFocusGained,
    kFocusLost,
    kClose,  // the user asked to close the window (window manager, Alt+F4)
  };
  Kind kind = Kind::kKey;
  void* window = nullptr;
  int vk = 0;
  int scanCode = 0;  // Windows' set-1 scan code
  bool extended = false;
  bool down = false;
  char32_t layoutChar = 0;  // the character the key gives without modifiers (0: none)
  int button = 0;
  int wheel = 0;
  int x = 0, y = 0;
  std::string text;
};
using DisplayEventSink = std::function<void(const DisplayEvent&)>;
// Where translated events go; set once by the window side.
void SetDisplayEventSink(DisplayEventSink sink);
// Takes the toolkit's pending events and hands them to the sink, in order.
void PumpDisplayEvents();
// What the display thread's loop waits on for new events: the descriptor of the display
// connection `window` belongs to, or -1 when there is none to wait on (headless, or a protocol
// whose descriptor cannot be reached; with window-manager events the loop then looks every
// kDisplayPollMs).
int DisplayConnectionFd(void* window);
constexpr int kDisplayPollMs = 10;
// False when no events come from a window manager (headless): the window side's own state is
// then the whole truth, and the toolkit's echoes of our own calls are not fed back.
bool WindowManagerEvents();

// --- Injection (display thread): synthetic toolkit events through the same translation as
// real ones. False for a window that is not a display window or a key without a toolkit code.
bool InjectKeyEvent(void* window, int vk, bool down);
bool InjectTextEvent(void* window, const std::string& utf8);
// The input method's composition so far (empty: cancelled) with the cursor in characters.
bool InjectEditingEvent(void* window, const std::string& utf8, int cursor);
bool InjectPointerMove(void* window, int x, int y);
bool InjectButtonEvent(void* window, int button, bool down, int x, int y);
bool InjectWheelEvent(void* window, int x, int y, int notches);
bool InjectPointerLeave(void* window);

// The set-1 scan code and extended flag Windows gives a virtual key (0 when none).
int ScanCodeOfVirtualKey(int vk, bool* extended);

}  // namespace qvwin::backend
