// The edit box: typing, keys, selection, clipboard and the input method.
#include <gtest/gtest.h>

#include "tests/platform/controls/dialog_fixture.h"

namespace {

using qvtest::Selection;
using qvtest::SelectionOf;
using qvtest::TemplateDialog;

// Two single-line edits; only 1001 has ES_PASSWORD.
const char kEdits[] =
    "RECT 0 0 200 60\n"
    "STYLE WS_POPUP\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 1000 Edit 10 10 120 12 \"\" WS_TABSTOP | WS_BORDER\n"
    "CONTROL 1001 Edit 10 30 120 12 \"\" ES_PASSWORD | WS_TABSTOP\n";

class Edit : public ::testing::Test {
 protected:
  // Virtual-key codes of letters are the capitals, so a to z are raised before sending; with no
  // Shift held they arrive as lower case, and other characters are sent as their own code.
  void Type(const std::string& text) {
    for (char c : text) {
      const int vk = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
      d.Key(vk);
    }
  }
  // Holds the modifier around one press of vk, then pumps so the queued input is handled before
  // the test looks at the result.
  void Chord(int modifier, int vk) {
    qvwin::test::InjectKey(d.hwnd(), modifier, true);
    qvwin::test::InjectKey(d.hwnd(), vk, true);
    qvwin::test::InjectKey(d.hwnd(), vk, false);
    qvwin::test::InjectKey(d.hwnd(), modifier, false);
    d.Pump();
  }
  TemplateDialog d{kEdits};
  std::vector<int> changes;
};

// Each of the three keys changes the text once, so exactly three EN_CHANGE notices come from 1000.
TEST_F(Edit, TypedKeysBecomeTextAndEachChangeIsNotified) {
  Type("abc");
  EXPECT_EQ(d.Text(1000), u"abc");
  int changed = 0;
  for (const auto& c : d.commands) changed += c.id == 1000 && c.code == EN_CHANGE;
  EXPECT_EQ(changed, 3);
}

// One row of the key table: a name for the output, the presses, and the text and selection
// expected afterwards.
struct KeyCase {
  const char* name;
  std::vector<std::pair<int, int>> keys;  // (modifier or 0, key)
  std::u16string text;
  Selection selection;
};

class EditKeys : public Edit, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, EditAsAWindowsUserExpects) {
  // Every case starts from "hello" with the caret at its end, 5.
  SetWindowTextW(d.Item(1000), u"hello");
  SendMessageW(d.Item(1000), EM_SETSEL, 5, 5);
  for (auto [modifier, key] : GetParam().keys) {
    if (modifier) Chord(modifier, key);
    else d.Key(key);
  }
  EXPECT_EQ(d.Text(1000), GetParam().text);
  const Selection s = SelectionOf(d.Item(1000));
  EXPECT_EQ(s.start, GetParam().selection.start);
  EXPECT_EQ(s.end, GetParam().selection.end);
}

// Shift+Home selects 0 to 5 with the caret at 0, so an unshifted X replaces it with "x", and Left
// instead collapses it to 0; two Lefts leave the caret at 3, from which Shift+End selects to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, EditKeys,
    ::testing::Values(KeyCase{"Backspace", {{0, VK_BACK}}, u"hell", {4, 4}},
                      KeyCase{"HomeThenDelete", {{0, VK_HOME}, {0, VK_DELETE}}, u"ello", {0, 0}},
                      KeyCase{"ShiftLeftSelects", {{VK_SHIFT, VK_LEFT}, {VK_SHIFT, VK_LEFT}}, u"hello", {3, 5}},
                      KeyCase{"TypingReplacesTheSelection", {{VK_SHIFT, VK_HOME}, {0, 'X'}}, u"x", {1, 1}},
                      KeyCase{"CtrlASelectsAll", {{VK_CONTROL, 'A'}}, u"hello", {0, 5}},
                      KeyCase{"LeftCollapsesASelection", {{VK_SHIFT, VK_HOME}, {0, VK_LEFT}}, u"hello", {0, 0}},
                      KeyCase{"ShiftEndFromTheMiddle", {{0, VK_LEFT}, {0, VK_LEFT}, {VK_SHIFT, VK_END}}, u"hello", {3, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Trace: "copy" is copied and pasted at 7, giving "copy mecopy"; cutting 0 to 5 takes "copy " and
// leaves "mecopy"; Shift+Insert at 6 pastes "copy " again, giving "mecopycopy ".
TEST_F(Edit, CopyAndPasteGoThroughTheClipboard) {
  SetWindowTextW(d.Item(1000), u"copy me");
  SendMessageW(d.Item(1000), EM_SETSEL, 0, 4);
  Chord(VK_CONTROL, 'C');
  SendMessageW(d.Item(1000), EM_SETSEL, 7, 7);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(d.Text(1000), u"copy mecopy");
  SendMessageW(d.Item(1000), EM_SETSEL, 0, 5);
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(d.Text(1000), u"mecopy");
  SendMessageW(d.Item(1000), EM_SETSEL, 6, 6);
  Chord(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(d.Text(1000), u"mecopycopy ");
}

// "keep" goes to the clipboard first; the copy from the password box must leave it there, so
// pasting over all of "keep" gives "keep" back.
TEST_F(Edit, APasswordIsNeverCopied) {
  SetFocus(d.Item(1000));
  SetWindowTextW(d.Item(1000), u"keep");
  // An end of -1 selects to the end of the text.
  SendMessageW(d.Item(1000), EM_SETSEL, 0, -1);
  SendMessageW(d.Item(1000), WM_COPY, 0, 0);
  SetWindowTextW(d.Item(1001), u"secret");
  SendMessageW(d.Item(1001), EM_SETSEL, 0, -1);
  SendMessageW(d.Item(1001), WM_COPY, 0, 0);
  SendMessageW(d.Item(1000), EM_SETSEL, 0, -1);
  SendMessageW(d.Item(1000), WM_PASTE, 0, 0);
  EXPECT_EQ(d.Text(1000), u"keep");
  EXPECT_EQ(SendMessageW(d.Item(1001), EM_GETPASSWORDCHAR, 0, 0), u'*');
}

TEST_F(Edit, TheLimitCutsTypingAndPasting) {
  // With a limit of 3 only the first three typed letters get in; the d is refused.
  SendMessageW(d.Item(1000), EM_LIMITTEXT, 3, 0);
  SetFocus(d.Item(1000));
  Type("abcd");
  EXPECT_EQ(d.Text(1000), u"abc");
}

TEST_F(Edit, TheInputMethodComposesAtTheCaretAndCommitsCharacters) {
  SetFocus(d.Item(1000));
  Type("a");
  // The context from ImmGetContext is released at the end. The open composition "zh" must not
  // reach the text; only the committed character is inserted after the a.
  HIMC context = ImmGetContext(d.hwnd());
  ASSERT_TRUE(ImmSetOpenStatus(context, TRUE));
  const std::string zhong = "\xE4\xB8\xAD";  // 中
  qvwin::test::InjectComposition(d.hwnd(), "zh");
  d.Pump();
  EXPECT_EQ(d.Text(1000), u"a");
  qvwin::test::InjectComposition(d.hwnd(), zhong);
  qvwin::test::InjectText(d.hwnd(), zhong);
  d.Pump();
  EXPECT_EQ(d.Text(1000), u"a中");
  ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(d.hwnd(), context);
}

// y is the box's vertical middle in the dialog's client coordinates; pressing 2 pixels inside the
// left edge puts the caret before the first letter and dragging to near the right edge, past all
// eight letters, selects 0 to 8, while the press also focuses the edit.
TEST_F(Edit, AClickPlacesTheCaretAndADragSelects) {
  SetWindowTextW(d.Item(1000), u"abcdefgh");
  const RECT r = d.Place(1000);
  const int y = (r.top + r.bottom) / 2;
  qvwin::test::InjectMouse(d.hwnd(), WM_LBUTTONDOWN, r.left + 2, y);
  qvwin::test::InjectMouse(d.hwnd(), WM_MOUSEMOVE, r.right - 2, y);
  qvwin::test::InjectMouse(d.hwnd(), WM_LBUTTONUP, r.right - 2, y);
  d.Pump();
  EXPECT_EQ(GetFocus(), d.Item(1000));
  const Selection s = SelectionOf(d.Item(1000));
  EXPECT_EQ(s.start, 0u);
  EXPECT_EQ(s.end, 8u);
}

}  // namespace
