// The multi-line edit box: line breaks, wrapping, moving between lines and the line messages.
#include <gtest/gtest.h>

#include "tests/platform/controls/dialog_fixture.h"

namespace {

using qvtest::Selection;
using qvtest::SelectionOf;
using qvtest::TemplateDialog;

// 1000 keeps Enter for itself (ES_WANTRETURN) and scrolls sideways rather than wrapping; 1001, 40
// units wide, wraps; OK is the default button.
const char kEdits[] =
    "RECT 0 0 200 120\n"
    "STYLE WS_POPUP\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 1000 Edit 10 10 120 40 \"\" ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP\n"
    "CONTROL 1001 Edit 10 60 40 30 \"\" ES_MULTILINE | WS_BORDER | WS_TABSTOP\n"
    "CONTROL 1 Button 150 90 40 14 \"OK\" BS_DEFPUSHBUTTON | WS_TABSTOP\n";

class MultiLineEdit : public ::testing::Test {
 protected:
  HWND edit() const { return d.Item(1000); }
  LRESULT Send(HWND to, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(to, message, wParam, lParam);
  }
  TemplateDialog d{kEdits};
};

TEST_F(MultiLineEdit, EnterBreaksTheLineWhereTheDialogWouldPressItsButton) {
  SetFocus(edit());
  // An unshifted A types a, and Enter inserts \r\n, so the box holds two lines.
  d.Key('A');
  d.Key(VK_RETURN);
  d.Key('B');
  EXPECT_EQ(d.Text(1000), u"a\r\nb");
  EXPECT_EQ(Send(edit(), EM_GETLINECOUNT), 2);
  // Without ES_WANTRETURN Enter stays the dialog's.
  SetFocus(d.Item(1001));
  d.commands.clear();
  d.Key(VK_RETURN);
  EXPECT_EQ(d.Text(1001), u"");
  ASSERT_FALSE(d.commands.empty());
  EXPECT_EQ(d.commands.back().id, IDOK);
}

// One row of the key table: the start caret, the keys, and the text and selection expected
// afterwards.
struct LineKeyCase {
  const char* name;
  size_t caret;           // where the caret starts
  std::vector<int> keys;  // plain keys, or -key for the key with Ctrl
  std::u16string text;
  Selection selection;
};

class MultiLineKeys : public MultiLineEdit, public ::testing::WithParamInterface<LineKeyCase> {};

TEST_P(MultiLineKeys, KeysWalkAndEditLines) {
  SetFocus(edit());
  // Characters run a 0, b 1, c 2, break 3 and 4, d 5, e 6, break 7 and 8, f 9 to j 13, end 14;
  // lines start at 0, 5 and 9.
  SetWindowTextW(edit(), u"abc\r\nde\r\nfghij");
  Send(edit(), EM_SETSEL, GetParam().caret, GetParam().caret);
  for (int key : GetParam().keys) {
    // A negative entry holds Ctrl down around the key.
    if (key < 0) qvwin::test::InjectKey(d.hwnd(), VK_CONTROL, true);
    d.Key(key < 0 ? -key : key);
    if (key < 0) qvwin::test::InjectKey(d.hwnd(), VK_CONTROL, false);
  }
  // Pumps so the last injected input is handled before the checks.
  d.Pump();
  EXPECT_EQ(d.Text(1000), GetParam().text);
  const Selection s = SelectionOf(edit());
  EXPECT_EQ(s.start, GetParam().selection.start);
  EXPECT_EQ(s.end, GetParam().selection.end);
}

// Down from 1 keeps column 1 on "de", 5 + 1 = 6, but from column 3 stops at that line's end, 7;
// Right from 3 steps over \r\n to 5; Backspace at 5 removes the first break, leaving the caret at
// 3, and Delete at 7 removes the second while the caret stays.
INSTANTIATE_TEST_SUITE_P(
    Table, MultiLineKeys,
    ::testing::Values(LineKeyCase{"DownKeepsTheColumn", 1, {VK_DOWN}, u"abc\r\nde\r\nfghij", {6, 6}},
                      LineKeyCase{"DownPastAShortLineEndsIt", 3, {VK_DOWN}, u"abc\r\nde\r\nfghij", {7, 7}},
                      LineKeyCase{"UpFromTheFirstLineGoesToItsStart", 2, {VK_UP}, u"abc\r\nde\r\nfghij", {0, 0}},
                      LineKeyCase{"HomeAndEndStayOnTheLine", 6, {VK_END}, u"abc\r\nde\r\nfghij", {7, 7}},
                      LineKeyCase{"CtrlEndGoesToTheTextsEnd", 6, {-VK_END}, u"abc\r\nde\r\nfghij", {14, 14}},
                      LineKeyCase{"RightStepsOverTheBreak", 3, {VK_RIGHT}, u"abc\r\nde\r\nfghij", {5, 5}},
                      LineKeyCase{"BackspaceJoinsLines", 5, {VK_BACK}, u"abcde\r\nfghij", {3, 3}},
                      LineKeyCase{"DeleteJoinsLines", 7, {VK_DELETE}, u"abc\r\ndefghij", {7, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MultiLineEdit, LineMessagesAnswerByLineAndCharacter) {
  SetWindowTextW(edit(), u"abc\r\nde\r\nfghij");
  EXPECT_EQ(Send(edit(), EM_GETLINECOUNT), 3);
  EXPECT_EQ(Send(edit(), EM_LINEINDEX, 2), 9);
  EXPECT_EQ(Send(edit(), EM_LINEINDEX, 3), -1);
  EXPECT_EQ(Send(edit(), EM_LINELENGTH, 6), 2);
  EXPECT_EQ(Send(edit(), EM_LINEFROMCHAR, 10), 2);
  // EM_GETLINE reads the buffer size, 4, from its first character and copies "fghi" with no
  // terminator, so the compare uses the count it returned.
  char16_t line[8] = {4};
  EXPECT_EQ(Send(edit(), EM_GETLINE, 2, reinterpret_cast<LPARAM>(line)), 4);
  EXPECT_EQ(std::u16string(line, 4), u"fghi");
  // A single-line edit has one line.
  const char kOne[] = "RECT 0 0 100 30\nSTYLE WS_POPUP\nCONTROL 5 Edit 5 5 80 12 \"one\" WS_BORDER\n";
  TemplateDialog single{kOne, false};
  // A single-line edit has one line, and its length is that of "one", 3.
  EXPECT_EQ(SendMessageW(single.Item(5), EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(single.Item(5), EM_LINELENGTH, 0, 0), 3);
}

TEST_F(MultiLineEdit, NarrowBoxesWrapAtBlanksAndBetweenChineseCharacters) {
  HWND narrow = d.Item(1001);
  // 1001 is 40 units wide, 60 pixels, too narrow for this text on one line.
  SetWindowTextW(narrow, u"ab cd ef 中文中文中文");
  const LRESULT lines = Send(narrow, EM_GETLINECOUNT);
  EXPECT_GE(lines, 3);
  // Every line but the last that ends in Latin text ends after a blank.
  char16_t first[32] = {31};
  const LRESULT got = Send(narrow, EM_GETLINE, 0, reinterpret_cast<LPARAM>(first));
  ASSERT_GT(got, 0);
  EXPECT_EQ(first[got - 1], u' ');
  // The Chinese text breaks between characters: no line is wider than the box.
  RECT client{};
  GetClientRect(narrow, &client);
  HDC dc = GetDC(narrow);
  // Measuring with the edit's own font gives the widths it draws with; client.left is 0, so
  // client.right is the width each line must fit in.
  SelectObject(dc, reinterpret_cast<HFONT>(Send(narrow, WM_GETFONT)));
  for (LRESULT i = 0; i < lines; ++i) {
    char16_t text[32] = {31};
    const LRESULT n = Send(narrow, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(n), &size);
    EXPECT_LE(size.cx, client.right) << "line " << i;
  }
  ReleaseDC(narrow, dc);
}

TEST_F(MultiLineEdit, TheCaretLineScrollsIntoViewAndTheLinesAreDrawnUnderEachOther) {
  SetFocus(edit());
  // Each line "n\r\n" takes 3 characters, so 21 is the start of "8", the last line; the box cannot
  // show all eight, so scrolling to the caret must move the first visible line down.
  SetWindowTextW(edit(), u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
  Send(edit(), EM_SETSEL, 21, 21);
  Send(edit(), EM_SCROLLCARET);
  const LRESULT first = Send(edit(), EM_GETFIRSTVISIBLELINE);
  EXPECT_GT(first, 0);
  // Scrolling 100 lines up stops at the first line.
  Send(edit(), EM_LINESCROLL, 0, -100);
  EXPECT_EQ(Send(edit(), EM_GETFIRSTVISIBLELINE), 0);
  Send(edit(), EM_SETSEL, 0, 0);
  SetWindowTextW(edit(), u"|\r\n|");
  d.Pump();
  qvwin::test::WindowPicture picture;
  ASSERT_TRUE(qvwin::test::CaptureWindow(d.hwnd(), &picture));
  const RECT r = d.Place(1000);
  // Ink of each line's bar, one above the other.
  auto inkRows = [&](int fromY, int toY) {
    int rows = 0;
    for (int y = fromY; y < toY; ++y) {
      bool ink = false;
      for (int x = r.left + 2; x < r.left + 8; ++x) ink = ink || (picture.At(x, y) & 0xFFFFFFu) < 0x404040u;
      rows += ink;
    }
    return rows;
  };
  TEXTMETRICA metrics{};
  HDC dc = GetDC(edit());
  SelectObject(dc, reinterpret_cast<HFONT>(Send(edit(), WM_GETFONT)));
  GetTextMetricsA(dc, &metrics);
  ReleaseDC(edit(), dc);
  // Two bands one text height tall, starting just inside the top border; each must hold ink, so
  // the second line is drawn a line's height under the first.
  EXPECT_GT(inkRows(r.top + 1, r.top + 1 + metrics.tmHeight), 0);
  EXPECT_GT(inkRows(r.top + 1 + metrics.tmHeight, r.top + 1 + 2 * metrics.tmHeight), 0);
}

}  // namespace
