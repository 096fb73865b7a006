// SDL's events turned into display events with Windows' key codes, the pump that drains them,
// the descriptor the loop waits on, and synthetic events for tests.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/display.h"
#include "platform/backend/message_box_events.h"

namespace qvwin::backend {

namespace {

// One key: SDL's scancode, Windows' virtual key (the left/right one for modifiers), the set-1
// scan code with its extended flag, and the character the key gives on a US layout (what an
// injected key types).
struct KeyEntry {
  SDL_Scancode scancode;
  int vk;
  int scan;
  bool extended;
  // 0 for keys that type nothing; InjectKeyEvent then asks SDL's keymap for the keycode.
  char usChar;
};

// Keypad digits and the keypad point give VK_NUMPAD0-9 and VK_DECIMAL with Num Lock on, the
// navigation keys with it off, as on Windows.
struct KeypadEntry {
  SDL_Scancode scancode;
  int numVk;
  // Used only when translating with Num Lock off. Lookups by virtual key search numVk alone.
  int navVk;
  int scan;
  char usChar;
};

// Searched in order, and the first match wins. Several entries share a virtual key: Return and
// keypad Enter are both 0x0D, so reverse lookups skip KP_ENTER. Several entries share a scan code
// as well, told apart by the extended flag: left Ctrl is 0x1D plain, right Ctrl 0x1D extended.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_A, 'A', 0x1E, false, 'a'}, {SDL_SCANCODE_B, 'B', 0x30, false, 'b'},
    {SDL_SCANCODE_C, 'C', 0x2E, false, 'c'}, {SDL_SCANCODE_D, 'D', 0x20, false, 'd'},
    {SDL_SCANCODE_E, 'E', 0x12, false, 'e'}, {SDL_SCANCODE_F, 'F', 0x21, false, 'f'},
    {SDL_SCANCODE_G, 'G', 0x22, false, 'g'}, {SDL_SCANCODE_H, 'H', 0x23, false, 'h'},
    {SDL_SCANCODE_I, 'I', 0x17, false, 'i'}, {SDL_SCANCODE_J, 'J', 0x24, false, 'j'},
    {SDL_SCANCODE_K, 'K', 0x25, false, 'k'}, {SDL_SCANCODE_L, 'L', 0x26, false, 'l'},
    {SDL_SCANCODE_M, 'M', 0x32, false, 'm'}, {SDL_SCANCODE_N, 'N', 0x31, false, 'n'},
    {SDL_SCANCODE_O, 'O', 0x18, false, 'o'}, {SDL_SCANCODE_P, 'P', 0x19, false, 'p'},
    {SDL_SCANCODE_Q, 'Q', 0x10, false, 'q'}, {SDL_SCANCODE_R, 'R', 0x13, false, 'r'},
    {SDL_SCANCODE_S, 'S', 0x1F, false, 's'}, {SDL_SCANCODE_T, 'T', 0x14, false, 't'},
    {SDL_SCANCODE_U, 'U', 0x16, false, 'u'}, {SDL_SCANCODE_V, 'V', 0x2F, false, 'v'},
    {SDL_SCANCODE_W, 'W', 0x11, false, 'w'}, {SDL_SCANCODE_X, 'X', 0x2D, false, 'x'},
    {SDL_SCANCODE_Y, 'Y', 0x15, false, 'y'}, {SDL_SCANCODE_Z, 'Z', 0x2C, false, 'z'},
    {SDL_SCANCODE_1, '1', 0x02, false, '1'}, {SDL_SCANCODE_2, '2', 0x03, false, '2'},
    {SDL_SCANCODE_3, '3', 0x04, false, '3'}, {SDL_SCANCODE_4, '4', 0x05, false, '4'},
    {SDL_SCANCODE_5, '5', 0x06, false, '5'}, {SDL_SCANCODE_6, '6', 0x07, false, '6'},
    {SDL_SCANCODE_7, '7', 0x08, false, '7'}, {SDL_SCANCODE_8, '8', 0x09, false, '8'},
    {SDL_SCANCODE_9, '9', 0x0A, false, '9'}, {SDL_SCANCODE_0, '0', 0x0B, false, '0'},
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false, 0}, {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false, 0},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false, 0}, {SDL_SCANCODE_TAB, 0x09, 0x0F, false, 0},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false, ' '}, {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false, '-'},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false, '='}, {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false, '['},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false, ']'}, {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false, '\\'},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false, ';'}, {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false, '\''},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false, '`'}, {SDL_SCANCODE_COMMA, 0xBC, 0x33, false, ','},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false, '.'}, {SDL_SCANCODE_SLASH, 0xBF, 0x35, false, '/'},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false, '\\'}, {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false, 0},
    {SDL_SCANCODE_F1, 0x70, 0x3B, false, 0}, {SDL_SCANCODE_F2, 0x71, 0x3C, false, 0},
    {SDL_SCANCODE_F3, 0x72, 0x3D, false, 0}, {SDL_SCANCODE_F4, 0x73, 0x3E, false, 0},
    {SDL_SCANCODE_F5, 0x74, 0x3F, false, 0}, {SDL_SCANCODE_F6, 0x75, 0x40, false, 0},
    {SDL_SCANCODE_F7, 0x76, 0x41, false, 0}, {SDL_SCANCODE_F8, 0x77, 0x42, false, 0},
    {SDL_SCANCODE_F9, 0x78, 0x43, false, 0}, {SDL_SCANCODE_F10, 0x79, 0x44, false, 0},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false, 0}, {SDL_SCANCODE_F12, 0x7B, 0x58, false, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true, 0}, {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false, 0},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false, 0}, {SDL_SCANCODE_INSERT, 0x2D, 0x52, true, 0},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true, 0}, {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true, 0},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, true, 0}, {SDL_SCANCODE_END, 0x23, 0x4F, true, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true, 0}, {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true, 0},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true, 0}, {SDL_SCANCODE_DOWN, 0x28, 0x50, true, 0},
    {SDL_SCANCODE_UP, 0x26, 0x48, true, 0}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true, '/'}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false, '*'},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false, '-'}, {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false, '+'},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true, 0}, {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true, 0},
    {SDL_SCANCODE_LCTRL, 0xA2, 0x1D, false, 0}, {SDL_SCANCODE_LSHIFT, 0xA0, 0x2A, false, 0},
    {SDL_SCANCODE_LALT, 0xA4, 0x38, false, 0}, {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true, 0},
    {SDL_SCANCODE_RCTRL, 0xA3, 0x1D, true, 0}, {SDL_SCANCODE_RSHIFT, 0xA1, 0x36, false, 0},
    {SDL_SCANCODE_RALT, 0xA5, 0x38, true, 0}, {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true, 0},
};

// Checked before kKeys in every lookup. With Num Lock off, keypad 4 gives the same virtual key as
// the Left arrow, but its scan code 0x4B comes without the extended flag that the arrow's carries.
constexpr KeypadEntry kKeypad[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D, 0x52, '0'}, {SDL_SCANCODE_KP_1, 0x61, 0x23, 0x4F, '1'},
    {SDL_SCANCODE_KP_2, 0x62, 0x28, 0x50, '2'}, {SDL_SCANCODE_KP_3, 0x63, 0x22, 0x51, '3'},
    {SDL_SCANCODE_KP_4, 0x64, 0x25, 0x4B, '4'}, {SDL_SCANCODE_KP_5, 0x65, 0x0C, 0x4C, '5'},
    {SDL_SCANCODE_KP_6, 0x66, 0x27, 0x4D, '6'}, {SDL_SCANCODE_KP_7, 0x67, 0x24, 0x47, '7'},
    {SDL_SCANCODE_KP_8, 0x68, 0x26, 0x48, '8'}, {SDL_SCANCODE_KP_9, 0x69, 0x21, 0x49, '9'},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E, 0x53, '.'},
};

// The generic modifier keys an injection may name, as the left-hand key.
int SidedVirtualKey(int vk) {
  // Codes that are already sided, and every other code, pass through unchanged. For example, 0x10
  // becomes 0xA0, which kKeys finds as left Shift.
  switch (vk) {
    case 0x10: return 0xA0;  // VK_SHIFT -> VK_LSHIFT
    case 0x11: return 0xA2;  // VK_CONTROL -> VK_LCONTROL
    case 0x12: return 0xA4;  // VK_MENU -> VK_LMENU
    default: return vk;
  }
}

std::mutex& SinkMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

DisplayEventSink& Sink() {
  // Never freed, like the mutex, so Deliver still works during static teardown.
  static DisplayEventSink* sink = new DisplayEventSink;
  return *sink;
}

// Message boxes see each event first; an event they claim never reaches the sink. The sink is
// copied under the lock and called after it is released, so a handler may call SetDisplayEventSink
// without deadlocking. With no sink, the event is dropped.
void Deliver(const DisplayEvent& event) {
  if (RouteToMessageBox(event)) return;
  DisplayEventSink sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    sink = Sink();
  }
  if (sink) sink(event);
}

void TranslateKey(const SDL_KeyboardEvent& key, DisplayEvent* out) {
  out->kind = DisplayEvent::Kind::kKey;
  out->down = key.state == SDL_PRESSED;
  const SDL_Keycode sym = key.keysym.sym;
  // Printable ASCII keycodes follow the current layout, so the A key gives 'a' on a US layout.
  if (sym >= 32 && sym < 127) out->layoutChar = static_cast<char32_t>(sym);
  for (const KeypadEntry& pad : kKeypad) {
    if (pad.scancode != key.keysym.scancode) continue;
    // Num Lock is read from the modifiers the event carries, which is how injected keypad keys
    // (marked KMOD_NUM) come back as digits.
    const bool numLock = (key.keysym.mod & KMOD_NUM) != 0;
    out->vk = numLock ? pad.numVk : pad.navVk;
    out->scanCode = pad.scan;
    // With Num Lock off, the character taken from the keycode is cleared, since the key then acts
    // for navigation.
    out->layoutChar = numLock ? static_cast<char32_t>(pad.usChar) : 0;
    return;
  }
  // A scancode found in neither table leaves out->vk as it was, and Translate drops a key whose vk
  // is zero.
  for (const KeyEntry& entry : kKeys) {
    if (entry.scancode != key.keysym.scancode) continue;
    out->vk = entry.vk;
    out->scanCode = entry.scan;
    out->extended = entry.extended;
    return;
  }
}

void TranslateWindowEvent(const SDL_WindowEvent& window, DisplayEvent* out) {
  using Kind = DisplayEvent::Kind;
  // kClose is only a default that every matched case overwrites. data1 and data2 are copied for
  // every kind: for a move they are the position, for a size change the new size.
  out->kind = Kind::kClose;
  out->x = window.data1;
  out->y = window.data2;
  switch (window.event) {
    case SDL_WINDOWEVENT_SHOWN: out->kind = Kind::kShown; break;
    case SDL_WINDOWEVENT_HIDDEN: out->kind = Kind::kHidden; break;
    case SDL_WINDOWEVENT_EXPOSED: out->kind = Kind::kExposed; break;
    case SDL_WINDOWEVENT_MOVED: out->kind = Kind::kMoved; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: out->kind = Kind::kResized; break;
    case SDL_WINDOWEVENT_MINIMIZED: out->kind = Kind::kMinimized; break;
    case SDL_WINDOWEVENT_RESTORED: out->kind = Kind::kRestored; break;
    // No separate maximized kind exists here, so a maximize is reported as a restore.
    case SDL_WINDOWEVENT_MAXIMIZED: out->kind = Kind::kRestored; break;
    case SDL_WINDOWEVENT_ENTER: out->kind = Kind::kPointerEntered; break;
    case SDL_WINDOWEVENT_LEAVE: out->kind = Kind::kPointerLeft; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out->kind = Kind::kFocusGained; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out->kind = Kind::kFocusLost; break;
    case SDL_WINDOWEVENT_CLOSE: out->kind = Kind::kClose; break;
    // Clearing window is the signal that tells Translate to drop the event.
    default: out->window = nullptr; break;  // nothing a window procedure hears about
  }
}

// One SDL event to the sink; events of no display window and kinds we do not use are dropped.
void Translate(const SDL_Event& event) {
  DisplayEvent out;
  Uint32 windowId = 0;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      windowId = event.key.windowID;
      TranslateKey(event.key, &out);
      // A key in neither table is dropped.
      if (!out.vk) return;
      break;
    case SDL_TEXTINPUT:
      windowId = event.text.windowID;
      out.kind = DisplayEvent::Kind::kText;
      out.text = event.text.text;
      if (out.text.empty()) return;
      break;
    case SDL_TEXTEDITING:
      windowId = event.edit.windowID;
      out.kind = DisplayEvent::Kind::kEditing;
      out.text = event.edit.text;
      out.x = event.edit.start;
      break;
    case SDL_TEXTEDITING_EXT:
      // A composition too long for the plain event; its text is ours to free.
      windowId = event.editExt.windowID;
      out.kind = DisplayEvent::Kind::kEditing;
      if (event.editExt.text) {
        out.text = event.editExt.text;
        // out.text already holds a copy, so freeing SDL's string here leaves nothing pointing at
        // it. Each extended event must therefore be translated once; PumpEventsForMessageBoxes
        // requeues the events it skips untranslated.
        SDL_free(event.editExt.text);
      }
      out.x = event.editExt.start;
      break;
    case SDL_MOUSEMOTION:
      windowId = event.motion.windowID;
      out.kind = DisplayEvent::Kind::kPointerMove;
      out.x = event.motion.x;
      out.y = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      windowId = event.button.windowID;
      out.kind = DisplayEvent::Kind::kButton;
      out.down = event.button.state == SDL_PRESSED;
      out.x = event.button.x;
      out.y = event.button.y;
      // Buttons are numbered 1 left, 2 right, 3 middle, the same numbering that InjectButtonEvent
      // accepts.
      if (event.button.button == SDL_BUTTON_LEFT) {
        out.button = 1;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        out.button = 2;
      } else if (event.button.button == SDL_BUTTON_MIDDLE) {
        out.button = 3;
      } else {
        return;  // extra buttons reach no listener of ours
      }
      break;
    case SDL_MOUSEWHEEL: {
      windowId = event.wheel.windowID;
      out.kind = DisplayEvent::Kind::kWheel;
      // One notch is 120 units: y = -2 gives -240. A touchpad's fractional scroll with y = 0 and
      // preciseY = 0.25 gives lround(30.0) = 30. Flipped devices are negated so that a given sign
      // always means the same physical direction. A total of zero is dropped.
      int delta = event.wheel.y * 120;
      if (delta == 0 && event.wheel.preciseY != 0.0f) delta = static_cast<int>(std::lround(event.wheel.preciseY * 120.0f));
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta == 0) return;
      out.wheel = delta;
      out.x = event.wheel.mouseX;
      out.y = event.wheel.mouseY;
      break;
    }
    case SDL_WINDOWEVENT:
      windowId = event.window.windowID;
      // A non-null marker, so that TranslateWindowEvent can clear it to mean "unused"; the real
      // window is filled in below.
      out.window = reinterpret_cast<void*>(1);
      TranslateWindowEvent(event.window, &out);
      if (!out.window) return;
      break;
    default:
      return;
  }
  // An ID of 0, or the ID of a window that no longer exists, gives null, and the event is dropped.
  out.window = SDL_GetWindowFromID(windowId);
  if (!out.window) return;
  Deliver(out);
}

// A null window gives ID 0, which every Inject function treats as failure.
Uint32 WindowIdOf(void* window) { return window ? SDL_GetWindowID(static_cast<SDL_Window*>(window)) : 0; }

}  // namespace

// An empty sink makes HasSink false. DisplayLoopPumps then reports no loop, and
// PumpEventsForMessageBoxes translates every event itself, so those of other windows fall through
// Deliver and are dropped.
void SetDisplayEventSink(DisplayEventSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink() = std::move(sink);
}

namespace {

// The pending events, taken under the lock a box thread's toolkit calls hold; translated after it
// is released, since a window procedure reached from the translation may show a box itself.
std::vector<SDL_Event> TakeEvents() {
  std::vector<SDL_Event> events;
  std::lock_guard<std::mutex> lock(ToolkitEventLock());
  // Pumping first moves pending window-system events into SDL's queue. The loop below then drains
  // the queue completely in one go.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) events.push_back(event);
  return events;
}

}  // namespace

std::mutex& ToolkitEventLock() {
  // Held here around pumping, draining and requeueing SDL's queue. Never freed.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

namespace {

std::atomic<Uint64>& LastDisplayPump() {
  // Milliseconds at the last PumpDisplayEvents. It is atomic because DisplayLoopPumps may read it
  // on a thread other than the one that pumps.
  static std::atomic<Uint64>* ticks = new std::atomic<Uint64>(0);
  return *ticks;
}

bool HasSink() {
  std::lock_guard<std::mutex> lock(SinkMutex());
  return static_cast<bool>(Sink());
}

// The window an event is about (0 for events of no window).
Uint32 WindowIdOfEvent(const SDL_Event& event) {
  // Matches the window field that Translate reads for each event type. Kinds that Translate drops
  // give 0.
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTEDITING_EXT: return event.editExt.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
  }
}

}  // namespace

bool DisplayLoopPumps() {
  // A loop that has not looked for events for this long is busy elsewhere (or sleeping with
  // nothing to do): a box then takes its events itself.
  constexpr Uint64 kStalledMs = 500;
  // The subtraction is unsigned. For a pump at 10000 ms, a check at 10400 gives true, and a check
  // at 10600 gives false, so the box then pumps its own events.
  return HasSink() && SDL_GetTicks64() - LastDisplayPump().load() < kStalledMs;
}

// With a sink present, only events of message-box windows are translated here. Everything else,
// including events of no window, is appended back to SDL's queue in its original relative order
// for the display loop.
void PumpEventsForMessageBoxes() {
  if (!VideoRunning()) return;
  // Events of the program's own windows stay queued for the display loop, in their order; with no
  // loop they would be dropped anyway.
  const bool keepOthers = HasSink();
  std::vector<SDL_Event> others;
  for (const SDL_Event& event : TakeEvents()) {
    void* window = SDL_GetWindowFromID(WindowIdOfEvent(event));
    if (keepOthers && !(window && IsMessageBoxWindow(window))) {
      others.push_back(event);
    } else {
      Translate(event);
    }
  }
  if (others.empty()) return;
  // The lock is taken again only for requeueing. It is not held during Translate above, so a box
  // shown from a window procedure can take it.
  std::lock_guard<std::mutex> lock(ToolkitEventLock());
  SDL_PeepEvents(others.data(), static_cast<int>(others.size()), SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void PumpDisplayEvents() {
  if (!VideoRunning()) return;
  // The time is stamped before draining, so a box thread checking DisplayLoopPumps sees the loop
  // as live while it translates.
  LastDisplayPump() = SDL_GetTicks64();
  CollectRetiredWindows();
  for (const SDL_Event& event : TakeEvents()) Translate(event);
}

// Returns -1 when there is no window, no video, or headless mode, and also when the driver is
// neither X11 nor Wayland or its client library is not already loaded. RTLD_NOLOAD returns a
// handle only to a library already in the process; the dlclose call releases the reference that
// dlopen added.
int DisplayConnectionFd(void* window) {
  if (!window || !VideoRunning() || IsHeadless()) return -1;
  // The connection belongs to the video driver; ask the window for it, then the client library
  // SDL already loaded (never loading one ourselves).
  SDL_Window* probe = static_cast<SDL_Window*>(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  int fd = -1;
  if (SDL_GetWindowWMInfo(probe, &info)) {
    if (info.subsystem == SDL_SYSWM_X11) {
      if (void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
        using ConnectionNumber = int (*)(void*);
        if (auto get = reinterpret_cast<ConnectionNumber>(dlsym(library, "XConnectionNumber"))) {
          fd = get(info.info.x11.display);
        }
        dlclose(library);
      }
    } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
      if (void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        using DisplayFd = int (*)(void*);
        if (auto get = reinterpret_cast<DisplayFd>(dlsym(library, "wl_display_get_fd"))) {
          fd = get(info.info.wl.display);
        }
        dlclose(library);
      }
    }
  }
  return fd;
}

// Headless runs report no window-manager events.
bool WindowManagerEvents() { return !IsHeadless(); }

// The extended flag defaults to false, and unknown keys return 0. Keypad entries match only numVk,
// so 0x25 resolves to the Left arrow: 0x4B, extended. Example: 0x11 becomes 0xA2, which gives
// 0x1D, not extended.
int ScanCodeOfVirtualKey(int vk, bool* extended) {
  if (extended) *extended = false;
  vk = SidedVirtualKey(vk);
  for (const KeypadEntry& pad : kKeypad) {
    if (pad.numVk == vk) return pad.scan;
  }
  for (const KeyEntry& entry : kKeys) {
    // The main Return key, not the keypad's.
    if (entry.vk == vk && entry.scancode != SDL_SCANCODE_KP_ENTER) {
      if (extended) *extended = entry.extended;
      return entry.scan;
    }
  }
  return 0;
}

// Builds an SDL event and hands it straight to Translate on the calling thread, bypassing SDL's
// queue. Virtual keys without an entry return false.
bool InjectKeyEvent(void* window, int vk, bool down) {
  const Uint32 id = WindowIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = SDL_GetTicks();
  event.key.windowID = id;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  vk = SidedVirtualKey(vk);
  bool found = false;
  for (const KeypadEntry& pad : kKeypad) {
    if (pad.numVk != vk) continue;
    event.key.keysym.scancode = pad.scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(pad.scancode);
    // Marking Num Lock makes TranslateKey map the key back to its numVk, the code that was asked
    // for.
    event.key.keysym.mod = KMOD_NUM;
    found = true;
    break;
  }
  for (const KeyEntry& entry : kKeys) {
    // The first matching entry wins; once found, the next iteration stops the loop.
    if (found) break;
    if (entry.vk != vk || entry.scancode == SDL_SCANCODE_KP_ENTER) continue;
    event.key.keysym.scancode = entry.scancode;
    // Keys that type a character use the US character, so the layoutChar reported is the same
    // whatever the real keymap. Other keys take their keycode from SDL's current keymap.
    event.key.keysym.sym = entry.usChar ? static_cast<SDL_Keycode>(entry.usChar) : SDL_GetKeyFromScancode(entry.scancode);
    found = true;
  }
  if (!found) return false;
  Translate(event);
  return true;
}

// An empty string sends nothing and returns true. Returns false when a chunk can't advance, and
// chunks already sent stay delivered.
bool InjectTextEvent(void* window, const std::string& utf8) {
  const Uint32 id = WindowIdOf(window);
  if (!id) return false;
  // SDL's text events hold at most 31 bytes; longer text comes as several events, cut between
  // characters, as the toolkit does for a long commit.
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = std::min(utf8.size(), start + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (end > start && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    if (end == start) return false;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = id;
    std::copy(utf8.begin() + static_cast<std::ptrdiff_t>(start), utf8.begin() + static_cast<std::ptrdiff_t>(end),
              event.text.text);
    event.text.text[end - start] = '\0';
    Translate(event);
    start = end;
  }
  return true;
}

bool InjectEditingEvent(void* window, const std::string& utf8, int cursor) {
  const Uint32 id = WindowIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  // The toolkit's extended event carries compositions its plain one cannot hold.
  const bool extended = utf8.size() >= SDL_TEXTEDITINGEVENT_TEXT_SIZE;
  if (extended) {
    event.type = SDL_TEXTEDITING_EXT;
    event.editExt.timestamp = SDL_GetTicks();
    event.editExt.windowID = id;
    event.editExt.text = SDL_strdup(utf8.c_str());
    if (!event.editExt.text) return false;
    // The cursor position reaches the listener as out.x.
    event.editExt.start = cursor;
  } else {
    event.type = SDL_TEXTEDITING;
    event.edit.timestamp = SDL_GetTicks();
    event.edit.windowID = id;
    std::copy(utf8.begin(), utf8.end(), event.edit.text);
    event.edit.text[utf8.size()] = '\0';
    event.edit.start = cursor;
  }
  Translate(event);
  return true;
}

bool InjectPointerMove(void* window, int x, int y) {
  const Uint32 id = WindowIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.timestamp = SDL_GetTicks();
  event.motion.windowID = id;
  // Only the position is set; Translate reads nothing else from a motion event.
  event.motion.x = x;
  event.motion.y = y;
  Translate(event);
  return true;
}

bool InjectButtonEvent(void* window, int button, bool down, int x, int y) {
  const Uint32 id = WindowIdOf(window);
  // Only 1 to 3 are accepted, the same buttons that Translate keeps.
  if (!id || button < 1 || button > 3) return false;
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.timestamp = SDL_GetTicks();
  event.button.windowID = id;
  event.button.button = button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  Translate(event);
  return true;
}

bool InjectWheelEvent(void* window, int x, int y, int notches) {
  const Uint32 id = WindowIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.timestamp = SDL_GetTicks();
  event.wheel.windowID = id;
  // Both fields carry whole notches, so Translate takes the integer path: 3 gives 360. Zero
  // notches are dropped there, yet the call still returns true.
  event.wheel.y = notches;
  event.wheel.preciseY = static_cast<float>(notches);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  Translate(event);
  return true;
}

bool InjectPointerLeave(void* window) {
  const Uint32 id = WindowIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.timestamp = SDL_GetTicks();
  event.window.windowID = id;
  // Reaches the listener as kPointerLeft, through the same path as a real leave.
  event.window.event = SDL_WINDOWEVENT_LEAVE;
  Translate(event);
  return true;
}

}  // namespace qvwin::backend
