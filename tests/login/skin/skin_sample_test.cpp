// The skin-kit sample: a skinned dialog with every control, driven by injected input and saved
// as pictures (in QV_SAMPLE_PICTURES, else a folder under the system's temporary folder).
#include <gtest/gtest.h>

#include <filesystem>

#include "login/core/wb_host.h"
#include "platform/ole/page_view.h"
#include "platform/win32/scratch_folder.h"
#include "support/sample_pictures.h"
#include "tests/login/skin/skin_fixture.h"

namespace {

using namespace skintest;

std::string PictureFolder() { return qvtest::SamplePictureFolder(); }

class AccountSink : public IEditInputSink {
 public:
  void OnAccountSelect(LPCSTR, int) override {}
  void OnAccountDelete(LPCSTR, int) override {}
};

TEST_F(SkinTest, SampleDialogDrivenByInputIsSavedAsPictures) {
  static const char* kAccounts[] = {"player_one", "player_two", "guest"};
  AccountSink sink;
  for (const char* account : kAccounts) dialog.combo.AddString(account);
  dialog.combo.SetEditInputSink(&sink);
  dialog.label.SetText("Skin sample");
  dialog.progress.SetPos(60, 100);
  const std::string folder = PictureFolder();
  ASSERT_TRUE(qvwin::test::SaveWindowPicture(dialog.m_hWnd, folder + "/skin_sample_idle.png"));

  // Tick the box, type into the edit box, then rest the pointer on the button.
  Click(At(dialog.check, 6, 6));
  Click(At(dialog.edit, 5, 5));
  for (int key : {int{'Q'}, int{'V'}, VK_SPACE, int{'S'}, int{'K'}, int{'I'}, int{'N'}}) {
    qvwin::test::InjectKey(dialog.m_hWnd, key, true);
    qvwin::test::InjectKey(dialog.m_hWnd, key, false);
  }
  const POINT button = At(dialog.button, 10, 5);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, button.x, button.y);
  qvwin::test::PumpMessages();
  CString typed;
  dialog.edit.GetWindowText(typed);
  EXPECT_STREQ(typed, "qv skin");
  EXPECT_EQ(dialog.check.GetCheck(), BST_CHECKED);
  EXPECT_TRUE(dialog.button.IsHovered());
  ASSERT_TRUE(qvwin::test::SaveWindowPicture(dialog.m_hWnd, folder + "/skin_sample_driven.png"));

  // The account list dropped, its second row under the pointer.
  dialog.combo.DropButton().SendMessage(BM_CLICK);
  qvwin::test::PumpMessages();
  HWND list = GetCapture();
  ASSERT_NE(list, nullptr);
  const int h = dialog.combo.GetItemHeight(0);
  qvwin::test::InjectMouse(list, WM_MOUSEMOVE, 10, h + h / 2);
  qvwin::test::PumpMessages();
  ASSERT_TRUE(qvwin::test::SaveWindowPicture(list, folder + "/skin_sample_dropped_list.png"));
  qvwin::test::WindowPicture rows;
  ASSERT_TRUE(qvwin::test::CaptureWindow(list, &rows));
  // The hot row is drawn selected: the kit's blue, with the row mark at its right end. Read
  // right of the names, where no glyph's ink can fall.
  EXPECT_EQ(rows.At(80, h + h / 2), 0xFF6BC0FEu);
  EXPECT_EQ(rows.At(80, h / 2), 0xFFFFFFFFu);
}

TEST_F(SkinTest, SampleDialogShowsItsEmbeddedPageAndFollowsALinkClickedOnTheDialog) {
  qvtest::ScratchFolder pages;
  pages.Write("next.html", "<html><body style='margin:0;background-color:#00FF00'><p>next page</p></body></html>");
  pages.Write("start.html",
              "<html><body style='margin:0;background-color:#FFFFFF'><h4>QV 游戏</h4>"
              "<a href='next.html' style='display:block;height:20px;background-color:#FF0000'>next</a>"
              "<table border='1'><tr><td>奖励</td><td>100</td></tr></table></body></html>");
  // The host child and its browser, as Login's window makes them.
  const RECT place{175, 15, 275, 125};
  HWND hostChild = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, dialog.m_hWnd, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(hostChild, nullptr);
  CWBHost browser;
  ASSERT_EQ(browser.Create(hostChild, RECT{0, 0, place.right - place.left, place.bottom - place.top}), 0);
  ASSERT_EQ(browser.Navigate(pages.Windows("start.html").c_str()), 0);
  qvwin::test::PumpMessages();
  ASSERT_TRUE(qvwin::test::SaveWindowPicture(dialog.m_hWnd, PictureFolder() + "/skin_sample_page.png"));
  // The page sits in the dialog's picture at its place: white page, red link row, the skin
  // around it.
  EXPECT_EQ(Pixel(place.left + 2, place.top + 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(place.left - 2, place.top + 2), kBackColour);
  int linkY = -1;
  for (int y = place.top; y < place.bottom && linkY < 0; ++y) {
    if (Pixel(place.right - 3, y) == 0xFFFF0000u) linkY = y;
  }
  ASSERT_GE(linkY, 0) << "the link's red row";
  HWND view = FindWindowExA(hostChild, nullptr, "QvPageView", nullptr);
  ASSERT_NE(view, nullptr);
  Click(POINT{place.right - 3, linkY + 2});
  EXPECT_EQ(qvwin::ole::PageViewLocation(view), pages.Windows("next.html"));
  EXPECT_EQ(Pixel(place.right - 3, place.bottom - 3), 0xFF00FF00u);
  ASSERT_TRUE(qvwin::test::SaveWindowPicture(dialog.m_hWnd, PictureFolder() + "/skin_sample_page_followed.png"));
  browser.Destroy();
}

}  // namespace
