// Dialogs from templates: placement in dialog units, fonts, styles, focus and the dialog keys.
#include <gtest/gtest.h>

#include "tests/platform/controls/dialog_fixture.h"

namespace {

using qvtest::Command;
using qvtest::TemplateDialog;

// Entries are one per line: the dialog's rectangle, style, caption and font in dialog units, then
// CONTROL lines giving id, class, x, y, width, height, text and styles; 1002 is the one control
// the tests expect to be hidden.
const char kDialog[] =
    "RECT 0 0 200 100\n"
    "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Sample\"\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 1000 Edit 10 10 20 7 \"\" WS_TABSTOP | WS_BORDER\n"
    "CONTROL 1001 Edit 10 30 60 12 \"two\" WS_TABSTOP\n"
    "CONTROL 1 Button 100 80 50 14 \"OK\" BS_DEFPUSHBUTTON | WS_TABSTOP\n"
    "CONTROL 2 Button 150 80 50 14 \"Cancel\" WS_TABSTOP\n"
    "CONTROL 1002 Static 4 4 40 8 \"label\" NOT WS_VISIBLE\n";

// With this font one dialog unit is 1.5 pixels each way: 200 by 100 gives a 300 by 150 client
// area, and the edit at 10,10 sized 20 by 7 lands at 15,15, 30 wide and 10 high, where 10.5 is
// expected to come out as 10.
TEST(Dialog, PlacesControlsInDialogUnitsOfOneAndAHalfPixels) {
  TemplateDialog d(kDialog);
  RECT client{};
  GetClientRect(d.hwnd(), &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 150);
  const RECT edit = d.Place(1000);
  EXPECT_EQ(edit.left, 15);
  EXPECT_EQ(edit.top, 15);
  EXPECT_EQ(edit.right - edit.left, 30);
  EXPECT_EQ(edit.bottom - edit.top, 10);
}

TEST(Dialog, GivesEveryControlTheTemplateFontStylesAndId) {
  TemplateDialog d(kDialog);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(d.Item(1001), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageW(d.hwnd(), WM_GETFONT, 0, 0)));
  LOGFONTA log{};
  ASSERT_EQ(GetObjectA(font, sizeof log, &log), static_cast<int>(sizeof log));
  // -12 is 9 points at 96 pixels per inch (9 * 96 / 72), negative because it gives the character
  // height rather than the cell height.
  EXPECT_EQ(log.lfHeight, -12);
  EXPECT_STREQ(log.lfFaceName, "MS Shell Dlg");
  const DWORD style = static_cast<DWORD>(GetWindowLongA(d.Item(1000), GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER), WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
  EXPECT_FALSE(GetWindowLongA(d.Item(1002), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetDlgCtrlID(d.Item(1)), 1);
  EXPECT_EQ(d.Text(1001), u"two");
}

// 1000 is the first control with WS_TABSTOP and so gets the focus; Tab then goes 1000, 1001, OK,
// Cancel and back to 1000, never stopping at the hidden static, which has no tab stop.
TEST(Dialog, InitialFocusIsTheFirstTabStopAndTabWalksThemSelectingEditText) {
  TemplateDialog d(kDialog);
  EXPECT_EQ(GetFocus(), d.Item(1000));
  d.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), d.Item(1001));
  // Both start at 9 so that a reply that writes nothing cannot pass; tabbing into 1001 selects all
  // of "two", 0 to 3.
  DWORD start = 9, end = 9;
  SendMessageW(d.Item(1001), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  d.Key(VK_TAB);
  d.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), d.Item(2));
  d.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), d.Item(1000));
}

// One row of the key table: the virtual key pressed and the WM_COMMAND the dialog should report
// for it.
struct DialogKey {
  int vk;
  Command expected;
};

class DialogKeys : public ::testing::TestWithParam<DialogKey> {};

// Enter goes to the button marked BS_DEFPUSHBUTTON, OK, and Escape to IDCANCEL, each reported as
// BN_CLICKED.
TEST_P(DialogKeys, BecomeTheDefaultOrCancelCommand) {
  TemplateDialog d(kDialog);
  d.Key(GetParam().vk);
  ASSERT_FALSE(d.commands.empty());
  EXPECT_EQ(d.commands.back(), GetParam().expected);
}

// The last argument names each case Enter or Escape in the test output.
INSTANTIATE_TEST_SUITE_P(Table, DialogKeys,
                         ::testing::Values(DialogKey{VK_RETURN, {IDOK, BN_CLICKED}},
                                           DialogKey{VK_ESCAPE, {IDCANCEL, BN_CLICKED}}),
                         [](const auto& info) { return info.param.vk == VK_RETURN ? "Enter" : "Escape"; });

TEST(Dialog, TheModalLoopRunsUntilEndDialogAndReturnsItsResult) {
  // The handler sees the dialog's messages; ending with 42 when OK arrives is what RunModalDialog
  // must return, and IsWindow being false afterwards shows the dialog is gone once the loop ends.
  TemplateDialog d(kDialog, false);
  d.handler = [&](UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(d.hwnd(), 42);
    return 0;
  };
  // The press is made once the loop shows the dialog.
  PostMessageW(d.hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(qvwin::RunModalDialog(d.hwnd(), nullptr), 42);
  EXPECT_FALSE(IsWindow(d.hwnd()));
}

TEST(Dialog, CloseBecomesCancel) {
  TemplateDialog d(kDialog);
  // WM_CLOSE is turned into IDCANCEL; nothing here calls EndDialog, so the window must still
  // exist.
  SendMessageW(d.hwnd(), WM_CLOSE, 0, 0);
  ASSERT_FALSE(d.commands.empty());
  EXPECT_EQ(d.commands.back(), (Command{IDCANCEL, BN_CLICKED}));
  EXPECT_TRUE(IsWindow(d.hwnd()));
}

}  // namespace
