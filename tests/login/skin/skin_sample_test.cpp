// The skin-kit sample: a skinned dialog with every control, driven by injected input and saved
// as pictures (in QV_SAMPLE_PICTURES, else a folder under the system's temporary folder).
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
