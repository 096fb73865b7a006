/*
 * Checks tray icons and menus against a test window. Shell_NotifyIconW keeps icons by window and
 * id; the test hooks find them and simulate a click, which posts the icon's callback message.
 * Popup menus offer no choice without a user, so the ChooseMenuItems hook picks an item instead
 * and ClearMenuChoice removes it. Each test drains the window's messages before an action, so the
 * next Drain holds only what that action posted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/test/shell_hooks.h"
#include "tests/platform/win32/display_fixture.h"

namespace {

using qvtest::DisplayWindow;

// Builds an icon record with id 101, callback message 1076, an icon and a tip. The record size is
// passed in so tests can try other sizes. The record starts zeroed, so the copied tip keeps a
// terminating zero.
NOTIFYICONDATAW IconData(HWND window, DWORD size) {
  NOTIFYICONDATAW data{};
  data.cbSize = size;
  data.hWnd = window;
  data.uID = 101;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = 1076;
  data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  const std::u16string tip = u"QV_游戏";
  std::copy(tip.begin(), tip.end(), data.szTip);
  return data;
}

TEST(TrayIcon, IsRecordedAndAClickPostsItsCallback) {
  DisplayWindow w;
  NOTIFYICONDATAW data = IconData(w.hwnd(), 956);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  // A second add for the same window and id fails.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  qvwin::test::TrayIcon icon;
  ASSERT_TRUE(qvwin::test::FindTrayIcon(w.hwnd(), 101, &icon));
  EXPECT_EQ(icon.callbackMessage, 1076u);
  EXPECT_EQ(icon.tip, u"QV_游戏");
  EXPECT_EQ(icon.icon, data.hIcon);

  w.Drain();
  // The simulated click posts the callback with the icon id in wParam and the mouse message in
  // lParam.
  ASSERT_TRUE(qvwin::test::ClickTrayIcon(w.hwnd(), 101, WM_RBUTTONDOWN));
  const auto got = w.Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, 1076u);
  EXPECT_EQ(got[0].wParam, 101u);
  EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(WM_RBUTTONDOWN));

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(qvwin::test::FindTrayIcon(w.hwnd(), 101, nullptr));
  // Deleting an icon that is already gone fails.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
}

TEST(TrayIcon, AcceptsTheRecordSizesProgramsUseAndRefusesOthers) {
  DisplayWindow w;
  NOTIFYICONDATAW ours = IconData(w.hwnd(), sizeof(NOTIFYICONDATAW));
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &ours));
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &ours));
  NOTIFYICONDATAW odd = IconData(w.hwnd(), 123);
  // Size 123 is refused while 956 and sizeof(NOTIFYICONDATAW) are taken; a null record is refused
  // too.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &odd));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
}

HMENU TrayMenu() {
  HMENU menu = CreatePopupMenu();
  // The ids are not in item order: the last item, at index 3, has id 1127.
  AppendMenuW(menu, MF_STRING, 1124, u"显示【QV】游戏");
  AppendMenuW(menu, MF_STRING, 1125, u"隐藏【QV】游戏");
  AppendMenuW(menu, MF_STRING, 1128, u"关于QV 游戏平台");
  AppendMenuW(menu, MF_STRING, 1127, u"退出");
  return menu;
}

TEST(PopupMenu, ReturnsAtOnceWithNothingChosenHeadless) {
  DisplayWindow w;
  HMENU menu = TrayMenu();
  w.Drain();
  // With no chooser set, tracking returns FALSE at once and posts nothing.
  EXPECT_FALSE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 10, 10, 0, w.hwnd(), nullptr));
  EXPECT_TRUE(w.Drain().empty());
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST(PopupMenu, AChosenEnabledItemPostsItsCommandAndAGreyedOneNothing) {
  DisplayWindow w;
  HMENU menu = TrayMenu();
  // EnableMenuItem returns the item's previous state, and -1 for an id the menu lacks.
  EXPECT_EQ(EnableMenuItem(menu, 1125, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, 9999, MF_GRAYED), -1);
  std::vector<qvwin::test::MenuItem> items;
  ASSERT_TRUE(qvwin::test::ReadMenu(menu, &items));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].id, 1125u);
  EXPECT_FALSE(items[1].enabled);
  EXPECT_EQ(items[3].text, u"退出");

  UINT pick = 1125;
  // The chooser captures pick by reference, so changing pick changes what the next TrackPopupMenu
  // chooses.
  qvwin::test::ChooseMenuItems([&](HMENU, const std::vector<qvwin::test::MenuItem>&) { return pick; });
  w.Drain();
  // Choosing the greyed item counts as nothing chosen: FALSE, and no message is posted.
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, w.hwnd(), nullptr));
  EXPECT_TRUE(w.Drain().empty());
  pick = 1127;
  // Choosing an enabled item posts WM_COMMAND with the item id in wParam.
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, w.hwnd(), nullptr));
  const auto got = w.Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_COMMAND);
  EXPECT_EQ(got[0].wParam, 1127u);
  // With TPM_RETURNCMD the chosen id becomes the return value.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, w.hwnd(), nullptr), 1127);
  // Removing the chooser lets later tracking in this process choose nothing again.
  qvwin::test::ClearMenuChoice();
  DestroyMenu(menu);
}

TEST(SystemMenu, LosesTheCommandsDeletedFromIt) {
  DisplayWindow w;
  HMENU system = GetSystemMenu(w.hwnd(), FALSE);
  ASSERT_NE(system, nullptr);
  // Called again with FALSE, GetSystemMenu returns the same menu, so deletions stay in it.
  EXPECT_EQ(GetSystemMenu(w.hwnd(), FALSE), system);
  const int before = GetMenuItemCount(system);
  EXPECT_TRUE(DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND));
  EXPECT_TRUE(DeleteMenu(system, SC_RESTORE, MF_BYCOMMAND));
  EXPECT_TRUE(DeleteMenu(system, SC_SIZE, MF_BYCOMMAND));
  // A command that was already deleted cannot be deleted twice.
  EXPECT_FALSE(DeleteMenu(system, SC_SIZE, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(system), before - 3);
  // GetMenuState returns -1 for a command the menu no longer holds.
  EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

}  // namespace
