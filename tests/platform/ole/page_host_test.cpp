// The embedded page inside its host window: painted into the host's picture at its place, and
// clicks on the host reaching the page's links, in a plain window as in a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ole/page_fixture.h"
#include "platform/ole/page_view.h"
#include "platform/test/input.h"
#include "platform/test/window_capture.h"
#include "platform/win32/scratch_folder.h"
#include "platform/windows.h"

namespace {

// The opaque ARGB form of the RGB(0x20, 0x30, 0x40) that HostProc fills with.
constexpr uint32_t kHostColour = 0xFF203040u;

// Paints the whole client area with the host colour; every other message goes to the default
// procedure.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x30, 0x40));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class PageHost : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"QvPageHostTest";
    RegisterClassW(&wc);
    // WS_CLIPCHILDREN keeps the host's fill out of the page view child, so the captured picture
    // shows the page where the view is.
    host_ = CreateWindowExW(0, u"QvPageHostTest", u"host", WS_POPUP | WS_CLIPCHILDREN, 20, 20, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    folder_.Write("next.html", "<html><body style='margin:0;background-color:#00FF00'></body></html>");
    folder_.Write("start.html",
                  "<html><body style='margin:0;background-color:#0000FF'><a href='next.html' "
                  "style='display:block;width:60px;height:30px;background-color:#FF0000'>next</a></body></html>");
    // The view covers host pixels 50 to 249 by 40 to 159, a 200-by-120 page.
    view_ = qvwin::ole::CreatePageView(host_, RECT{50, 40, 250, 160}, nullptr, false);
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("start.html")));
    ShowWindow(host_, SW_SHOW);
    // Messages are pumped so the host and page are painted before any capture.
    qvwin::test::PumpMessages();
  }
  void TearDown() override {
    DestroyWindow(host_);
    qvwin::test::PumpMessages();
    // Unregistering lets the next test's SetUp register the class again.
    UnregisterClassW(u"QvPageHostTest", nullptr);
  }
  qvwin::test::WindowPicture Host() {
    qvwin::test::WindowPicture picture;
    EXPECT_TRUE(qvwin::test::CaptureWindow(host_, &picture));
    return picture;
  }

  qvtest::ScratchFolder folder_;
  HWND host_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(PageHost, ThePageIsDrawnInsideTheHostAtItsPlace) {
  const auto picture = Host();
  // (20, 20) lies outside the view's rectangle, so it shows the host's own fill.
  EXPECT_EQ(picture.At(20, 20), kHostColour) << "the host around the page";
  // Host (55, 45) is page (5, 5), inside the 60-by-30 red link box at the page's corner.
  EXPECT_EQ(picture.At(55, 45), 0xFFFF0000u) << "the link's box at the page's corner";
  EXPECT_EQ(picture.At(200, 100), 0xFF0000FFu) << "the page's background";
  EXPECT_EQ(picture.At(249, 159), 0xFF0000FFu);
  // The view's right and bottom edges are exclusive, so (250, 160) already belongs to the host.
  EXPECT_EQ(picture.At(250, 160), kHostColour);
}

TEST_F(PageHost, AClickOnTheHostOverALinkFollowsItAndTheHostShowsTheNewPage) {
  std::vector<std::string> followed;
  qvwin::ole::SetPageViewLinkObserver(view_, [&](const std::string& address) { followed.push_back(address); });
  // Beside the link first: nothing.
  qvwin::test::InjectMouse(host_, WM_MOUSEMOVE, 200, 140);
  qvwin::test::InjectMouse(host_, WM_LBUTTONDOWN, 200, 140);
  qvwin::test::InjectMouse(host_, WM_LBUTTONUP, 200, 140);
  qvwin::test::PumpMessages();
  EXPECT_TRUE(followed.empty());
  // Host (60, 50) is page (10, 10), inside the link.
  qvwin::test::InjectMouse(host_, WM_MOUSEMOVE, 60, 50);
  qvwin::test::InjectMouse(host_, WM_LBUTTONDOWN, 60, 50);
  qvwin::test::InjectMouse(host_, WM_LBUTTONUP, 60, 50);
  qvwin::test::PumpMessages();
  // The observer receives the reference resolved against the page's Windows path.
  ASSERT_EQ(followed, std::vector<std::string>{folder_.Windows("next.html")});
  EXPECT_EQ(qvwin::ole::PageViewLocation(view_), folder_.Windows("next.html"));
  const auto picture = Host();
  EXPECT_EQ(picture.At(55, 45), 0xFF00FF00u);
  EXPECT_EQ(picture.At(20, 20), kHostColour);
}

}  // namespace
