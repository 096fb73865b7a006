// The list box: rows, selection by mouse and keys, notifications, scrolling and drawing.
#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "tests/platform/controls/dialog_fixture.h"

namespace {

using qvtest::Command;
using qvtest::TemplateDialog;

// Rows of 12 pixels ("宋体" 12) in a box of 5 rows and the frame.
const char kLists[] =
    "RECT 0 0 200 120\n"
    "STYLE WS_POPUP\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 1000 ListBox 10 10 100 38 \"\" LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_TABSTOP\n"
    "CONTROL 1001 ListBox 120 10 60 38 \"\" LBS_SORT | WS_BORDER\n";

// Gives each test box 1000 with eight rows, zero to seven, in the order added since it has no
// LBS_SORT, plus helpers that address that box.
class ListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char16_t* row : {u"zero", u"one", u"two", u"three", u"four", u"five", u"six", u"seven"}) {
      SendMessageW(list(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    // Clearing after the rows are added means commands and Notices hold only what the test itself
    // causes.
    d.commands.clear();
  }
  HWND list() const { return d.Item(1000); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(list(), message, wParam, lParam); }
  // The row height as the box reports it; ClickRow and the pixel checks place everything from it.
  int RowHeight() { return static_cast<int>(Send(LB_GETITEMHEIGHT)); }
  // A click on a row's middle, in the dialog's client coordinates.
  void ClickRow(int shownRow) {
    const RECT r = d.Place(1000);
    // The 1 skips the box's one-pixel frame; with 12-pixel rows, row 1 is clicked at r.top + 1 +
    // 12 + 6 = r.top + 19, twenty pixels in from the left.
    d.ClickAt(r.left + 20, r.top + 1 + shownRow * RowHeight() + RowHeight() / 2);
  }
  // The commands from box 1000 only, in the order they arrived.
  std::vector<Command> Notices() {
    std::vector<Command> out;
    for (const auto& c : d.commands) {
      if (c.id == 1000) out.push_back(c);
    }
    return out;
  }
  TemplateDialog d{kLists};
};

TEST_F(ListBox, RowsKeepTheirOrderTextAndData) {
  EXPECT_EQ(Send(LB_GETCOUNT), 8);
  char16_t text[32] = {};
  // LB_GETTEXT answers with the number of characters copied, 5 for "three".
  EXPECT_EQ(Send(LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::u16string(text), u"three");
  EXPECT_EQ(Send(LB_GETTEXTLEN, 3), 5);
  // Inserting "half" at 1 moves "three" to 4, where LB_FINDSTRINGEXACT finds it regardless of
  // case; with -1 both searches start at the top, and the first row beginning with f is then
  // "four" at 5. LB_DELETESTRING answers with the rows left, 8.
  EXPECT_EQ(Send(LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"half")), 1);
  EXPECT_EQ(Send(LB_SETITEMDATA, 1, 77), TRUE);
  EXPECT_EQ(Send(LB_GETITEMDATA, 1), 77);
  EXPECT_EQ(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"THREE")), 4);
  EXPECT_EQ(Send(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"f")), 5);
  EXPECT_EQ(Send(LB_DELETESTRING, 1), 8);
  // A row past the end gives LB_ERR.
  EXPECT_EQ(Send(LB_GETTEXT, 99, reinterpret_cast<LPARAM>(text)), LB_ERR);
  // A sorted box puts each row in its place.
  for (const char16_t* row : {u"pear", u"apple", u"fig"}) {
    // Added as pear, apple, fig; LBS_SORT stores them as apple, fig, pear.
    SendMessageW(d.Item(1001), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  }
  SendMessageW(d.Item(1001), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"apple");
  SendMessageW(d.Item(1001), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"pear");
}

// One row of the key table: a name, the keys pressed after the click, and the expected
// LB_GETCURSEL and LB_GETTOPINDEX.
struct SelectionCase {
  const char* name;
  std::vector<int> keys;  // after a click on the second row
  int selected;
  int top;
};

class ListBoxKeys : public ListBox, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ListBoxKeys, KeysMoveTheSelectionAndScrollItIntoView) {
  // The click selects row 1 before any key is pressed, so every case starts from there.
  ClickRow(1);
  for (int key : GetParam().keys) d.Key(key);
  EXPECT_EQ(Send(LB_GETCURSEL), GetParam().selected);
  EXPECT_EQ(Send(LB_GETTOPINDEX), GetParam().top);
}

// Up stops at 0 without wrapping; End and PageDown move the selection past what is shown and must
// scroll, so their top index is no longer 0.
INSTANTIATE_TEST_SUITE_P(Table, ListBoxKeys,
                         ::testing::Values(SelectionCase{"ClickOnly", {}, 1, 0},
                                           SelectionCase{"Down", {VK_DOWN}, 2, 0},
                                           SelectionCase{"UpStopsAtTheFirst", {VK_UP, VK_UP, VK_UP}, 0, 0},
                                           SelectionCase{"EndScrollsToTheLast", {VK_END}, 7, 5},
                                           SelectionCase{"EndThenHome", {VK_END, VK_HOME}, 0, 0},
                                           SelectionCase{"PageDown", {VK_NEXT}, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Trace: the click on row 2 and Down each give LBN_SELCHANGE; LB_SETCURSEL 0 gives nothing; the
// first click of the double click moves 0 to 1 for the third change, and the second click on the
// same row gives only LBN_DBLCLK.
TEST_F(ListBox, UserChoicesAreNotifiedAndProgramChoicesAreNot) {
  ClickRow(2);
  d.Key(VK_DOWN);
  Send(LB_SETCURSEL, 0);
  // A double click is a selection change and then the double click.
  const RECT r = d.Place(1000);
  // The middle of row 1, counted from just inside the frame.
  const int y = r.top + 1 + RowHeight() + RowHeight() / 2;
  d.ClickAt(r.left + 20, y);
  d.ClickAt(r.left + 20, y);
  const std::vector<Command> expected{{1000, LBN_SELCHANGE}, {1000, LBN_SELCHANGE}, {1000, LBN_SELCHANGE},
                                      {1000, LBN_DBLCLK}};
  EXPECT_EQ(Notices(), expected);
  EXPECT_EQ(Send(LB_GETCURSEL), 1);
  // A row past the end fails with LB_ERR and leaves no row selected at all.
  EXPECT_EQ(Send(LB_SETCURSEL, 42), LB_ERR);
  EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBox, TheWheelScrollsAndAClickBelowTheRowsPicksNothing) {
  const RECT r = d.Place(1000);
  // The wheel goes to the window with the focus, as Windows sends it.
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  // One wheel notch down, -120, is expected to move the top row from 0 to 3.
  EXPECT_EQ(Send(LB_GETTOPINDEX), 3);
  Send(LB_RESETCONTENT);
  Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"only"));
  d.commands.clear();
  // With one row left, r.bottom - 3 is inside the box but below that row, so the click must select
  // nothing.
  d.ClickAt(r.left + 20, r.bottom - 3);
  EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
  // LB_ITEMFROMPOINT gives the nearest row in the low word and a flag in the high word; for this
  // point below the only row the test expects row 0 and a flag of 1.
  EXPECT_EQ(Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(20, 40)), MAKELRESULT(0, 1));
}

TEST_F(ListBox, TheSelectedRowIsHighlightedInsideTheFrame) {
  Send(LB_SETCURSEL, 1);
  qvwin::test::PumpMessages();
  qvwin::test::WindowPicture picture;
  ASSERT_TRUE(qvwin::test::CaptureWindow(d.hwnd(), &picture));
  const RECT r = d.Place(1000);
  RECT row{};
  Send(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  // Row rectangles are in the box's client area, which starts inside the one-pixel frame, so row 1
  // starts at 1 + RowHeight.
  EXPECT_EQ(row.left, 1);
  EXPECT_EQ(row.top, 1 + RowHeight());
  // GetSysColor gives 0x00BBGGRR while the picture holds 0xAARRGGBB, so red and blue swap places
  // and alpha is set: 0x00D77800 becomes 0xFF0078D7.
  const uint32_t highlight = 0xFF000000u | ((GetSysColor(COLOR_HIGHLIGHT) & 0xFF) << 16) |
                             (GetSysColor(COLOR_HIGHLIGHT) & 0xFF00) | ((GetSysColor(COLOR_HIGHLIGHT) >> 16) & 0xFF);
  // The highlight fills the row from the frame's inner edge; the frame stays grey.
  EXPECT_EQ(picture.At(r.left + 1, r.top + row.top + 1), highlight);
  // r.right - 2 is the last pixel inside the frame, r.left is the frame itself, and r.top + 1 lies
  // in row 0, which is not selected.
  EXPECT_EQ(picture.At(r.right - 2, r.top + row.top + 1), highlight);
  EXPECT_EQ(picture.At(r.left, r.top + row.top + 1), 0xFF7A7A7Au);
  EXPECT_NE(picture.At(r.left + 1, r.top + 1), highlight);
}

TEST_F(ListBox, OwnerDrawnRowsWithoutStringsAreMeasuredAndDrawnByTheParent) {
  const char kOwner[] =
      "RECT 0 0 120 80\n"
      "STYLE WS_POPUP\n"
      "FONT 9 \"MS Shell Dlg\"\n"
      "CONTROL 1002 ListBox 5 5 100 60 \"\" LBS_OWNERDRAWFIXED | LBS_NOTIFY\n";
  std::vector<std::pair<UINT, ULONG_PTR>> drawn;
  TemplateDialog owner{kOwner, false};
  // The rows have no LBS_HASSTRINGS, so LB_ADDSTRING's lParam is kept as the row's data; the
  // parent gives the row height through WM_MEASUREITEM and draws through WM_DRAWITEM, answering
  // TRUE for both.
  owner.handler = [&](UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only list box items are recorded, with their selected bit and data, so the first two draws
      // are row 0 unselected and row 1 selected.
      if (item->CtlType == ODT_LISTBOX) drawn.push_back({item->itemState & ODS_SELECTED, item->itemData});
      return TRUE;
    }
    return FALSE;
  };
  HWND box = owner.Item(1002);
  SendMessageW(box, LB_ADDSTRING, 0, 1111);
  SendMessageW(box, LB_ADDSTRING, 0, 2222);
  SendMessageW(box, LB_SETCURSEL, 1, 0);
  // Showing the dialog and pumping its messages is what gets the rows painted.
  ShowWindow(owner.hwnd(), SW_SHOW);
  qvwin::test::PumpMessages();
  EXPECT_EQ(SendMessageW(box, LB_GETITEMHEIGHT, 0, 0), 20);
  EXPECT_EQ(SendMessageW(box, LB_GETITEMDATA, 0, 0), 1111);
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], (std::pair<UINT, ULONG_PTR>{0, 1111}));
  EXPECT_EQ(drawn[1], (std::pair<UINT, ULONG_PTR>{ODS_SELECTED, 2222}));
}

}  // namespace

namespace {

// The MFC wrappers around the same box take and give char strings in the ANSI code page.
TEST_F(ListBox, TheMfcClassesTakeAndGiveTheAnsiCodePage) {
  CListBox box;
  ASSERT_TRUE(box.Attach(list()));
  box.ResetContent();
  box.AddString("甲乙");
  // Inserting at 0 pushes the first row down to 1.
  box.InsertString(0, "first");
  CString text;
  box.GetText(1, text);
  EXPECT_STREQ(text, "甲乙");
  EXPECT_EQ(box.FindStringExact(-1, "甲乙"), 1);
  EXPECT_EQ(box.GetCount(), 2);
  // Detach hands the window back so the wrapper no longer holds the dialog's box when it goes out
  // of scope.
  box.Detach();
  const char kLines[] = "RECT 0 0 100 60\nSTYLE WS_POPUP\nCONTROL 7 Edit 5 5 80 40 \"\" ES_MULTILINE | ES_AUTOHSCROLL\n";
  TemplateDialog lines{kLines, false};
  CEdit edit;
  ASSERT_TRUE(edit.Attach(lines.Item(7)));
  // The \r\n splits the text into two lines, and GetLine(1) fetches the second.
  edit.SetWindowText("一\r\n二三");
  EXPECT_EQ(edit.GetLineCount(), 2);
  edit.GetLine(1, text);
  EXPECT_STREQ(text, "二三");
  edit.Detach();
}

}  // namespace
