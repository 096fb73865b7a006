// The display's events turned into Windows' input messages, queued to the window's thread.
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/backend/display.h"
#include "platform/gdi/layered.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/child_input.h"
#include "platform/win32/user/input/imm_state.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_table.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::detail {

namespace {

using backend::DisplayEvent;
using Kind = backend::DisplayEvent::Kind;

// Windows' double-click memory: the last press that could start one.
struct ClickMemory {
  // The window of the remembered press; a press in another window never pairs with it.
  HWND window = nullptr;
  // Button number of the remembered press, as the display reports it.
  int button = 0;
  // NowMs of the remembered press; the second press must come less than GetDoubleClickTime later.
  uint64_t time = 0;
  // Screen point of the remembered press; the second press may differ by at most half of
  // SM_CXDOUBLECLK and half of SM_CYDOUBLECLK.
  POINT at{};
  // False when no press can be paired: at start, after a double click, and after any non-client
  // press.
  bool armed = false;
};

// Pointer bookkeeping for the display's events, guarded by its own mutex.
struct PointerState {
  std::mutex mutex;
  ClickMemory click;
  // Indexed by the event's button number; set by a non-client press on HTCAPTION and cleared by
  // that button's next release, wherever it lands.
  bool captionPress[4] = {};  // a press the caption took; its release is the window manager's
};

// Allocated once and never destroyed, so calls made while statics are torn down still find it.
PointerState& Pointer() {
  static PointerState* state = new PointerState;
  return *state;
}

// Takes the window-state lock itself; TakeDoubleClick calls it while holding the pointer mutex, so
// the two locks nest in that order.
bool ClassHasDoubleClicks(HWND window) {
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  return record && (record->windowClass->style & CS_DBLCLKS);
}

}  // namespace

// Tells whether this press completes a double click and updates the memory. Example: a press at
// (100,100) at t=1000 arms it; the same button at (102,101) at t=1300, with a 500 ms double-click
// time and SM_CXDOUBLECLK and SM_CYDOUBLECLK of 4, passes because 2 <= 2 and 1 <= 2, returns true
// and clears the memory, so a third press arms it again.
bool TakeDoubleClick(HWND window, int button, POINT screen) {
  std::lock_guard<std::mutex> lock(Pointer().mutex);
  ClickMemory& click = Pointer().click;
  const uint64_t now = NowMs();
  const int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  const int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // The class check comes last in the chain, so the window-state lock is taken only when
  // everything else already matches.
  const bool doubleClick = click.armed && click.window == window && click.button == button &&
                           now - click.time < GetDoubleClickTime() && std::abs(screen.x - click.at.x) <= halfWidth &&
                           std::abs(screen.y - click.at.y) <= halfHeight && ClassHasDoubleClicks(window);
  // The press after a double click starts afresh.
  click = doubleClick ? ClickMemory{} : ClickMemory{window, button, now, screen, true};
  return doubleClick;
}

namespace {

// Builds the MK_* flags from the keys as the display reports them now, not from the thread's
// retrieved state, so they describe the moment the event is queued.
WPARAM MouseKeys() {
  WPARAM keys = 0;
  if (AsyncKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (AsyncKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (AsyncKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (AsyncKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (AsyncKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// Each coordinate is cut to 16 bits; -5 becomes 0xFFFB, which a reader casting that half to a
// signed short gets back as -5.
LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Any button number other than 1 or 2 is taken as the middle button.
int ButtonKey(int button) { return button == 1 ? VK_LBUTTON : button == 2 ? VK_RBUTTON : VK_MBUTTON; }

// The client, non-client and double-click messages of a button: down, up, double click.
UINT ButtonMessage(int button, bool down, bool doubleClick, bool client) {
  // Uses Windows' layout of button messages, where UP and DBLCLK follow DOWN by one and two.
  // Example: button 2, release, client gives WM_RBUTTONDOWN + 1, the right button's up message.
  const UINT base = client ? (button == 1 ? WM_LBUTTONDOWN : button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN)
                           : (button == 1 ? WM_NCLBUTTONDOWN : button == 2 ? 0x00A4u : 0x00A7u);
  return base + (doubleClick ? 2 : down ? 0 : 1);
}

// Asks the window where a screen point lands, then lets it set the pointer's shape there.
LRESULT HitTest(HWND window, POINT screen, UINT mouseMessage) {
  // The window procedure runs during this send and may destroy the window, hence the IsWindow
  // check before WM_SETCURSOR.
  const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, PackPoint(screen.x, screen.y));
  if (IsWindow(window)) {
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(hit)), static_cast<WORD>(mouseMessage)));
  }
  return hit;
}

// Turns one pointer event into at most one queued message, checking in turn layered-window holes,
// child routing, the wheel, the client rectangle and the hit test.
void HandlePointer(HWND window, const DisplayEvent& event) {
  POINT origin{};
  SIZE size{};
  // Without a client origin the event is dropped before any state changes.
  if (!ClientOrigin(window, &origin, &size)) return;
  const POINT screen{origin.x + event.x, origin.y + event.y};
  NotePointer(screen);
  // A press on a hole of a layered window (or outside its region) is not the window's: the
  // desktop's window manager gives it to what lies under it.
  if ((event.kind == Kind::kButton || event.kind == Kind::kWheel) && !GetCapture() &&
      qvwin::gdi::PointPassesThrough(window, event.x, event.y)) {
    return;
  }
  // Button state is updated before child routing and the inside check, so GetAsyncKeyState and
  // MouseKeys see the press even when no message follows.
  if (event.kind == Kind::kButton) SetAsyncKey(ButtonKey(event.button), event.down);
  // A true return ends the handling here.
  if (RoutePointerToChild(window, event, screen)) return;
  // The wheel skips the client-rectangle check and the hit test; SHORT keeps the sign, so -120
  // becomes 0xFF88 in the high word.
  if (event.kind == Kind::kWheel) {
    PostInput(window, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<WORD>(static_cast<SHORT>(event.wheel))),
              PackPoint(screen.x, screen.y));
    return;
  }
  // The client area is [0, size) in both axes: a 200-wide client takes x = 199 but not x = 200.
  const bool inside = event.x >= 0 && event.y >= 0 && event.x < size.cx && event.y < size.cy;
  if (!inside) {
    // Without capture the event belongs to whatever lies there, not to this window.
    NotePointerInClient(window, false);
    // A release outside clears that button's caption press, so a later release inside is not
    // swallowed.
    if (event.kind == Kind::kButton && !event.down) {
      std::lock_guard<std::mutex> lock(Pointer().mutex);
      Pointer().captionPress[event.button] = false;
    }
    return;
  }
  const bool button = event.kind == Kind::kButton;
  const UINT mouseMessage = button ? ButtonMessage(event.button, event.down, false, true) : WM_MOUSEMOVE;
  // The client message the event would become goes to WM_SETCURSOR even when the hit turns out
  // non-client.
  const LRESULT hit = HitTest(window, screen, mouseMessage);
  // The hit test's messages may have destroyed the window.
  if (!IsWindow(window)) return;
  if (hit != HTCLIENT) {
    NotePointerInClient(window, false);
    bool swallowed = false;
    if (button) {
      std::lock_guard<std::mutex> lock(Pointer().mutex);
      bool& caption = Pointer().captionPress[event.button];
      if (event.down) {
        // Any non-client press disarms the double-click memory, so a following client press cannot
        // pair with an earlier one.
        caption = hit == HTCAPTION;
        Pointer().click.armed = false;
      } else {
        // The release of a press the caption took posts nothing.
        swallowed = caption;
        caption = false;
      }
    }
    if (swallowed) return;
    const UINT message = button ? ButtonMessage(event.button, event.down, false, false) : WM_NCMOUSEMOVE;
    // Non-client messages carry the hit code in wParam and screen coordinates in lParam.
    PostInput(window, message, static_cast<WPARAM>(hit), PackPoint(screen.x, screen.y));
    return;
  }
  NotePointerInClient(window, true);
  const LPARAM at = PackPoint(event.x, event.y);
  if (!button) {
    PostInput(window, WM_MOUSEMOVE, MouseKeys(), at);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(Pointer().mutex);
    bool& caption = Pointer().captionPress[event.button];
    // A caption press whose release lands over the client area is swallowed too.
    if (!event.down && caption) {
      caption = false;
      return;  // the window manager's move took the press
    }
  }
  // Only presses consult the memory; releases leave it untouched.
  const bool doubleClick = event.down && TakeDoubleClick(window, event.button, screen);
  // A double click replaces the DOWN message; the release that follows is a plain UP.
  PostInput(window, ButtonMessage(event.button, event.down, doubleClick, true), MouseKeys(), at);
}

// Maps a character to the one at the same position in the second string, so '2' (index 1) gives
// '@'; characters outside the first string come back unchanged.
char32_t Shifted(char32_t c) {
  static const char kPlain[] = "1234567890-=[]\\;',./`";
  static const char kShift[] = "!@#$%^&*()_+{}|:\"<>?~";
  for (size_t i = 0; kPlain[i]; ++i) {
    if (static_cast<char32_t>(kPlain[i]) == c) return static_cast<char32_t>(kShift[i]);
  }
  return c;
}

// The character a key gives by itself: control characters, Ctrl+letter, and, while the input
// method does not supply text, the layout's character with Shift and Caps Lock.
char32_t KeyCharacter(const DisplayEvent& event, int vk, bool ctrl, bool alt, bool shift, bool textFromInputMethod) {
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: break;
  }
  // With Ctrl but not Alt only letters give characters ('C' gives 3); Ctrl+Alt falls through as
  // AltGr.
  if (ctrl && !alt) return vk >= 'A' && vk <= 'Z' ? static_cast<char32_t>(vk - 'A' + 1) : 0;
  // While the toolkit's text input is on, printable text arrives as text events, so the key gives
  // nothing itself, unless Alt is held, since HandleText drops text under Alt.
  if (textFromInputMethod && !alt) return 0;
  char32_t c = event.layoutChar;
  // Only printable ASCII from the layout becomes a character here.
  if (c < 32 || c >= 127) return 0;
  // Caps Lock counts when the thread's toggle bit is set or the key is held now.
  const bool caps = (GetKeyState(VK_CAPITAL) & 1) || AsyncKeyDown(VK_CAPITAL);
  // For letters Shift and Caps Lock cancel: both together give lowercase.
  if (c >= 'a' && c <= 'z') return (shift != caps) ? c - 'a' + 'A' : c;
  // Caps Lock does not affect digits and punctuation.
  return shift ? Shifted(c) : c;
}

// Messages carry the generic modifier codes, while the sided code stays in the async state.
int GenericKey(int vk) {
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
  return vk;
}

void HandleKey(HWND window, const DisplayEvent& event) {
  const int vk = event.vk;
  const int generic = GenericKey(vk);
  // Read before SetAsyncKey, so an auto-repeated press of a held key gets the previous-state bit.
  const bool wasDown = AsyncKeyDown(vk);
  const bool altBefore = AsyncKeyDown(VK_MENU);
  const bool ctrlBefore = AsyncKeyDown(VK_CONTROL);
  SetAsyncKey(vk, event.down);
  // A release uses the modifiers from before it, so releasing Alt itself still gives WM_SYSKEYUP;
  // a press uses them after, so pressing Alt gives WM_SYSKEYDOWN.
  const bool alt = event.down ? AsyncKeyDown(VK_MENU) : altBefore;
  const bool ctrl = event.down ? AsyncKeyDown(VK_CONTROL) : ctrlBefore;
  const bool shift = AsyncKeyDown(VK_SHIFT);
  if (event.down) {
    UINT modifiers = 0;
    if (alt) modifiers |= 1;
    if (ctrl) modifiers |= 2;
    if (shift) modifiers |= 4;
    if (AsyncKeyDown(VK_LWIN) || AsyncKeyDown(VK_RWIN)) modifiers |= 8;
    // Modifier bits 1 Alt, 2 Ctrl, 4 Shift, 8 Win; a press taken as a hot key posts nothing, while
    // its release is still posted.
    if (TakeHotKey(generic, modifiers)) return;
  }
  // Alt without Ctrl makes system keys (Ctrl+Alt is AltGr's chord); so does F10 alone.
  const bool system = (alt && !ctrl) || generic == VK_F10;
  UINT message = event.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // Repeat count 1 and the scan code in bits 16-23, then extended (24), context (29), previous
  // state (30) and transition (31). Example: releasing a plain key with scan 0x1E gives
  // 0xC01E0001.
  DWORD bits = 1u | (static_cast<DWORD>(event.scanCode & 0xFF) << 16);
  if (event.extended) bits |= 1u << 24;
  if (system && alt) bits |= 1u << 29;
  if (!event.down || wasDown) bits |= 1u << 30;
  if (!event.down) bits |= 1u << 31;
  // Goes through LONG so bit 31 sign-extends into a 64-bit LPARAM.
  const LPARAM lParam = static_cast<LPARAM>(static_cast<LONG>(bits));
  if (!event.down) {
    PostInput(window, message, static_cast<WPARAM>(generic), lParam);
    return;
  }
  NotePressPosted(window);
  // The input method takes the keys while it composes; the window only learns one was pressed.
  if (!system && CompositionActive()) {
    PostInput(window, message, VK_PROCESSKEY, lParam);
    return;
  }
  PostInput(window, message, static_cast<WPARAM>(generic), lParam);
  // The character is queued after its key message; the final true, false for text events, marks
  // the characters as made by a key press.
  if (const char32_t c = KeyCharacter(event, generic, ctrl, alt, shift, backend::TextInputOn())) {
    AddPendingChars(window, system, std::u32string(1, c), true);
  }
}

// Decodes UTF-8; a bad lead byte, a truncated sequence or a bad continuation byte each give U+FFFD
// and advance one byte. Example: C3 A9 has length 2, c = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // Length from the lead byte: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4, anything else 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead's payload mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    i += ok ? static_cast<size_t>(length) : 1;
  }
  return out;
}

void HandleText(HWND window, const DisplayEvent& event) {
  // With Alt held the key itself made its WM_SYSCHAR.
  if (AsyncKeyDown(VK_MENU) && !AsyncKeyDown(VK_CONTROL)) return;
  const std::u32string text = DecodeUtf8(event.text);
  if (CompositionCommitted(window, text)) return;
  AddPendingChars(window, false, text, false);
}

void HandleEvent(const DisplayEvent& event) {
  HWND window = WindowOfBackend(event.window);
  if (!window) return;
  if (event.kind == Kind::kKey || event.kind == Kind::kText || event.kind == Kind::kEditing) {
    // Keyboard, text and composition events go to KeyboardTarget's window; pointer events keep the
    // display's window.
    window = KeyboardTarget(window);
  }
  switch (event.kind) {
    case Kind::kKey:
      HandleKey(window, event);
      return;
    case Kind::kText:
      HandleText(window, event);
      return;
    case Kind::kEditing:
      // An editing event carries the composition cursor in x.
      CompositionChanged(window, DecodeUtf8(event.text), event.x);
      return;
    case Kind::kPointerMove:
    case Kind::kButton:
    case Kind::kWheel:
      HandlePointer(window, event);
      return;
    case Kind::kPointerLeft:
      PointerLeftWindow(window);
      NotePointerInClient(window, false);
      return;
    case Kind::kPointerEntered:
      return;
    default:
      break;
  }
  // Headless, these are only echoes of what the window side itself asked for.
  if (!backend::WindowManagerEvents()) return;
  switch (event.kind) {
    case Kind::kExposed: AddUpdate(window, nullptr, true); break;
    case Kind::kShown: SyncShown(window, true); break;
    case Kind::kHidden: SyncShown(window, false); break;
    case Kind::kMinimized: SyncMinimized(window, true); break;
    case Kind::kRestored: SyncMinimized(window, false); break;
    case Kind::kMoved: SyncMoved(window, event.x, event.y); break;
    case Kind::kResized: SyncResized(window, event.x, event.y); break;
    case Kind::kFocusGained: MoveFocus(window); break;
    case Kind::kFocusLost:
      // Only clears focus if this window still holds it, so a loss arriving after focus moved on
      // changes nothing.
      if (FocusWindow() == window) MoveFocus(nullptr);
      break;
    case Kind::kClose: PostMessageW(window, WM_CLOSE, 0, 0); break;
    default: break;
  }
}

// The toolkit's hit test: a press where the window answers HTCAPTION drags it.
bool CaptionAt(void* backendWindow, int x, int y) {
  HWND window = WindowOfBackend(backendWindow);
  POINT origin{};
  if (!window || !ClientOrigin(window, &origin, nullptr)) return false;
  WindowRoute route;
  // Asks only on the window's own thread; from any other thread the answer is false without a
  // message.
  if (!LookupWindowRoute(window, &route) || route.threadId != GetCurrentThreadId()) return false;
  return SendMessageW(window, WM_NCHITTEST, 0, PackPoint(origin.x + x, origin.y + y)) == HTCAPTION;
}

}  // namespace

// The sink and caption test are set before any pumping; the display's connection is polled when it
// has one, otherwise a periodic timer wakes the loop, and headless neither is added.
void StartDisplayInput(void* firstBackendWindow) {
  backend::SetDisplayEventSink(HandleEvent);
  backend::SetCaptionTest(CaptionAt);
  AddPumpHook([] { backend::PumpDisplayEvents(); });
  const int fd = backend::DisplayConnectionFd(firstBackendWindow);
  if (fd >= 0) {
    AddLoopSource(fd, POLLIN, [](short) { backend::PumpDisplayEvents(); });
    return;
  }
  if (!backend::WindowManagerEvents()) return;
  // A display whose connection cannot be waited on is looked at on a short period instead.
  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (timer < 0) return;
  itimerspec period{};
  // tv_nsec must stay below one second, so kDisplayPollMs has to be under 1000; it_value equal to
  // the interval makes the first expiry one period away.
  period.it_interval.tv_nsec = backend::kDisplayPollMs * 1000000L;
  period.it_value = period.it_interval;
  timerfd_settime(timer, 0, &period, nullptr);
  AddLoopSource(timer, POLLIN, [timer](short) {
    // The callback only empties the timer so it stops being readable; it pumps nothing itself.
    uint64_t expirations = 0;
    [[maybe_unused]] ssize_t got = read(timer, &expirations, sizeof expirations);
  });
}

}  // namespace qvwin::detail

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  // Accepts the structure's own size or 16, the size of the same four fields with a 4-byte HWND.
  if (!track || (track->cbSize != sizeof(TRACKMOUSEEVENT) && track->cbSize != 16)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // TME_QUERY succeeds without filling in the structure.
  if (track->dwFlags & TME_QUERY) return TRUE;
  if (!qvwin::detail::LookupWindowRoute(track->hwndTrack, nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (track->dwFlags & TME_LEAVE) {
    // TME_CANCEL disarms leave tracking; hover and non-client flags are ignored.
    qvwin::detail::ArmLeaveTracking(track->hwndTrack, !(track->dwFlags & TME_CANCEL));
  }
  return TRUE;
}
