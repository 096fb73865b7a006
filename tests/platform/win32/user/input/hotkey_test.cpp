#include <gtest/gtest.h>

#include "tests/platform/win32/display_fixture.h"

namespace {

using qvtest::DisplayWindow;
using qvwin::test::InjectKey;

void PressCtrlAltX(HWND window) {
  InjectKey(window, VK_CONTROL, true);
  InjectKey(window, VK_MENU, true);
  InjectKey(window, 'X', true);
  InjectKey(window, 'X', false);
  InjectKey(window, VK_MENU, false);
  InjectKey(window, VK_CONTROL, false);
}

TEST(HotKey, PostsWmHotkeyOnlyWhileTheProgramHasTheFocus) {
  DisplayWindow w;
  const ATOM atom = GlobalAddAtomA("QV_游戏");
  ASSERT_GE(atom, 0xC000);
  ASSERT_TRUE(RegisterHotKey(w.hwnd(), atom, MOD_CONTROL | MOD_ALT, 'X'));

  // Shown without activation: nothing of ours has the focus, so the chord is plain keys.
  ShowWindow(w.hwnd(), SW_SHOWNA);
  w.Drain();
  PressCtrlAltX(w.hwnd());
  for (const MSG& m : w.Drain()) EXPECT_NE(m.message, WM_HOTKEY);

  SetForegroundWindow(w.hwnd());
  w.Drain();
  PressCtrlAltX(w.hwnd());
  const auto got = w.Drain();
  int hotKeys = 0;
  for (const MSG& m : got) {
    if (m.message == WM_HOTKEY) {
      ++hotKeys;
      EXPECT_EQ(m.hwnd, w.hwnd());
      EXPECT_EQ(m.wParam, static_cast<WPARAM>(atom));
      EXPECT_EQ(m.lParam, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'X'));
    }
    // The press that made the hot key is consumed.
    EXPECT_FALSE((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == 'X');
  }
  EXPECT_EQ(hotKeys, 1);

  EXPECT_TRUE(UnregisterHotKey(w.hwnd(), atom));
  PressCtrlAltX(w.hwnd());
  for (const MSG& m : w.Drain()) EXPECT_NE(m.message, WM_HOTKEY);
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
}

TEST(HotKey, ACombinationHeldAlreadyIsRefused) {
  DisplayWindow w;
  ASSERT_TRUE(RegisterHotKey(w.hwnd(), 1, MOD_SHIFT, VK_F4));
  EXPECT_FALSE(RegisterHotKey(w.hwnd(), 2, MOD_SHIFT, VK_F4));
  EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
  EXPECT_FALSE(UnregisterHotKey(w.hwnd(), 2));
  EXPECT_TRUE(UnregisterHotKey(w.hwnd(), 1));
}

TEST(HotKey, AtomsAreSharedByNameAndCountedUntilDeleted) {
  const ATOM first = GlobalAddAtomA("HotKey.Atom");
  EXPECT_EQ(GlobalAddAtomA("hotkey.atom"), first);
  EXPECT_EQ(GlobalFindAtomA("HOTKEY.ATOM"), first);
  EXPECT_EQ(GlobalDeleteAtom(first), 0);
  EXPECT_EQ(GlobalFindAtomA("HotKey.Atom"), first);
  EXPECT_EQ(GlobalDeleteAtom(first), 0);
  EXPECT_EQ(GlobalFindAtomA("HotKey.Atom"), 0);
  EXPECT_EQ(GlobalAddAtomA("#42"), 42);
  EXPECT_EQ(GlobalAddAtomA(nullptr), 0);
}

}  // namespace

namespace {

// With no tray to click, a window that its program would bring back only through its tray icon
// is never hidden; any other window is, and so is one with a key of the (headless) desktop.
TEST(HotKey, AWindowOnlyATrayIconCouldShowAgainIsNeverHidden) {
  enum class WayBack { kNone, kHotKey, kTrayIcon };
  DisplayWindow w;
  for (WayBack way : {WayBack::kNone, WayBack::kHotKey, WayBack::kTrayIcon}) {
    ShowWindow(w.hwnd(), SW_SHOW);
    w.Drain();
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = w.hwnd();
    data.uID = 1;
    if (way == WayBack::kHotKey) {
      ASSERT_TRUE(RegisterHotKey(w.hwnd(), 7, MOD_CONTROL | MOD_ALT, 'Z'));
    }
    if (way == WayBack::kTrayIcon) {
      ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    }
    EXPECT_TRUE(ShowWindow(w.hwnd(), SW_HIDE)) << "it was visible";
    EXPECT_EQ(IsWindowVisible(w.hwnd()) != FALSE, way == WayBack::kTrayIcon) << static_cast<int>(way);
    if (way == WayBack::kHotKey) UnregisterHotKey(w.hwnd(), 7);
    if (way == WayBack::kTrayIcon) Shell_NotifyIconW(NIM_DELETE, &data);
    w.Drain();
  }
}

}  // namespace

namespace {

// The headless desktop's keys: pressed wherever the focus is, they reach the window that holds
// them, hidden or not; a window with one may hide even beside a tray icon no tray shows; and
// once released the key reaches nobody.
TEST(HotKey, AKeyOfTheHeadlessDesktopBringsAHiddenWindowBack) {
  DisplayWindow w;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = w.hwnd();
  data.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  ASSERT_TRUE(RegisterHotKey(w.hwnd(), 9, MOD_CONTROL | MOD_ALT, 'X'));
  ShowWindow(w.hwnd(), SW_SHOW);
  ShowWindow(w.hwnd(), SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
  w.Drain();
  EXPECT_FALSE(qvwin::test::PressDesktopKey('X', MOD_CONTROL)) << "nobody holds Ctrl+X";
  ASSERT_TRUE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
  int hotKeys = 0;
  for (const MSG& m : w.Drain()) {
    if (m.message != WM_HOTKEY) continue;
    ++hotKeys;
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(m.lParam, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'X'));
  }
  EXPECT_EQ(hotKeys, 1);
  EXPECT_TRUE(UnregisterHotKey(w.hwnd(), 9));
  EXPECT_FALSE(qvwin::test::PressDesktopKey('X', MOD_CONTROL | MOD_ALT));
  Shell_NotifyIconW(NIM_DELETE, &data);
}

}  // namespace
