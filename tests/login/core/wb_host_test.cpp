/*
 * Tests CWBHost, which places a browser view inside a parent window, and CWBClientSite, the OLE
 * site object the browser talks back to. The fixture builds a 420 by 300 parent, finds the view by
 * its window class and captures what it shows. Create must come before Navigate: Navigate returns
 * -5 with no browser and -6 for a null address. Destroy may be called twice.
 */
#include "login/core/wb_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ole/page_fixture.h"
#include "platform/win32/scratch_folder.h"
#include "platform/win32/user/window.h"

namespace {

class WBHost : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = qvtest::MakeParentWindow(420, 300);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }

  // This is the first child of class "QvPageView", or null when none exists, as after Destroy.
  HWND View() const { return FindWindowExA(parent_, nullptr, "QvPageView", nullptr); }
  qvwin::backend::Image Picture() const {
    qvwin::backend::Image picture;
    // A capture that fails marks the test failed and returns an empty image.
    EXPECT_TRUE(qvwin::ole::PageViewPicture(View(), &picture));
    return picture;
  }

  qvtest::ScratchFolder folder_;
  HWND parent_ = nullptr;
};

TEST_F(WBHost, ShowsALocalPageWithoutTheThreeDimensionalBorder) {
  folder_.Write("gameinfo/7.html",
                "<html><body style='margin:0'><h3>比赛说明</h3><table border='1'><tr><td>奖励</td><td>100</td></tr>"
                "</table></body></html>");
  CWBHost host;
  // The rectangle from (20,30) to (320,230) is 300 by 200, which the captured picture must match.
  ASSERT_EQ(host.Create(parent_, RECT{20, 30, 320, 230}), 0);
  ASSERT_NE(View(), nullptr);
  ASSERT_EQ(host.Navigate(folder_.Windows("gameinfo\\7.html").c_str()), 0);
  qvwin::backend::Image picture = Picture();
  EXPECT_EQ(picture.width, 300);
  EXPECT_EQ(picture.height, 200);
  // The alpha byte is forced on so only the colour counts: the top-left pixel must be the page's
  // white, not a border shade.
  EXPECT_EQ(picture.pixels[0] | 0xFF000000u, 0xFFFFFFFFu) << "no border: the page's own white";
  EXPECT_GT(qvtest::InkPixels(picture), 100) << "the heading and the table";
}

TEST_F(WBHost, ARightClickOpensNoMenuAndALinkClickOpensItsPage) {
  folder_.Write("a.html",
                "<html><body style='margin:0'><a href='b.html' style='display:block;width:80px;height:30px'>b</a>"
                "</body></html>");
  folder_.Write("b.html", "<html><body style='background-color:#0000FF'></body></html>");
  CWBHost host;
  ASSERT_EQ(host.Create(parent_, RECT{0, 0, 200, 100}), 0);
  ASSERT_EQ(host.Navigate(folder_.Windows("a.html").c_str()), 0);
  Picture();
  // A right-button release over the link must not navigate, since the handler's ShowContextMenu
  // answers S_OK.
  SendMessageA(View(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(qvwin::ole::PageViewLocation(View()), folder_.Windows("a.html"));
  // (10,10) lies inside the 80 by 30 block link. The navigation is carried by queued messages, so
  // they are delivered before the location is read.
  qvtest::Click(View(), 10, 10);
  qvtest::DeliverPendingMessages();
  EXPECT_EQ(qvwin::ole::PageViewLocation(View()), folder_.Windows("b.html"));
  // b.html is entirely blue, so all 200 times 100 pixels must match.
  EXPECT_EQ(qvtest::CountPixels(Picture(), 0, 0, 200, 100, 0xFF0000FFu), 200 * 100);
}

TEST_F(WBHost, NavigatingWithoutABrowserOrAddressFailsAndDestroyingTwiceIsHarmless) {
  CWBHost host;
  // Navigate before any Create returns -5.
  EXPECT_EQ(host.Navigate("http://127.0.0.1/"), -5);
  ASSERT_EQ(host.Create(parent_, RECT{0, 0, 50, 50}), 0);
  ASSERT_EQ(host.Create(parent_, RECT{0, 0, 60, 60}), 0) << "a second create replaces the first browser";
  HWND view = View();
  ASSERT_NE(view, nullptr);
  // Searching past the first view finds no second one, so the earlier browser's view is gone.
  EXPECT_EQ(FindWindowExA(parent_, view, "QvPageView", nullptr), nullptr) << "only one view";
  EXPECT_EQ(host.Navigate(nullptr), -6) << "no address to convert";
  host.Destroy();
  EXPECT_EQ(View(), nullptr);
  host.Destroy();
  // After Destroy the host is back to having no browser, so Navigate returns -5 again.
  EXPECT_EQ(host.Navigate("x.html"), -5);
}

TEST(WBClientSite, AnswersAsTheTableSays) {
  // The site is built with the frame window and rectangle that GetWindowContext later reports
  // back.
  CWBClientSite site(reinterpret_cast<HWND>(0x1234), RECT{1, 2, 3, 4});
  void* part = nullptr;
  ASSERT_EQ(site.QueryInterface(IID_IUnknown, &part), S_OK);
  // IUnknown resolves to the IOleClientSite base.
  EXPECT_EQ(part, static_cast<IOleClientSite*>(&site));
  ASSERT_EQ(site.QueryInterface(IID_IOleInPlaceSite, &part), S_OK);
  EXPECT_EQ(part, static_cast<IOleInPlaceSite*>(&site));
  // For an interface the site does not give out, the out pointer is set to null along with
  // E_NOINTERFACE.
  EXPECT_EQ(site.QueryInterface(IID_IOleInPlaceFrame, &part), E_NOINTERFACE);
  EXPECT_EQ(part, nullptr);
  ASSERT_EQ(site.QueryInterface(IID_IDocHostUIHandler, &part), S_OK);
  auto* handler = static_cast<IDocHostUIHandler*>(part);
  DOCHOSTUIINFO info = {};
  info.dwFlags = DOCHOSTUIFLAG_DIALOG;
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  // GetHostInfo keeps the caller's DIALOG flag and adds the no-3D-border flag.
  EXPECT_EQ(info.dwFlags, DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER);
  EXPECT_EQ(handler->ShowContextMenu(0, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(site.AddRef(), 1u);
  EXPECT_EQ(site.Release(), 0u);

  // Preset to non-null so the test can see GetContainer write null.
  IOleContainer* container = reinterpret_cast<IOleContainer*>(1);
  EXPECT_EQ(site.GetContainer(&container), E_NOINTERFACE);
  EXPECT_EQ(container, nullptr);
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO frameInfo = {};
  // Position and clip both come from the construction rectangle: right is 3 and bottom is 4. The
  // document window comes back null.
  ASSERT_EQ(site.GetWindowContext(&frame, &document, &position, &clip, &frameInfo), S_OK);
  EXPECT_EQ(frame, static_cast<IOleInPlaceFrame*>(&site));
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(position.right, 3);
  EXPECT_EQ(clip.bottom, 4);
  EXPECT_EQ(frameInfo.hwndFrame, reinterpret_cast<HWND>(0x1234));
  EXPECT_FALSE(frameInfo.fMDIApp);

  // CWBStorage accepts SetClass, while Commit and even QueryInterface answer E_NOTIMPL.
  CWBStorage storage;
  EXPECT_EQ(storage.SetClass(CLSID_WebBrowser), S_OK);
  EXPECT_EQ(storage.Commit(0), E_NOTIMPL);
  EXPECT_EQ(storage.QueryInterface(IID_IStorage, &part), E_NOTIMPL);
}

}  // namespace
