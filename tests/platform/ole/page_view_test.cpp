// The WebBrowser stand-in: pages with text, tables, pictures and links, local and over HTTP,
// painted into the view's picture.
#include "platform/ole/page_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ole/page_fixture.h"
#include "platform/win32/scratch_folder.h"
#include "platform/wininet/http_test_server.h"

namespace {

using qvtest::CountPixels;
using qvtest::InkPixels;
using qvtest::ScratchFolder;

// Opaque ARGB values, the form that CountPixels compares against.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class PageView : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = qvtest::MakeParentWindow(400, 300);
    ASSERT_NE(parent_, nullptr);
    // The view's rectangle gives a 320-by-240 picture; false gives no border, so an empty page
    // counts as having no ink.
    view_ = qvwin::ole::CreatePageView(parent_, RECT{10, 10, 330, 250}, nullptr, false);
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }

  // The capture is checked where it is taken, so a failed capture fails the calling test.
  qvwin::backend::Image Picture() {
    qvwin::backend::Image picture;
    EXPECT_TRUE(qvwin::ole::PageViewPicture(view_, &picture));
    return picture;
  }

  ScratchFolder folder_;
  HWND parent_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(PageView, TextIsDrawnAndAnEmptyPageIsWhite) {
  folder_.Write("empty.html", "<html><body></body></html>");
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("empty.html")));
  qvwin::backend::Image picture = Picture();
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 240);
  EXPECT_EQ(InkPixels(picture), 0);

  folder_.Write("text.html", "<html><body style='margin:0'><p style='margin:0'>Hello 欢迎光临</p></body></html>");
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("text.html")));
  picture = Picture();
  // Only a loose count is required in the first line's band, so the font's exact shapes do not
  // matter.
  EXPECT_GT(CountPixels(picture, 0, 0, 200, 30, 0), 40) << "ink where the line is";
  EXPECT_EQ(CountPixels(picture, 0, 60, 320, 240, 0), 0) << "nothing below it";
  EXPECT_EQ(qvwin::ole::PageViewLocation(view_), folder_.Windows("text.html"));
}

TEST_F(PageView, StyleSheetsTablesAndPicturesAreShown) {
  folder_.Write("red.png", qvtest::SolidPng(20, 20, kRed));
  folder_.Write("look.css", "table { background-color: #0000FF; } td { padding: 4px; }");
  folder_.Write("page.html",
                "<html><head><link rel='stylesheet' href='look.css'>"
                "<style>body { margin: 0; } .green { background-color: #00FF00; height: 30px; }</style></head>"
                "<body><div class='green'></div>"
                "<table><tr><td>一</td><td>two</td></tr><tr><td>3</td><td>four</td></tr></table>"
                "<img src='red.png'></body></html>");
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("page.html")));
  qvwin::backend::Image picture = Picture();
  // The 30-pixel green div spans the full 320-pixel width, at least 9600 pixels.
  EXPECT_GE(CountPixels(picture, 0, 0, 320, 30, kGreen), 320 * 30) << "the style element's block";
  EXPECT_GT(CountPixels(picture, 0, 30, 320, 240, kBlue), 200) << "the linked sheet's table";
  // A 20-by-20 picture gives exactly 400 red pixels, so it is drawn once and at its own size.
  EXPECT_EQ(CountPixels(picture, 0, 0, 320, 240, kRed), 400) << "the whole picture, once";
}

TEST_F(PageView, ALinkClickTellsTheObserverAndOpensThePage) {
  folder_.Write("next.html", "<html><body style='margin:0;background-color:#00FF00'></body></html>");
  folder_.Write("start.html",
                "<html><body style='margin:0'><a href='next.html' style='display:block;width:100px;height:40px'>"
                "next</a></body></html>");
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("start.html")));
  std::vector<std::string> followed;
  qvwin::ole::SetPageViewLinkObserver(view_, [&](const std::string& address) { followed.push_back(address); });
  // Paints the page before clicking; the image itself is not used.
  Picture();
  qvtest::Click(view_, 20, 20);
  // The observer is called during the click itself, before any queued message is delivered.
  ASSERT_EQ(followed, std::vector<std::string>{folder_.Windows("next.html")});
  // The page changes only once the pending messages are delivered, as the fixture's comment says a
  // followed link arrives as a message.
  qvtest::DeliverPendingMessages();
  EXPECT_EQ(qvwin::ole::PageViewLocation(view_), folder_.Windows("next.html"));
  // next.html's green background fills all 320 by 240 pixels.
  EXPECT_EQ(CountPixels(Picture(), 0, 0, 320, 240, kGreen), 320 * 240);

  // A click beside the link follows nothing.
  followed.clear();
  folder_.Write("start2.html", "<html><body style='margin:0'><a href='next.html'>x</a><p>plain</p></body></html>");
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("start2.html")));
  Picture();
  // (300, 200) is far from the small inline link in the page's top-left corner.
  qvtest::Click(view_, 300, 200);
  EXPECT_TRUE(followed.empty());
}

TEST_F(PageView, ScriptLinksAreNotFollowed) {
  folder_.Write("script.html",
                "<html><body style='margin:0'><script>document.write('x')</script>"
                "<a href='javascript:alert(1)' style='display:block;width:100px;height:40px'>js</a></body></html>");
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, folder_.Windows("script.html")));
  std::vector<std::string> followed;
  qvwin::ole::SetPageViewLinkObserver(view_, [&](const std::string& address) { followed.push_back(address); });
  Picture();
  qvtest::Click(view_, 20, 20);
  // Messages are delivered anyway, so a queued navigation would have shown up in the location
  // check.
  qvtest::DeliverPendingMessages();
  EXPECT_TRUE(followed.empty());
  EXPECT_EQ(qvwin::ole::PageViewLocation(view_), folder_.Windows("script.html"));
}

TEST_F(PageView, HttpPagesBringTheirSheetsAndPictures) {
  folder_.Write("www/site/index.html",
                "<html><head><link rel='stylesheet' href='css/site.css'></head>"
                "<body><img src='/pics/red.png'><a href='../other.html'>other</a></body></html>");
  folder_.Write("www/site/css/site.css", "body { margin: 0; background-color: #00FF00; }");
  folder_.Write("www/pics/red.png", qvtest::SolidPng(16, 16, kRed));
  qvtest::HttpTestServer server(folder_);
  // The page's relative sheet resolves to /site/css/site.css, and its root-relative picture
  // resolves to /pics/red.png.
  ASSERT_TRUE(qvwin::ole::NavigatePageView(view_, server.Url("/site/index.html")));
  qvwin::backend::Image picture = Picture();
  // 16 by 16 gives exactly 256 red pixels.
  EXPECT_EQ(CountPixels(picture, 0, 0, 320, 240, kRed), 256);
  // Green must cover most of the 76800 pixels, with only the picture and the link text left out.
  EXPECT_GT(CountPixels(picture, 0, 0, 320, 240, kGreen), 320 * 200);
  // The server is stopped before its record is read.
  server.Stop();
  std::string record = server.Record();
  EXPECT_NE(record.find("/site/css/site.css"), std::string::npos);
  EXPECT_NE(record.find("/pics/red.png"), std::string::npos);
}

TEST_F(PageView, AMissingPageShowsTheErrorPage) {
  // A page that cannot be loaded makes the call return false, but the view still shows an error
  // page and reports the requested address.
  EXPECT_FALSE(qvwin::ole::NavigatePageView(view_, folder_.Windows("nothing.html")));
  EXPECT_GT(InkPixels(Picture()), 0);
  EXPECT_EQ(qvwin::ole::PageViewLocation(view_), folder_.Windows("nothing.html"));
}

TEST(PageViewBorder, ASunkenBorderUnlessTheHostAsksForNone) {
  HWND parent = qvtest::MakeParentWindow(200, 200);
  // true asks for the sunken border and false for none; the two views sit side by side in the
  // parent.
  HWND sunken = qvwin::ole::CreatePageView(parent, RECT{0, 0, 100, 100}, nullptr, true);
  HWND flat = qvwin::ole::CreatePageView(parent, RECT{100, 0, 200, 100}, nullptr, false);
  qvwin::backend::Image picture;
  ASSERT_TRUE(qvwin::ole::PageViewPicture(sunken, &picture));
  EXPECT_EQ(picture.pixels[0] | 0xFF000000u, 0xFF808080u);
  // The band from 2 to 97 on each axis is left after the border, and it must be all white.
  EXPECT_EQ(CountPixels(picture, 2, 2, 98, 98, 0), 0) << "white inside the border";
  ASSERT_TRUE(qvwin::ole::PageViewPicture(flat, &picture));
  EXPECT_EQ(InkPixels(picture), 0);
  // A window that is not a page view gives no picture.
  EXPECT_FALSE(qvwin::ole::PageViewPicture(parent, &picture)) << "no page view";
  // Destroying the parent also destroys both page views, which are its children.
  DestroyWindow(parent);
}

}  // namespace
