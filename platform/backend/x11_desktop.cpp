// Desktop-wide key grabs and the XEmbed system tray over an X11 connection of our own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/desktop.h"

namespace qvwin::backend {

namespace {

constexpr long kRequestDock = 0;  // SYSTEM_TRAY_REQUEST_DOCK
// This is the longest gap, in X server milliseconds, between two presses of the same icon and
// button for the second press to count as a double click.
constexpr unsigned long kDoubleClickMs = 500;

// Holds a hot key both as the caller gave it (vk, modifiers) and as X grabbed it (keycode, mask).
// The first pair finds the grab on release; the second pair matches key events.
struct Grab {
  int vk;
  unsigned modifiers;
  KeyCode code;
  unsigned mask;
};

// The last tray press that could start a double click; icon 0 matches no token, because tokens
// start at 1.
struct LastPress {
  uint64_t icon = 0;
  int button = 0;
  Time time = 0;
};

// All state of the desktop connection, guarded by mutex. tried limits opening the display to one
// attempt, and icons maps each docked icon window to the token handed out for it.
struct Desktop {
  std::mutex mutex;
  bool tried = false;
  Display* display = nullptr;
  std::vector<Grab> grabs;
  std::map<Window, uint64_t> icons;
  uint64_t nextIcon = 1;
  LastPress lastPress;
};

Desktop& State() {
  static Desktop* state = new Desktop;  // used until the process ends
  return *state;
}

// Xlib reports refusals (another client's grab) through one process-wide handler; it is set only
// around our own requests, under the desktop lock.
int g_lastError = 0;
// Only the last error code is kept. Installing this in place of Xlib's default handler keeps an X
// error from ending the process.
int RecordError(Display*, XErrorEvent* error) {
  g_lastError = error->error_code;
  return 0;
}

// The caller must hold desktop.mutex. Opening is tried only once: after a failure, every later
// call gets null without retrying. Headless setups and an unset or empty DISPLAY get no
// connection.
Display* OpenLocked(Desktop& desktop) {
  if (desktop.tried) return desktop.display;
  desktop.tried = true;
  const char* name = std::getenv("DISPLAY");
  if (IsHeadless() || !name || !*name) return nullptr;
  desktop.display = XOpenDisplay(name);
  return desktop.display;
}

// Maps a Windows virtual-key code to an X keysym. Letters, digits, function keys and keypad digits
// are mapped by offset from the first of each range, and the rest come from the table. Anything
// else gives NoSymbol, and the grab is then refused.
KeySym KeySymOf(int vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  static const std::pair<int, KeySym> kOthers[] = {
      {0x08, XK_BackSpace}, {0x09, XK_Tab},       {0x0D, XK_Return},       {0x13, XK_Pause},
      {0x1B, XK_Escape},    {0x20, XK_space},     {0x21, XK_Prior},        {0x22, XK_Next},
      {0x23, XK_End},       {0x24, XK_Home},      {0x25, XK_Left},         {0x26, XK_Up},
      {0x27, XK_Right},     {0x28, XK_Down},      {0x2D, XK_Insert},       {0x2E, XK_Delete},
      {0x91, XK_Scroll_Lock}, {0xBA, XK_semicolon}, {0xBB, XK_equal},      {0xBC, XK_comma},
      {0xBD, XK_minus},     {0xBE, XK_period},    {0xBF, XK_slash},        {0xC0, XK_grave},
      {0xDB, XK_bracketleft}, {0xDC, XK_backslash}, {0xDD, XK_bracketright}, {0xDE, XK_apostrophe}};
  for (const auto& [key, sym] : kOthers) {
    if (key == vk) return sym;
  }
  return NoSymbol;
}

// Bits 1, 2, 4 and 8 of the caller's modifiers become Mod1, Control, Shift and Mod4; for example,
// 3 gives Mod1Mask | ControlMask. Other bits are ignored.
unsigned MaskOf(unsigned modifiers) {
  return ((modifiers & 1u) ? Mod1Mask : 0u) | ((modifiers & 2u) ? ControlMask : 0u) |
         ((modifiers & 4u) ? ShiftMask : 0u) | ((modifiers & 8u) ? Mod4Mask : 0u);
}

// Caps Lock and Num Lock change nothing about a hot key.
constexpr unsigned kLockVariants[] = {0u, LockMask, Mod2Mask, LockMask | Mod2Mask};
// These are the modifiers compared on a key press; lock bits and any others fall outside the mask.
constexpr unsigned kModifierBits = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// Removes all four lock variants that GrabDesktopKey asked for, whether or not each one was
// granted.
void Ungrab(Display* display, const Grab& grab) {
  for (unsigned extra : kLockVariants) XUngrabKey(display, grab.code, grab.mask | extra, DefaultRootWindow(display));
}

// The picture as the icon window's background, over the tray's grey where it is transparent.
void SetIconPicture(Display* display, Window icon, const Image& picture) {
  // Missing sizes fall back to 16 by 16, and pixels past the end of picture.pixels are drawn
  // opaque grey.
  const int w = picture.width > 0 ? picture.width : 16;
  const int h = picture.height > 0 ? picture.height : 16;
  const int screen = DefaultScreen(display);
  const int depth = DefaultDepth(display, screen);
  auto* data = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
  if (!data) return;
  for (int i = 0; i < w * h; ++i) {
    const uint32_t pixel = picture.pixels.size() > static_cast<size_t>(i) ? picture.pixels[static_cast<size_t>(i)] : 0xFF808080u;
    const uint32_t a = pixel >> 24;
    // Blends each channel over grey 0xC0 by alpha: a = 255 keeps the channel and a = 0 gives 0xC0.
    // For example, a = 128 on a black channel gives (192 * 127) / 255 = 95.
    auto mix = [a](uint32_t c) { return (c * a + 0xC0u * (255u - a)) / 255u; };
    // Pixels are written as 0x00RRGGBB, dropping alpha.
    data[i] = (mix((pixel >> 16) & 0xFFu) << 16) | (mix((pixel >> 8) & 0xFFu) << 8) | mix(pixel & 0xFFu);
  }
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(data), static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
  // With no image created, data has no owner yet, so it is freed here.
  if (!image) {
    std::free(data);
    return;
  }
  Pixmap pixmap = XCreatePixmap(display, icon, static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<unsigned>(depth));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // The window keeps this background after the pixmap is freed below, and XClearWindow repaints
  // the window with it now.
  XSetWindowBackgroundPixmap(display, icon, pixmap);
  XClearWindow(display, icon);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  XDestroyImage(image);  // frees `data`
}

// Sets the tip as the window's UTF-8 _NET_WM_NAME, replacing any earlier one.
void SetIconTip(Display* display, Window icon, const std::string& tipUtf8) {
  XChangeProperty(display, icon, XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(tipUtf8.data()), static_cast<int>(tipUtf8.size()));
}

// The tray selection belongs to the default screen and is named with that screen's number.
Atom TraySelection(Display* display) {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  return XInternAtom(display, name.c_str(), False);
}

}  // namespace

// Opens the connection on first use and returns -1 when there is none.
int DesktopConnectionFd() {
  Desktop& desktop = State();
  std::lock_guard<std::mutex> lock(desktop.mutex);
  Display* display = OpenLocked(desktop);
  return display ? ConnectionNumber(display) : -1;
}

bool GrabDesktopKey(int vk, unsigned modifiers) {
  Desktop& desktop = State();
  std::lock_guard<std::mutex> lock(desktop.mutex);
  Display* display = OpenLocked(desktop);
  const KeySym sym = KeySymOf(vk);
  if (!display || sym == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display, sym);
  // A code of 0 means the keysym is not on the keyboard map.
  if (code == 0) return false;
  const Grab grab{vk, modifiers, code, MaskOf(modifiers)};
  // Grabs the key under all four lock variants, then calls XSync so every refusal reaches
  // RecordError while it is installed. One refused variant undoes all four, so a key is either
  // grabbed in every lock state or not at all. The earlier handler is restored in both cases, and
  // only a full grab is recorded.
  g_lastError = 0;
  XErrorHandler previous = XSetErrorHandler(RecordError);
  for (unsigned extra : kLockVariants) {
    XGrabKey(display, code, grab.mask | extra, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  const bool refused = g_lastError != 0;
  if (refused) {
    Ungrab(display, grab);
    XSync(display, False);
  }
  XSetErrorHandler(previous);
  if (!refused) desktop.grabs.push_back(grab);
  return !refused;
}

void ReleaseDesktopKey(int vk, unsigned modifiers) {
  Desktop& desktop = State();
  std::lock_guard<std::mutex> lock(desktop.mutex);
  // Never opens the connection. Only the first grab with exactly this vk and these modifiers is
  // removed; an unknown pair does nothing.
  if (!desktop.display) return;
  for (auto it = desktop.grabs.begin(); it != desktop.grabs.end(); ++it) {
    if (it->vk != vk || it->modifiers != modifiers) continue;
    Ungrab(desktop.display, *it);
    XFlush(desktop.display);
    desktop.grabs.erase(it);
    return;
  }
}

// Returns 0 when there is no connection or no tray owns the selection. Otherwise tokens count up
// from 1 and are never reused.
uint64_t DockTrayIcon(const Image& picture, const std::string& tipUtf8) {
  Desktop& desktop = State();
  std::lock_guard<std::mutex> lock(desktop.mutex);
  Display* display = OpenLocked(desktop);
  if (!display) return 0;
  const Window owner = XGetSelectionOwner(display, TraySelection(display));
  if (owner == None) return 0;
  const unsigned w = picture.width > 0 ? static_cast<unsigned>(picture.width) : 16u;
  const unsigned h = picture.height > 0 ? static_cast<unsigned>(picture.height) : 16u;
  // The icon window starts unmapped, at the picture's size or 16 by 16. StructureNotifyMask also
  // selects reparent and destroy notices.
  const Window icon = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, w, h, 0, 0, 0);
  XSelectInput(display, icon, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  // XEmbed protocol version 0, mapped by the tray.
  const long info[2] = {0, 1};
  const Atom embedInfo = XInternAtom(display, "_XEMBED_INFO", False);
  XChangeProperty(display, icon, embedInfo, embedInfo, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(info), 2);
  SetIconPicture(display, icon, picture);
  SetIconTip(display, icon, tipUtf8);
  // The dock request goes to the selection owner as a 32-bit client message that carries the icon
  // window. XSync makes sure it has been sent before the token is recorded.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = owner;
  request.xclient.message_type = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = CurrentTime;
  request.xclient.data.l[1] = kRequestDock;
  request.xclient.data.l[2] = static_cast<long>(icon);
  XSendEvent(display, owner, False, NoEventMask, &request);
  XSync(display, False);
  const uint64_t token = desktop.nextIcon++;
  desktop.icons[icon] = token;
  return token;
}

// Searches by value, because icons is keyed by window; an unknown token does nothing. A token
// exists only once the display has opened, so display is set whenever a token is found.
void ChangeTrayIcon(uint64_t token, const Image& picture, const std::string& tipUtf8) {
  Desktop& desktop = State();
  std::lock_guard<std::mutex> lock(desktop.mutex);
  for (const auto& [icon, held] : desktop.icons) {
    if (held != token) continue;
    SetIconPicture(desktop.display, icon, picture);
    SetIconTip(desktop.display, icon, tipUtf8);
    XFlush(desktop.display);
    return;
  }
}

// Uses the same search by value; an unknown token does nothing, and destroying the window is the
// whole of undocking.
void UndockTrayIcon(uint64_t token) {
  Desktop& desktop = State();
  std::lock_guard<std::mutex> lock(desktop.mutex);
  for (auto it = desktop.icons.begin(); it != desktop.icons.end(); ++it) {
    if (it->second != token) continue;
    // The tray sees its embedded window go.
    XDestroyWindow(desktop.display, it->first);
    XFlush(desktop.display);
    desktop.icons.erase(it);
    return;
  }
}

// Reads only a connection that is already open. Events are collected under the lock and handed to
// sink after it is released, so sink may call the functions above, which take the same mutex,
// without deadlocking.
void PumpDesktopEvents(const std::function<void(const DesktopEvent&)>& sink) {
  std::vector<DesktopEvent> events;
  {
    Desktop& desktop = State();
    std::lock_guard<std::mutex> lock(desktop.mutex);
    Display* display = desktop.display;
    if (!display) return;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress) {
        for (const Grab& grab : desktop.grabs) {
          // Lock bits are masked off and the remaining modifiers must match exactly, so a press
          // with an extra modifier fires nothing. The first matching grab wins.
          if (grab.code == event.xkey.keycode && (event.xkey.state & kModifierBits) == grab.mask) {
            DesktopEvent out;
            out.kind = DesktopEvent::Kind::kHotKey;
            out.vk = grab.vk;
            out.modifiers = grab.modifiers;
            events.push_back(out);
            break;
          }
        }
      } else if (event.type == ButtonPress || event.type == ButtonRelease) {
        auto icon = desktop.icons.find(event.xbutton.window);
        // Presses on windows that are not docked icons are skipped.
        if (icon == desktop.icons.end()) continue;
        const unsigned button = event.xbutton.button;
        if (button < 1 || button > 3) continue;  // wheels and extra buttons
        DesktopEvent out;
        out.kind = DesktopEvent::Kind::kTrayButton;
        out.icon = icon->second;
        out.button = button == 1 ? 1 : button == 3 ? 2 : 3;  // X numbers the middle button 2
        out.down = event.type == ButtonPress;
        if (out.down) {
          LastPress& last = desktop.lastPress;
          // Only presses count. Time is unsigned, so the difference stays correct when the server
          // clock wraps. After a double click the record clears, so a third quick press starts a
          // new pair.
          out.doubleClick = last.icon == out.icon && last.button == out.button &&
                            event.xbutton.time - last.time < kDoubleClickMs;
          last = out.doubleClick ? LastPress{} : LastPress{out.icon, out.button, event.xbutton.time};
        }
        events.push_back(out);
      }
    }
  }
  for (const DesktopEvent& event : events) sink(event);
}

// --- The stand-in tray for tests. ---

namespace {

// A minimal tray for tests, on a connection of its own. It owns the tray selection and records
// each dock request. mutex guards use of the display between the serving thread and the test
// calls. docked counts the requests, and icons lists their windows in order.
struct StandIn {
  std::mutex mutex;
  Display* display = nullptr;
  Window window = 0;
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<int> docked{0};
  std::vector<Window> icons;
};

StandIn& Tray() {
  static StandIn* tray = new StandIn;
  return *tray;
}

// Runs on its own thread until stop is set, draining pending events under the lock. Only client
// messages with the tray opcode and the dock code are recorded.
void ServeStandIn(StandIn& tray) {
  const Atom opcode = XInternAtom(tray.display, "_NET_SYSTEM_TRAY_OPCODE", False);
  while (!tray.stop) {
    {
      std::lock_guard<std::mutex> lock(tray.mutex);
      while (XPending(tray.display) > 0) {
        XEvent event;
        XNextEvent(tray.display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == opcode &&
            event.xclient.data.l[1] == kRequestDock) {
          tray.icons.push_back(static_cast<Window>(event.xclient.data.l[2]));
          ++tray.docked;
        }
      }
    }
    // Waits for the display, and looks at the stop flag a few times a second.
    pollfd watch{ConnectionNumber(tray.display), POLLIN, 0};
    poll(&watch, 1, 100);
  }
}

}  // namespace

// Fails when a tray is already running, when DISPLAY is unset or empty, or when the selection did
// not pass to the new window. Closing the connection on failure also destroys the window made on
// it. On success the counters reset and the serving thread starts.
bool StartStandInTray() {
  StandIn& tray = Tray();
  const char* name = std::getenv("DISPLAY");
  if (tray.display || !name || !*name) return false;
  tray.display = XOpenDisplay(name);
  if (!tray.display) return false;
  tray.window = XCreateSimpleWindow(tray.display, DefaultRootWindow(tray.display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(tray.display, TraySelection(tray.display), tray.window, CurrentTime);
  XSync(tray.display, False);
  if (XGetSelectionOwner(tray.display, TraySelection(tray.display)) != tray.window) {
    XCloseDisplay(tray.display);
    tray.display = nullptr;
    return false;
  }
  tray.stop = false;
  tray.docked = 0;
  tray.thread = std::thread(ServeStandIn, std::ref(tray));
  return true;
}

// Read without the lock, because docked is atomic.
int StandInTrayDocked() { return Tray().docked; }

// Sends a synthetic press and release to the last docked icon. Button 2 becomes X 3, 3 becomes X 2
// and anything else X 1, which undoes the mapping in PumpDesktopEvents. Both events carry time
// CurrentTime, so two calls with the same button arrive 0 ms apart and the second press reads as a
// double click.
bool StandInTrayClick(int button) {
  StandIn& tray = Tray();
  std::lock_guard<std::mutex> lock(tray.mutex);
  if (!tray.display || tray.icons.empty()) return false;
  const unsigned x11Button = button == 2 ? 3u : button == 3 ? 2u : 1u;
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.window = tray.icons.back();
    event.xbutton.button = x11Button;
    event.xbutton.time = CurrentTime;
    event.xbutton.same_screen = True;
    XSendEvent(tray.display, tray.icons.back(), False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  }
  XSync(tray.display, False);
  return true;
}

void StandInTrayFocusDesktop() {
  StandIn& tray = Tray();
  std::lock_guard<std::mutex> lock(tray.mutex);
  if (!tray.display) return;
  XSetInputFocus(tray.display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(tray.display, False);
}

// The thread is joined before the connection closes, so it never reads a closed display. It sees
// stop within one poll wait.
void StopStandInTray() {
  StandIn& tray = Tray();
  if (!tray.display) return;
  tray.stop = true;
  if (tray.thread.joinable()) tray.thread.join();
  XCloseDisplay(tray.display);
  tray.display = nullptr;
  tray.icons.clear();
}

}  // namespace qvwin::backend
