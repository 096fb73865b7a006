// The combo box: rows, the drop-down list, picking by mouse and keys, owner-drawn rows.
#include <gtest/gtest.h>

#include "tests/platform/controls/dialog_fixture.h"

namespace {

using qvtest::Command;
using qvtest::TemplateDialog;

// Two drop-down combos: 1008 stores strings, while 1009 is owner drawn without CBS_HASSTRINGS, so
// its rows keep the LPARAM itself.
const char kCombo[] =
    "RECT 0 0 200 100\n"
    "STYLE WS_POPUP\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 1008 ComboBox 10 10 120 12 \"\" CBS_DROPDOWN | CBS_HASSTRINGS | WS_TABSTOP\n"
    "CONTROL 1009 ComboBox 10 40 120 12 \"\" CBS_DROPDOWN | CBS_OWNERDRAWFIXED | WS_TABSTOP\n";

class Combo : public ::testing::Test {
 protected:
  // d is made by its member initialiser before SetUp, so the rows alpha, beta and gamma go into a
  // live combo 1008.
  void SetUp() override {
    combo = d.Item(1008);
    for (const char16_t* row : {u"alpha", u"beta", u"gamma"}) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
  }
  HWND List() const { return FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr); }
  TemplateDialog d{kCombo};
  HWND combo = nullptr;
};

TEST_F(Combo, AClickOnTheArrowDropsTheListUnderTheComboAsWideAsIt) {
  const RECT r = d.Place(1008);
  // A point five pixels in from the right edge, halfway down, is on the arrow.
  d.ClickAt(r.right - 5, (r.top + r.bottom) / 2);
  ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  const std::vector<Command> dropped = {{1008, CBN_DROPDOWN}};
  EXPECT_EQ(d.commands, dropped);
  RECT comboScreen{}, listScreen{};
  GetWindowRect(combo, &comboScreen);
  // The dropped list holds the mouse capture, which is how the test finds it.
  HWND list = GetCapture();
  ASSERT_NE(list, nullptr);
  GetWindowRect(list, &listScreen);
  EXPECT_EQ(listScreen.left, comboScreen.left);
  EXPECT_EQ(listScreen.top, comboScreen.bottom);
  EXPECT_EQ(listScreen.right - listScreen.left, SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0));
  // Three rows tall, one per row that SetUp added.
  EXPECT_EQ(listScreen.bottom - listScreen.top, 3 * SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
}

TEST_F(Combo, AClickOnARowPicksItClosesTheListAndFillsTheEdit) {
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = GetCapture();
  ASSERT_NE(list, nullptr);
  const int h = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  d.commands.clear();
  // y = h + h / 2 is the middle of row 1, beta, in the list's own coordinates: with h = 14 that is
  // 21.
  qvwin::test::InjectMouse(list, WM_MOUSEMOVE, 10, h + h / 2);
  qvwin::test::InjectMouse(list, WM_LBUTTONDOWN, 10, h + h / 2);
  qvwin::test::InjectMouse(list, WM_LBUTTONUP, 10, h + h / 2);
  d.Pump();
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(d.Text(1008), u"beta");
  const std::vector<Command> expected = {{1008, CBN_CLOSEUP}, {1008, CBN_SELCHANGE}};
  // Only the last two commands are checked, in order: the list closes before the selection change
  // is reported.
  EXPECT_EQ(std::vector<Command>(d.commands.end() - 2, d.commands.end()), expected);
}

TEST_F(Combo, AClickOutsideTheListClosesItWithoutPicking) {
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // The point lies right of and below the dropped list; the click closes it and the selection
  // stays at CB_ERR because no row was picked.
  d.ClickAt(290, 140);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(Combo, ArrowKeysWalkTheDroppedRowsAndEnterClosesIt) {
  SetFocus(combo);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // With no row selected, the first Down picks row 0 and the second picks row 1.
  d.Key(VK_DOWN);
  d.Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  d.Key(VK_RETURN);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(d.Text(1008), u"beta");
}

TEST_F(Combo, TypingInTheEditIsAnEditChange) {
  SetFocus(combo);
  // TranslateMessage turns the unshifted Q key into the character q.
  d.Key('Q');
  EXPECT_EQ(d.Text(1008), u"q");
  bool seen = false;
  for (const auto& c : d.commands) seen |= c.id == 1008 && c.code == CBN_EDITCHANGE;
  EXPECT_TRUE(seen);
}

TEST_F(Combo, RowsWithoutStringsKeepTheirValueAsItemDataAndAreOwnerDrawn) {
  // A static array, so its address stays valid as item data for the whole test.
  static const char kRow[] = "account";
  HWND drawn = d.Item(1009);
  EXPECT_EQ(SendMessageW(drawn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kRow)), 0);
  EXPECT_EQ(SendMessageW(drawn, CB_GETITEMDATA, 0, 0), reinterpret_cast<LRESULT>(kRow));
  std::vector<ULONG_PTR> rows;
  d.handler = [&](UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message != WM_DRAWITEM) return 0;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The edit part's drawing, marked ODS_COMBOBOXEDIT, is skipped, so only list rows are counted.
    if (item->CtlType == ODT_COMBOBOX && !(item->itemState & ODS_COMBOBOXEDIT)) rows.push_back(item->itemData);
    return TRUE;
  };
  SendMessageW(drawn, CB_SHOWDROPDOWN, TRUE, 0);
  qvwin::test::PumpMessages();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], reinterpret_cast<ULONG_PTR>(kRow));
}

TEST_F(Combo, ResettingTheRowsInsideTheSelectionNoticeIsSafe) {
  d.handler = [&](UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    // The rows are cleared from inside the CBN_SELCHANGE notice, while the list is still handling
    // the click.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    return 0;
  };
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = GetCapture();
  ASSERT_NE(list, nullptr);
  // Two pixels down in the list is row 0.
  qvwin::test::InjectMouse(list, WM_LBUTTONDOWN, 5, 2);
  qvwin::test::InjectMouse(list, WM_LBUTTONUP, 5, 2);
  d.Pump();
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

}  // namespace
