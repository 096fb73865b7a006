// Layered windows and window regions: what the desktop shows of a window, read from its
// composed picture, and where clicks fall through.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/test/input.h"
#include "platform/test/window_capture.h"
#include "platform/windows.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The static vector outlives each test, so SetUp clears it; HalvesProc appends each left-button
// press it receives.
std::vector<MSG>& Clicks() {
  static std::vector<MSG> clicks;
  return clicks;
}

// Blue on the left half, pure red on the right half.
LRESULT CALLBACK HalvesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Make creates the window 100 by 60, so the split falls at x = 50; the tests read blue at x = 10
  // and red at x = 90.
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    RECT left = client, right = client;
    left.right = right.left = client.right / 2;
    HBRUSH blue = CreateSolidBrush(kBlue), red = CreateSolidBrush(kRed);
    FillRect(dc, &left, blue);
    FillRect(dc, &right, red);
    DeleteObject(blue);
    DeleteObject(red);
    EndPaint(window, &paint);
    return 0;
  }
  // The message is recorded before default handling, with the client x in the low word of lParam.
  if (message == WM_LBUTTONDOWN) Clicks().push_back(MSG{window, message, wParam, lParam, 0, {}});
  return DefWindowProcW(window, message, wParam, lParam);
}

class LayeredWindow : public ::testing::Test {
 protected:
  // The class is registered for each test and unregistered in TearDown, with HalvesProc drawing
  // every window of it.
  void SetUp() override {
    Clicks().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = HalvesProc;
    wc.lpszClassName = u"LayeredHalves";
    RegisterClassW(&wc);
  }
  void TearDown() override {
    // Messages are pumped after DestroyWindow so the window has finished going away before its
    // class is unregistered.
    if (IsWindow(window)) DestroyWindow(window);
    qvwin::test::PumpMessages();
    UnregisterClassW(u"LayeredHalves", nullptr);
  }
  // Pumping after ShowWindow lets WM_PAINT draw the two halves before any capture.
  void Make(DWORD exStyle) {
    window = CreateWindowExW(exStyle, u"LayeredHalves", u"shape", WS_POPUP, 40, 40, 100, 60, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    qvwin::test::PumpMessages();
  }
  qvwin::test::WindowPicture Composed() {
    qvwin::test::WindowPicture picture;
    EXPECT_TRUE(qvwin::test::CaptureComposedWindow(window, &picture));
    return picture;
  }
  // Composed pixels carry alpha in the top byte and colour as 0xRRGGBB in the lower three.
  static unsigned AlphaAt(const qvwin::test::WindowPicture& p, int x, int y) { return p.At(x, y) >> 24; }

  HWND window = nullptr;
};

struct AttributeCase {
  const char* name;
  DWORD flags;
  BYTE alpha;
  // Alpha values are what the composed picture reports, from 0 for hidden to 255 for opaque.
  unsigned blueAlpha;  // what the desktop shows of the blue half
  unsigned redAlpha;   // and of the red (key) half
};

class LayeredAttributes : public LayeredWindow, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(LayeredAttributes, KeyAndAlphaDecideWhatTheDesktopShows) {
  Make(WS_EX_LAYERED);
  // The key is always red and the alpha always comes from the case, but each only counts if its
  // LWA_ flag is set.
  ASSERT_TRUE(SetLayeredWindowAttributes(window, kRed, GetParam().alpha, GetParam().flags));
  const auto picture = Composed();
  EXPECT_EQ(AlphaAt(picture, 10, 30), GetParam().blueAlpha);
  EXPECT_EQ(AlphaAt(picture, 90, 30), GetParam().redAlpha);
  // The colours stay as drawn.
  EXPECT_EQ(picture.At(10, 30) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(picture.At(90, 30) & 0xFFFFFFu, 0xFF0000u);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  // GetLayeredWindowAttributes hands back the key, alpha and flags exactly as they were set.
  ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
  EXPECT_EQ(key, kRed);
  EXPECT_EQ(alpha, GetParam().alpha);
  EXPECT_EQ(flags, GetParam().flags);
}

// The case name becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, LayeredAttributes,
    ::testing::Values(AttributeCase{"ColourKeyCutsRed", LWA_COLORKEY, 0, 255, 0},
                      AttributeCase{"HalfAlphaAllOver", LWA_ALPHA, 128, 128, 128},
                      AttributeCase{"KeyAndAlpha", LWA_COLORKEY | LWA_ALPHA, 128, 128, 0},
                      AttributeCase{"FullAlphaIsOpaque", LWA_ALPHA, 255, 255, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayeredWindow, AttributesNeedTheLayeredStyleAndLeaveOtherWindowsOpaque) {
  Make(0);
  SetLastError(0);
  // On a window without WS_EX_LAYERED the call fails, sets ERROR_INVALID_PARAMETER and the red
  // half stays fully opaque.
  EXPECT_FALSE(SetLayeredWindowAttributes(window, kRed, 0, LWA_COLORKEY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(AlphaAt(Composed(), 90, 30), 255u);
  // The style added later, as a dialog does once it is made, takes the key.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(window, kRed, 0, LWA_COLORKEY));
  EXPECT_EQ(AlphaAt(Composed(), 90, 30), 0u);
  // And taking the style away shows the window whole again.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_LAYERED));
  // Only the style is cleared; the attributes set before are no longer applied.
  EXPECT_EQ(AlphaAt(Composed(), 90, 30), 255u);
}

TEST_F(LayeredWindow, ClicksOnKeyPixelsFallThroughTheWindow) {
  Make(WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(window, kRed, 0, LWA_COLORKEY));
  // The press at x = 90 lands on key-red pixels and passes through, so only the press at x = 10
  // reaches HalvesProc.
  qvwin::test::InjectMouse(window, WM_LBUTTONDOWN, 90, 30);
  qvwin::test::InjectMouse(window, WM_LBUTTONUP, 90, 30);
  qvwin::test::InjectMouse(window, WM_LBUTTONDOWN, 10, 30);
  qvwin::test::InjectMouse(window, WM_LBUTTONUP, 10, 30);
  qvwin::test::PumpMessages();
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(LOWORD(Clicks()[0].lParam), 10);
}

TEST_F(LayeredWindow, UpdateLayeredWindowTakesPremultipliedPixelsMovesAndSizes) {
  Make(WS_EX_LAYERED);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4;
  // A negative height makes the DIB top-down, so row 0 is the first four values in pixels.
  info.bmiHeader.biHeight = -2;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Row 0: opaque blue, white at alpha 128 (premultiplied 128, 128, 128), nothing, red at 255.
  const uint32_t pixels[8] = {0xFF0000FFu, 0x80808080u, 0x00000000u, 0xFFFF0000u,
                              0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
  // Each value is 0xAARRGGBB with colour already multiplied by alpha, so 0x80808080 is white at
  // half alpha.
  std::memcpy(bits, pixels, sizeof(pixels));
  POINT to{70, 80}, from{0, 0};
  SIZE size{4, 2};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Along with the pixels, to and size move the window to (70, 80) and resize it to 4 by 2;
  // AC_SRC_ALPHA with a constant alpha of 255 uses each pixel's own alpha unscaled.
  ASSERT_TRUE(UpdateLayeredWindow(window, nullptr, &to, &size, memory, &from, 0, &blend, ULW_ALPHA));
  // The DC and bitmap are released straight after the update, so the window's picture does not
  // depend on them.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 70);
  EXPECT_EQ(placed.top, 80);
  EXPECT_EQ(placed.right - placed.left, 4);
  EXPECT_EQ(placed.bottom - placed.top, 2);
  const auto picture = Composed();
  ASSERT_EQ(picture.width, 4);
  EXPECT_EQ(picture.At(0, 0), 0xFF0000FFu);
  // The composed picture holds straight colour: 0x80 divided back out of 128, 128, 128 gives
  // white.
  EXPECT_EQ(picture.At(1, 0), 0x80FFFFFFu);
  EXPECT_EQ(picture.At(2, 0) >> 24, 0u);
  EXPECT_EQ(picture.At(3, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.At(2, 1), 0xFF00FF00u);
  // A window that draws itself through UpdateLayeredWindow has no attributes to read.
  EXPECT_FALSE(GetLayeredWindowAttributes(window, nullptr, nullptr, nullptr));
}

TEST_F(LayeredWindow, WindowRegionCutsEverythingOutsideIt) {
  Make(0);
  // The region is in window coordinates, so only x 10 to 29 and y 10 to 19 stay visible.
  HRGN region = CreateRectRgn(10, 10, 30, 20);
  // After SetWindowRgn succeeds the system owns the region, so the test never deletes it.
  ASSERT_EQ(SetWindowRgn(window, region, TRUE), 1);
  qvwin::test::PumpMessages();
  const auto picture = Composed();
  EXPECT_EQ(AlphaAt(picture, 15, 15), 255u);
  EXPECT_EQ(AlphaAt(picture, 5, 15), 0u);
  // y = 25 lies below the region's bottom edge at 20.
  EXPECT_EQ(AlphaAt(picture, 15, 25), 0u);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the window's region into an existing region handle and returns its kind,
  // one rectangle here.
  EXPECT_EQ(GetWindowRgn(window, copy), SIMPLEREGION);
  RECT box{};
  GetRgnBox(copy, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 20);
  // No region: the whole window again.
  SetWindowRgn(window, nullptr, TRUE);
  // With the region removed there is nothing to copy, so GetWindowRgn returns ERROR.
  EXPECT_EQ(GetWindowRgn(window, copy), ERROR);
  EXPECT_EQ(AlphaAt(Composed(), 5, 15), 255u);
  DeleteObject(copy);
}

}  // namespace
