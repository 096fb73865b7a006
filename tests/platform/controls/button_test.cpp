// Buttons: clicks by mouse and key, check boxes, owner drawing and their pictures.
#include <gtest/gtest.h>

#include "tests/platform/controls/dialog_fixture.h"

namespace {

using qvtest::Command;
using qvtest::TemplateDialog;

// Four buttons: 10 a plain push button, 11 an automatic check box, 12 owner drawn, and 13
// disabled. Place converts each one's template rectangle into client pixels.
const char kButtons[] =
    "RECT 0 0 200 100\n"
    "STYLE WS_POPUP\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 10 Button 10 10 60 14 \"Push\" WS_TABSTOP\n"
    "CONTROL 11 Button 10 30 60 10 \"Check\" BS_AUTOCHECKBOX | WS_TABSTOP\n"
    "CONTROL 12 Button 10 50 60 14 \"\" BS_OWNERDRAW\n"
    "CONTROL 13 Button 100 10 60 14 \"Off\" WS_DISABLED\n";

// commands holds the (id, code) pairs of the dialog's WM_COMMAND messages, cleared once the dialog
// is made. Every click sends BN_CLICKED, and the automatic box flips its own check.
TEST(Button, AClickInsideSendsClickedAndAnAutomaticCheckBoxTogglesEachTime) {
  TemplateDialog d(kButtons);
  d.Click(10);
  d.Click(11);
  EXPECT_EQ(SendMessageW(d.Item(11), BM_GETCHECK, 0, 0), BST_CHECKED);
  d.Click(11);
  EXPECT_EQ(SendMessageW(d.Item(11), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  const std::vector<Command> expected = {{10, BN_CLICKED}, {11, BN_CLICKED}, {11, BN_CLICKED}};
  EXPECT_EQ(d.commands, expected);
}

TEST(Button, APressReleasedOutsideClicksNothing) {
  TemplateDialog d(kButtons);
  const RECT r = d.Place(10);
  // The press lands two pixels inside the button, which must take the mouse capture.
  qvwin::test::InjectMouse(d.hwnd(), WM_LBUTTONDOWN, r.left + 2, r.top + 2);
  qvwin::test::PumpMessages();
  EXPECT_EQ(GetCapture(), d.Item(10));
  // The release comes 40 pixels past the bottom-right corner, so no BN_CLICKED is sent and the
  // capture is released.
  qvwin::test::InjectMouse(d.hwnd(), WM_MOUSEMOVE, r.right + 40, r.bottom + 40);
  qvwin::test::InjectMouse(d.hwnd(), WM_LBUTTONUP, r.right + 40, r.bottom + 40);
  qvwin::test::PumpMessages();
  EXPECT_TRUE(d.commands.empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Button, ADisabledButtonTakesNoClick) {
  TemplateDialog d(kButtons);
  // The click lands on the disabled button's centre, and it must send no command.
  d.Click(13);
  EXPECT_TRUE(d.commands.empty());
}

TEST(Button, SpaceOnTheFocusedButtonClicksIt) {
  TemplateDialog d(kButtons);
  SetFocus(d.Item(11));
  // Key sends through Pump, which gives keys to IsDialogMessageW first, as the modal loop does;
  // space on the focused automatic box checks it.
  d.Key(VK_SPACE);
  EXPECT_EQ(SendMessageW(d.Item(11), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST(Button, OwnerDrawnButtonsAskTheParentWithTheirState) {
  TemplateDialog d(kButtons);
  std::vector<UINT> states;
  // Returning TRUE marks WM_DRAWITEM as handled; each call's itemState is kept so the press and
  // release states can be compared.
  d.handler = [&](UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message != WM_DRAWITEM) return 0;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(item->CtlType, static_cast<UINT>(ODT_BUTTON));
    states.push_back(item->itemState);
    RECT r = item->rcItem;
    FillRect(item->hDC, &r, GetStockObject(BLACK_BRUSH) ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : nullptr);
    return TRUE;
  };
  const RECT r = d.Place(12);
  qvwin::test::InjectMouse(d.hwnd(), WM_LBUTTONDOWN, r.left + 3, r.top + 3);
  qvwin::test::PumpMessages();
  ASSERT_FALSE(states.empty());
  // Pressed, the button redraws with ODS_SELECTED; after the release the last draw has it cleared.
  EXPECT_TRUE(states.back() & ODS_SELECTED);
  qvwin::test::InjectMouse(d.hwnd(), WM_LBUTTONUP, r.left + 3, r.top + 3);
  qvwin::test::PumpMessages();
  EXPECT_FALSE(states.back() & ODS_SELECTED);
  qvwin::test::WindowPicture picture;
  ASSERT_TRUE(qvwin::test::CaptureWindow(d.hwnd(), &picture));
  // The black fill from the handler must show in the captured window.
  EXPECT_EQ(picture.At(r.left + 5, r.top + 5), 0xFF000000u);
}

TEST(Button, ACheckedBoxShowsItsMarkInThePicture) {
  TemplateDialog d(kButtons);
  const RECT r = d.Place(11);
  // The check box is 13 pixels high and centred vertically in the control: a control 16 pixels
  // tall puts its top one pixel down.
  const int boxTop = r.top + (r.bottom - r.top - 13) / 2;
  qvwin::test::WindowPicture before, after;
  ASSERT_TRUE(qvwin::test::CaptureWindow(d.hwnd(), &before));
  // Six pixels into the box is inside it, white while unchecked and the mark's grey once checked.
  EXPECT_EQ(before.At(r.left + 6, boxTop + 6), 0xFFFFFFFFu);
  SendMessageW(d.Item(11), BM_SETCHECK, BST_CHECKED, 0);
  qvwin::test::PumpMessages();
  ASSERT_TRUE(qvwin::test::CaptureWindow(d.hwnd(), &after));
  EXPECT_EQ(after.At(r.left + 6, boxTop + 6), 0xFF333333u);
}

}  // namespace
