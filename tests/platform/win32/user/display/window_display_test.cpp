/*
 * Tests how windows made through the Win32 calls appear as windows of the display backend. Info
 * reads a window's backend record through GetBackendWindow and GetDisplayWindowInfo, and each test
 * compares it with what the Win32 calls report for visibility, focus, geometry, title, icon and
 * painting. DisplayWindow from the shared fixture makes the window under test, while a window of a
 * class registered here with style 0 gets no backend window at all. The screen size and work area
 * come from QV_SCREEN and QV_WORK_AREA when those are set, and from fixed defaults otherwise.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/backend/display.h"
#include "platform/win32/user/window_table.h"
#include "tests/platform/win32/display_fixture.h"

namespace {

using qvtest::DisplayWindow;

// Adds a test failure, and returns a default-constructed record, when the window has no backend
// record.
qvwin::backend::DisplayWindowInfo Info(HWND window) {
  qvwin::backend::DisplayWindowInfo info;
  EXPECT_TRUE(qvwin::backend::GetDisplayWindowInfo(qvwin::detail::GetBackendWindow(window), &info));
  return info;
}

TEST(WindowDisplay, PopupWindowIsABorderlessDisplayWindowHiddenUntilShown) {
  DisplayWindow w;
  ASSERT_NE(qvwin::detail::GetBackendWindow(w.hwnd()), nullptr);
  EXPECT_FALSE(Info(w.hwnd()).shown);
  EXPECT_TRUE(Info(w.hwnd()).borderless);
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));

  // ShowWindow returns whether the window was visible before: false on this first show, true at
  // the minimize and the hide below. Showing with activation gives the window the focus.
  EXPECT_FALSE(ShowWindow(w.hwnd(), SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w.hwnd()));
  EXPECT_TRUE(Info(w.hwnd()).shown);
  EXPECT_EQ(GetFocus(), w.hwnd());

  // A minimized window still counts as visible but loses the focus; SW_RESTORE gives the focus
  // back.
  EXPECT_TRUE(ShowWindow(w.hwnd(), SW_MINIMIZE));
  EXPECT_TRUE(IsIconic(w.hwnd()));
  EXPECT_TRUE(IsWindowVisible(w.hwnd()));
  EXPECT_EQ(GetFocus(), nullptr);

  ShowWindow(w.hwnd(), SW_RESTORE);
  EXPECT_FALSE(IsIconic(w.hwnd()));
  EXPECT_EQ(GetFocus(), w.hwnd());

  EXPECT_TRUE(ShowWindow(w.hwnd(), SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
  EXPECT_FALSE(Info(w.hwnd()).shown);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(WindowDisplay, ShowingWithoutActivationLeavesTheFocusAlone) {
  DisplayWindow w;
  // SW_SHOWNA shows the window without focusing it; only SetForegroundWindow moves the focus.
  ShowWindow(w.hwnd(), SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(w.hwnd()));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(SetForegroundWindow(w.hwnd()));
  EXPECT_EQ(GetFocus(), w.hwnd());
}

TEST(WindowDisplay, ClientRectangleIsTheWindowSizeAndMovesReachTheDisplay) {
  DisplayWindow w(CS_DBLCLKS, true, 320, 200, 100, 50);
  RECT client{};
  // The client rectangle starts at 0,0 and has exactly the window's size, with no frame taken off.
  ASSERT_TRUE(GetClientRect(w.hwnd(), &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);

  ASSERT_TRUE(MoveWindow(w.hwnd(), 10, 20, 1024, 546, FALSE));
  RECT outer{};
  GetWindowRect(w.hwnd(), &outer);
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.top, 20);
  // No border is added: 10 + 1024 = 1034 and 20 + 546 = 566.
  EXPECT_EQ(outer.right, 1034);
  EXPECT_EQ(outer.bottom, 566);
  const auto info = Info(w.hwnd());
  EXPECT_EQ(info.x, 10);
  EXPECT_EQ(info.y, 20);
  EXPECT_EQ(info.w, 1024);
  EXPECT_EQ(info.h, 546);

  // Subtracting the window's origin (10,20) from (15,30) gives (5,10); ClientToScreen reverses it.
  POINT p{15, 30};
  ASSERT_TRUE(ScreenToClient(w.hwnd(), &p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 10);
  ClientToScreen(w.hwnd(), &p);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 30);
}

TEST(WindowDisplay, CentresInTheWorkAreaTheTestSwitchFixes) {
  // Screen size is written as width x height, and the work area as left,top,right,bottom.
  setenv("QV_SCREEN", "1600x900", 1);
  setenv("QV_WORK_AREA", "0,0,1600,860", 1);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1600);
  EXPECT_EQ(work.bottom, 860);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);

  DisplayWindow w;
  // Centring in the work area: (1600 - 1024) / 2 = 288 and (860 - 738) / 2 = 61. Centring on the
  // full 900-pixel height would give 81 instead.
  MoveWindow(w.hwnd(), (work.right - 1024) / 2, (work.bottom - 738) / 2, 1024, 738, FALSE);
  const auto info = Info(w.hwnd());
  EXPECT_EQ(info.x, 288);
  EXPECT_EQ(info.y, 61);
  unsetenv("QV_SCREEN");
  unsetenv("QV_WORK_AREA");
}

TEST(WindowDisplay, WorkAreaAndScreenAnswerWithoutStartingTheToolkit) {
  // With both variables unset, the defaults apply: a 1280x800 screen whose work area ends 40
  // pixels short at 760.
  unsetenv("QV_SCREEN");
  unsetenv("QV_WORK_AREA");
  const bool runningBefore = qvwin::backend::VideoRunning();
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.left, 0);
  EXPECT_EQ(work.top, 0);
  EXPECT_EQ(work.right, 1280);
  EXPECT_EQ(work.bottom, 760);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
  // VideoRunning is unchanged, so answering these queries did not start the toolkit.
  EXPECT_EQ(qvwin::backend::VideoRunning(), runningBefore);
}

TEST(WindowDisplay, HiddenHelperWindowsGetNoDisplayWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "CQVWnd.DisplayTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  // Style 0 with no size makes a helper window, and the check below shows it gets no backend
  // window.
  HWND helper = CreateWindowExA(0, wc.lpszClassName, "CQVWnd", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(qvwin::detail::GetBackendWindow(helper), nullptr);
  DestroyWindow(helper);
  UnregisterClassA(wc.lpszClassName, nullptr);
}

TEST(WindowDisplay, TitleReachesTheDisplayWindow) {
  DisplayWindow w;
  ASSERT_TRUE(SetWindowTextW(w.hwnd(), u"QV游戏大厅_1"));
  // The UTF-16 title reaches the display window as UTF-8.
  EXPECT_EQ(Info(w.hwnd()).title, std::string(u8"QV游戏大厅_1"));
}

// An icon with a picture of its own: a picture file of one colour, loaded as a pointer shape
// (icons and pointers are one kind of handle).
HICON PictureIcon(uint32_t colour) {
  qvwin::backend::Image picture;
  picture.width = picture.height = 16;
  picture.pixels.assign(16 * 16, colour);
  // The process id and the colour in the name keep the three icons, and concurrent runs, from
  // sharing a file.
  const std::string file = ::testing::TempDir() + "icon_" + std::to_string(getpid()) + "_" + std::to_string(colour) + ".png";
  EXPECT_TRUE(qvwin::backend::SavePng(picture, file));
  // Widening each byte to a char16_t keeps the path intact only while it is ASCII.
  const std::u16string wide(file.begin(), file.end());
  HICON icon = LoadCursorFromFileW(reinterpret_cast<LPCWSTR>(wide.c_str()));
  // The file is removed once it is loaded, and the icon keeps its picture, as IconColour reads it
  // afterwards.
  std::remove(file.c_str());
  return icon;
}

uint32_t IconColour(HWND window) {
  const qvwin::backend::Image icon = Info(window).icon;
  // The first pixel stands for the whole one-colour picture; 0 means no picture reached the
  // display.
  return icon.pixels.empty() ? 0 : icon.pixels[0];
}

// A dialog sets its icons with WM_SETICON: the large one (else the small one) is what the desktop
// shows, before the class's icon, whenever that is set; WM_GETICON answers them, each the
// previous one of its size.
TEST(WindowDisplay, TheWindowsOwnIconReachesTheDisplayWindowBeforeItsClasssIcon) {
  DisplayWindow w;
  const HICON classIcon = PictureIcon(0xFF0000FFu), big = PictureIcon(0xFF00FF00u), small = PictureIcon(0xFFFF0000u);
  ASSERT_TRUE(classIcon && big && small);
  SetClassLongPtrW(w.hwnd(), GCLP_HICON, reinterpret_cast<LONG_PTR>(classIcon));
  EXPECT_EQ(IconColour(w.hwnd()), 0xFF0000FFu) << "the class's icon, while the window has none";

  // WM_SETICON returns the previous icon of that size, which is 0 the first time.
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(IconColour(w.hwnd()), 0xFFFF0000u) << "the small icon, while there is no large one";
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  EXPECT_EQ(IconColour(w.hwnd()), 0xFF00FF00u);
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
  // ICON_SMALL2 is answered with the small icon.
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));

  // Setting the class icon again does not override the window's own icon.
  SetClassLongPtrW(w.hwnd(), GCLP_HICON, reinterpret_cast<LONG_PTR>(classIcon));
  EXPECT_EQ(IconColour(w.hwnd()), 0xFF00FF00u) << "the window's own icon stays";
  // Setting 0 removes the icon and returns the one it replaced; with neither own icon left, the
  // class icon shows again.
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessageW(w.hwnd(), WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(IconColour(w.hwnd()), 0xFF0000FFu) << "without its own, the class's again";
  for (HICON icon : {classIcon, big, small}) DestroyIcon(icon);
}

TEST(WindowDisplay, ShowingPaintsWithAnEraseThatSeesThePaintRectangle) {
  DisplayWindow w(CS_DBLCLKS, true, 320, 200);
  RECT seen{-1, -1, -1, -1};
  int erases = 0;
  // BeginPaint called inside WM_ERASEBKGND must already see the paint rectangle; returning 1
  // reports that the background was erased.
  w.handler = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_ERASEBKGND) return false;
    ++erases;
    PAINTSTRUCT inner;
    BeginPaint(window, &inner);
    seen = inner.rcPaint;
    EndPaint(window, &inner);
    *result = 1;
    return true;
  };
  ShowWindow(w.hwnd(), SW_SHOW);
  RECT update{};
  // Showing leaves the whole client area invalid, and UpdateWindow paints it at once with exactly
  // one erase.
  EXPECT_TRUE(GetUpdateRect(w.hwnd(), &update, FALSE));
  ASSERT_TRUE(UpdateWindow(w.hwnd()));
  EXPECT_EQ(erases, 1);
  EXPECT_EQ(seen.right, 320);
  EXPECT_EQ(seen.bottom, 200);
  EXPECT_FALSE(GetUpdateRect(w.hwnd(), &update, FALSE));
  // Validated: no WM_PAINT waits any more.
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, w.hwnd(), WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST(WindowDisplay, InvalidRectanglesJoinIntoTheirBounds) {
  DisplayWindow w;
  // Invalidating and then validating everything clears whatever area the new window starts with,
  // so only a and b count.
  InvalidateRect(w.hwnd(), nullptr, FALSE);
  ValidateRect(w.hwnd(), nullptr);
  const RECT a{10, 10, 20, 20};
  const RECT b{50, 5, 60, 15};
  InvalidateRect(w.hwnd(), &a, FALSE);
  InvalidateRect(w.hwnd(), &b, TRUE);
  PAINTSTRUCT paint;
  ASSERT_NE(BeginPaint(w.hwnd(), &paint), nullptr);
  // The union of (10,10,20,20) and (50,5,60,15) is (10,5,60,20): the bounding box, not the two
  // pieces.
  EXPECT_EQ(paint.rcPaint.left, 10);
  EXPECT_EQ(paint.rcPaint.top, 5);
  EXPECT_EQ(paint.rcPaint.right, 60);
  EXPECT_EQ(paint.rcPaint.bottom, 20);
  EndPaint(w.hwnd(), &paint);
}

}  // namespace
