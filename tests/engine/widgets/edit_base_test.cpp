// The edit base driven through the root as the engine drives it: the character filter, key
// sequences against the resulting text and selection, cut, copy and paste through the clipboard
// (locked, too long, rejected characters), mouse placement and drag selection, and the focus
// events.
#include "engine/widgets/edit_base.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gdi/text_extent.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/input/input.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/edit_support.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CEditBase;
using NEngine::SingleEditEvent;
using qvtest::Key;
using qvtest::KeyEngine;
using qvtest::Mouse;

// Builds one ProbeEdit at (10, 10) under root_ and drives it with root_'s keyboard and mouse entry
// points; KeyEngine reports which modifier keys are held during each Press. EditCreate sets each
// case's options and is called again per case on the same edit. The tests pass its arguments as
// multi-line, auto-wrap, digits only, length limit and password. Selections are anchor and caret
// indices into the UTF-16 content, and the clipboard tests seed and read the system clipboard
// through CClipBoard.
constexpr UINT kLeft = 0x0001;

// Keys the test says are held, as the engine's keyboard would report them.

// Opens the protected state to the tests.
class ProbeEdit : public CEditBase {
 public:
  // Writes anchor and caret directly, then calls UpdateCaret; the anchor may lie after the caret,
  // as in Select(3, 1).
  void Select(int anchor, int caret) {
    m_nAnchor = anchor;
    m_nCaret = caret;
    UpdateCaret(false, true);
  }
  // True means the character is rejected, as the filter cases expect.
  bool Filter(WCHAR c) { return IsFilterChar(c); }
};


void SetClipboard(const char* text) {
  // Emptying first means an empty string leaves no text on the clipboard; only non-empty text is
  // copied in.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  if (*text) {
    CClipBoard clipboard;
    ASSERT_TRUE(clipboard.CopyClipboard(text));
  }
}

std::string ClipboardText() {
  CClipBoard clipboard;
  char buffer[CClipBoard::kBufferSize] = {};
  // A failed read gives "".
  if (!clipboard.FromClipboard(buffer)) return "";
  return buffer;
}

std::u16string Content(const CEditBase& edit) { return std::u16string(edit.GetContentW().c_str()); }

class EditBaseTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    edit_._SetPos(SPoint(10, 10));
    root_.AddChild(&edit_);
    listener_.Watch(&edit_);
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    WidgetSceneTest::TearDown();
  }
  // Pixel width of s on the default font's device context.
  int Measure(const std::u16string& s) {
    SIZE size{0, 0};
    EXPECT_TRUE(GetTextExtentPoint32W(system_->GetDefaultFont()->GetDC(), s.c_str(), static_cast<int>(s.size()),
                                      &size));
    return size.cx;
  }
  // Characters as WM_CHAR brings them.
  void Type(const std::u16string& text) {
    // One KeyChar per UTF-16 unit, so \r arrives as a character, not as a key press.
    for (char16_t c : text) root_.KeyChar(Key(c));
  }
  // A key pressed with the given keys held.
  void Press(UINT key, std::set<UINT> held = {}) {
    // The held set applies only to this press and release; it is cleared so later presses see no
    // modifiers.
    engine_.held = std::move(held);
    root_.KeyPressed(Key(key));
    root_.KeyReleased(Key(key));
    engine_.held.clear();
  }
  void Click(float x, float y) {
    root_.MouseMoved(Mouse(x, y));
    root_.LButtonDown(Mouse(x, y, kLeft));
    root_.LButtonUp(Mouse(x, y));
  }
  // Gives the edit the input focus with a click on it.
  void Focus() {
    // A zero-sized edit grows to at least 20 × 12 so the click at (11, 11) lands inside its x 10
    // to 30 and y 10 to 22.
    edit_._SetSize(SSize(edit_._GetWidth() < 20 ? 20 : edit_._GetWidth(), edit_._GetHeight() < 12 ? 12 : edit_._GetHeight()));
    Click(11, 11);
  }
  std::pair<int, int> Selection() { return {edit_.GetAnchor(), edit_.GetCaret()}; }

  KeyEngine engine_;
  ProbeEdit edit_;
  qvtest::EditEventLog listener_;
};

TEST_F(EditBaseTest, StartsFocusableWithEveryOptionOff) {
  EXPECT_TRUE(edit_._GetEnableMouse());
  EXPECT_TRUE(edit_._GetEnableFocus());
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  EXPECT_TRUE(edit_.EditCreate(true, true, false, -1, false));
  EXPECT_TRUE(edit_.IsAutoWarp());
  // A new edit has one line even with no content.
  EXPECT_EQ(edit_.GetLineCount(), 1);
  EXPECT_EQ(edit_.GetFont(), system_->GetDefaultFont());
}

TEST_F(EditBaseTest, TheFilterFollowsTheOptions) {
  // Digits-only rejects a 0 that would lead the number: at position 0, whether or not a digit
  // follows, but not after a 1. A full edit rejects unless the selection frees room. Password
  // edits reject Chinese but take Latin, and a zero limit rejects everything.
  const struct {
    const char* what;
    bool digits;
    int maxLength;
    bool password;
    const char16_t* content;
    int anchor, caret;
    char16_t c;
    bool rejected;
  } cases[] = {
      {"a control character", false, -1, false, u"", 0, 0, 0x01, true},
      {"an upper-half 8-bit character", false, -1, false, u"", 0, 0, 0xE9, true},
      {"a line break passes", false, -1, false, u"", 0, 0, u'\r', false},
      {"Chinese", false, -1, false, u"", 0, 0, u'中', false},
      {"a leading zero", true, -1, false, u"", 0, 0, u'0', true},
      {"a zero after a digit", true, -1, false, u"1", 1, 1, u'0', false},
      {"a zero before a digit", true, -1, false, u"1", 0, 0, u'0', true},
      {"a letter among digits", true, -1, false, u"", 0, 0, u'a', true},
      {"a digit", true, -1, false, u"", 0, 0, u'7', false},
      {"a line break among digits", true, -1, false, u"", 0, 0, u'\r', true},
      {"Chinese in a password", false, -1, true, u"", 0, 0, u'中', true},
      {"Latin in a password", false, -1, true, u"", 0, 0, u'a', false},
      {"a full edit", false, 5, false, u"abcde", 5, 5, u'x', true},
      {"a full edit with two selected", false, 5, false, u"abcde", 2, 4, u'x', false},
      {"one below the limit", false, 5, false, u"abcd", 4, 4, u'x', false},
      {"a zero limit", false, 0, false, u"", 0, 0, u'x', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeEdit edit;
    edit.EditCreate(false, false, c.digits, c.maxLength, c.password);
    edit.SetContentW(c.content);
    edit.Select(c.anchor, c.caret);
    EXPECT_EQ(edit.Filter(c.c), c.rejected);
    NEngine::SKeyboardEvent e = Key(c.c);
    // OnChar reports the key handled even when it rejects the character.
    EXPECT_TRUE(edit.OnChar(e));
    // With an empty selection, a rejected character leaves the length as it was and an accepted
    // one adds 1. In the two-selected case the accepted result is 5 - 2 + 1 = 4, not 3.
    EXPECT_EQ(edit.GetTextWSize() == static_cast<int>(std::char_traits<char16_t>::length(c.content)) - (c.caret - c.anchor),
              c.rejected);
  }
}

TEST_F(EditBaseTest, TypingReplacesTheSelectionAndReportsTheChange) {
  edit_.EditCreate(false, false, false, -1, false);
  Focus();
  Type(u"ab中cd");
  EXPECT_EQ(Content(edit_), u"ab中cd");
  EXPECT_EQ(Selection(), std::make_pair(5, 5));
  // At least one selection change per typed character.
  EXPECT_GE(listener_.Count("EDIT_SEL_CHANGE"), 5);
  // Without auto-wrap the element takes the text's size.
  EXPECT_EQ(edit_._GetWidth(), static_cast<float>(Measure(u"ab中cd")));
  EXPECT_EQ(edit_._GetHeight(), static_cast<float>(edit_.GetLineHeight()));
  EXPECT_EQ(edit_.GetCaretPos(), SPoint(Measure(u"ab中cd"), 0));
  // Selecting "b中" and typing replaces it, leaving the caret at 1 + 1 = 2.
  edit_.Select(1, 3);
  Type(u"X");
  EXPECT_EQ(Content(edit_), u"aXcd");
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  // GetContent gives the narrow form of the same text.
  EXPECT_EQ(edit_.GetContent(), "aXcd");
}

struct KeyStep {
  UINT key;
  std::set<UINT> held;
};

TEST_F(EditBaseTest, KeySequencesGiveTheirTextAndSelection) {
  // Shift extends from the anchor while the caret moves, and a plain arrow after a selection moves
  // one past the caret (4 to 5). Backspace and Delete erase a selection in either direction, or
  // else a whole surrogate or \r\n pair. A typed \r inserts \r\n in a multi-line edit but stays
  // one character in a single-line edit. Down from column 1 lands at 5 + 1 = 6, the second line
  // starting after "abc\r\n".
  const struct {
    const char* what;
    bool multiLine;
    const char16_t* content;
    int anchor, caret;
    std::vector<KeyStep> keys;
    const char16_t* typed;  // typed after the keys
    const char16_t* result;
    int resultAnchor, resultCaret;
  } cases[] = {
      {"shift right three times selects", false, u"abcdef", 1, 1,
       {{VK_RIGHT, {VK_SHIFT}}, {VK_RIGHT, {VK_SHIFT}}, {VK_RIGHT, {VK_SHIFT}}}, u"", u"abcdef", 1, 4},
      {"a plain right collapses one on", false, u"abcdef", 1, 1,
       {{VK_RIGHT, {VK_SHIFT}}, {VK_RIGHT, {VK_SHIFT}}, {VK_RIGHT, {VK_SHIFT}}, {VK_RIGHT, {}}}, u"", u"abcdef", 5, 5},
      {"left at the start does nothing", false, u"ab", 0, 0, {{VK_LEFT, {}}}, u"", u"ab", 0, 0},
      {"right at the end does nothing", false, u"ab", 2, 2, {{VK_RIGHT, {}}}, u"", u"ab", 2, 2},
      {"shift left from the end", false, u"abc", 3, 3, {{VK_LEFT, {VK_SHIFT}}, {VK_LEFT, {VK_SHIFT}}}, u"", u"abc", 3, 1},
      {"backspace", false, u"abc", 2, 2, {{VK_BACK, {}}}, u"", u"ac", 1, 1},
      {"backspace at the start", false, u"abc", 0, 0, {{VK_BACK, {}}}, u"", u"abc", 0, 0},
      {"delete", false, u"abc", 1, 1, {{VK_DELETE, {}}}, u"", u"ac", 1, 1},
      {"delete at the end", false, u"abc", 3, 3, {{VK_DELETE, {}}}, u"", u"abc", 3, 3},
      {"backspace erases the selection only", false, u"abcdef", 1, 4, {{VK_BACK, {}}}, u"", u"aef", 1, 1},
      {"delete erases the selection only", false, u"abcdef", 4, 1, {{VK_DELETE, {}}}, u"", u"aef", 1, 1},
      {"backspace erases a surrogate pair", false, u"a\U00020000", 3, 3, {{VK_BACK, {}}}, u"", u"a", 1, 1},
      {"delete erases a line break pair", true, u"ab\r\ncd", 2, 2, {{VK_DELETE, {}}}, u"", u"abcd", 2, 2},
      {"return in a multi-line edit", true, u"abcd", 2, 2, {}, u"\r", u"ab\r\ncd", 4, 4},
      {"backspace in a multi-line edit", true, u"abcd", 2, 2, {{VK_BACK, {}}}, u"", u"acd", 1, 1},
      {"typing after return", true, u"ab", 2, 2, {}, u"\rX", u"ab\r\nX", 5, 5},
      {"return in a single-line edit is a character", false, u"ab", 2, 2, {}, u"\r", u"ab\r", 3, 3},
      {"down then up keeps the column", true, u"abc\r\nabc", 1, 1, {{VK_DOWN, {}}}, u"", u"abc\r\nabc", 6, 6},
      {"up on the first line", true, u"abc\r\nabc", 6, 6, {{VK_UP, {}}, {VK_UP, {}}}, u"", u"abc\r\nabc", 1, 1},
      {"shift down selects across lines", true, u"abc\r\nabc", 0, 0, {{VK_DOWN, {VK_SHIFT}}}, u"", u"abc\r\nabc", 0, 5},
      {"ctrl A selects everything", false, u"abc", 1, 1, {{'A', {VK_CONTROL}}}, u"", u"abc", 0, 3},
      {"A without ctrl does nothing as a key", false, u"abc", 1, 1, {{'A', {}}}, u"", u"abc", 1, 1},
      {"ctrl A then typing replaces everything", false, u"abc", 1, 1, {{'A', {VK_CONTROL}}}, u"z", u"z", 1, 1},
  };
  // Focus is given once; each case then resets options, content and selection on the same edit.
  Focus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    edit_.EditCreate(c.multiLine, false, false, -1, false);
    edit_.SetContentW(c.content);
    edit_.Select(c.anchor, c.caret);
    for (const KeyStep& step : c.keys) Press(step.key, step.held);
    Type(c.typed);
    EXPECT_EQ(Content(edit_), std::u16string(c.result));
    EXPECT_EQ(Selection(), std::make_pair(c.resultAnchor, c.resultCaret));
    SPoint expected;
    // The drawn caret position must agree with CPtoPos for the final caret.
    edit_.CPtoPos(c.resultCaret, expected);
    EXPECT_EQ(edit_.GetCaretPos(), expected);
  }
}

TEST_F(EditBaseTest, ReturnFiresEnterAndLinesGrowTheHeight) {
  Focus();
  edit_.EditCreate(true, false, false, -1, false);
  // The Return key fires EDIT_ENTER and inserts nothing; only a typed \r adds a line.
  Press(VK_RETURN);
  EXPECT_EQ(listener_.Count("EDIT_ENTER"), 1);
  EXPECT_EQ(edit_.GetTextWSize(), 0);
  Type(u"a\rb\rc");
  EXPECT_EQ(edit_.GetLineCount(), 3);
  // Three lines make the edit three line heights tall.
  EXPECT_EQ(edit_._GetHeight(), static_cast<float>(3 * edit_.GetLineHeight()));
  EXPECT_EQ(edit_.GetCaretPos(), SPoint(Measure(u"c"), 2 * edit_.GetLineHeight()));
  // Backspace right after a line break takes the whole pair.
  edit_.SetContentW(u"ab");
  Type(u"\r");
  EXPECT_EQ(Content(edit_), u"ab\r\n");
  EXPECT_EQ(edit_.GetCaret(), 4);
  Press(VK_BACK);
  EXPECT_EQ(Content(edit_), u"ab");
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
}

TEST_F(EditBaseTest, CopyCutAndPasteGoThroughTheClipboard) {
  edit_.EditCreate(false, false, false, -1, false);
  Focus();
  edit_.SetContentW(u"中文abc");
  // Selects "中文a", three UTF-16 units.
  edit_.Select(0, 3);
  SetClipboard("");
  Press('C', {VK_CONTROL});
  // The clipboard holds the narrow form.
  EXPECT_EQ(ClipboardText(), "中文a");
  EXPECT_EQ(Content(edit_), u"中文abc");
  Press('X', {VK_CONTROL});
  EXPECT_EQ(Content(edit_), u"bc");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  Press(VK_END);
  // Caret at 2, the end of "bc", where the paste goes in.
  edit_.Select(2, 2);
  Press('V', {VK_CONTROL});
  EXPECT_EQ(Content(edit_), u"bc中文a");
  // Three pasted units move the caret from 2 to 5.
  EXPECT_EQ(Selection(), std::make_pair(5, 5));
  // An empty selection copies nothing.
  SetClipboard("keep");
  Press('C', {VK_CONTROL});
  EXPECT_EQ(ClipboardText(), "keep");
}

TEST_F(EditBaseTest, ALockedClipboardStillLetsACutErase) {
  edit_.EditCreate(false, false, false, -1, false);
  Focus();
  edit_.SetContentW(u"abcdef");
  // SwitchClip(true) locks the clipboard. Copy and cut then write nothing and paste inserts
  // nothing, though cut still erases the selection.
  EXPECT_TRUE(edit_.SwitchClip(true));
  SetClipboard("before");
  Press('A', {VK_CONTROL});
  EXPECT_EQ(Selection(), std::make_pair(0, 6));
  Press('C', {VK_CONTROL});
  EXPECT_EQ(ClipboardText(), "before");
  Press('X', {VK_CONTROL});
  EXPECT_EQ(Content(edit_), u"");
  EXPECT_EQ(ClipboardText(), "before");
  Press('V', {VK_CONTROL});
  EXPECT_EQ(Content(edit_), u"");
  edit_.SwitchClip(false);
  Press('V', {VK_CONTROL});
  // Once unlocked, paste brings in what was on the clipboard before the lock.
  EXPECT_EQ(Content(edit_), u"before");
}

TEST_F(EditBaseTest, PastingIsAllOrNothingAndTheLimitSeesOnlyTheLengthBefore) {
  // The limit is checked against the length before the paste. "xy" holds 2 of 5, so all 8 pasted
  // characters go in, giving 10; at 2 of 2 nothing goes in. A single rejected character refuses
  // the whole paste.
  const struct {
    const char* what;
    int maxLength;
    bool digits;
    const char* clipboard;
    const char16_t* content;
    const char16_t* result;
  } cases[] = {
      {"a paste longer than the limit goes in whole", 5, false, "abcdefgh", u"xy", u"xyabcdefgh"},
      {"a full edit takes nothing", 2, false, "abc", u"xy", u"xy"},
      {"one control character refuses the paste", -1, false, "ab\tcd", u"", u""},
      {"digits only refuses a letter anywhere", -1, true, "12a3", u"", u""},
      {"digits only takes digits", -1, true, "123", u"9", u"9123"},
      {"an empty clipboard", -1, false, "", u"q", u"q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    edit_.EditCreate(false, false, c.digits, c.maxLength, false);
    edit_.SetContentW(c.content);
    SetClipboard(c.clipboard);
    edit_.ExcuteStick();
    EXPECT_EQ(Content(edit_), std::u16string(c.result));
    // After every paste, taken or not, the caret sits at the end of the content.
    EXPECT_EQ(edit_.GetCaret(), edit_.GetTextWSize());
  }
  // The clipboard reader keeps 127 bytes.
  edit_.EditCreate(false, false, false, -1, false);
  SetClipboard(std::string(200, 'x').c_str());
  edit_.ExcuteStick();
  // 200 bytes on the clipboard arrive as 127 characters.
  EXPECT_EQ(edit_.GetTextWSize(), 127);
}

TEST_F(EditBaseTest, InsertTextTakesEightBitAndWideText) {
  edit_.EditCreate(false, false, false, -1, false);
  EXPECT_TRUE(edit_.InsertText("中a"));
  EXPECT_TRUE(edit_.InsertText(u"b"));
  // A null pointer inserts nothing and still returns true.
  EXPECT_TRUE(edit_.InsertText(static_cast<const char*>(nullptr)));
  EXPECT_EQ(Content(edit_), u"中ab");
  EXPECT_EQ(edit_.GetContent(), "中ab");
  edit_.Select(3, 1);
  int from = -1, to = -1;
  // GetSelRange orders the ends, so anchor 3 and caret 1 give (1, 3).
  EXPECT_TRUE(edit_.GetSelRange(from, to));
  EXPECT_EQ(std::make_pair(from, to), std::make_pair(1, 3));
  BaseString narrow;
  BaseStringW wide;
  EXPECT_TRUE(edit_.GetSelText(narrow));
  EXPECT_EQ(narrow, "ab");
  EXPECT_TRUE(edit_.CutSelText(wide));
  EXPECT_EQ(std::u16string(wide.c_str()), u"ab");
  EXPECT_EQ(Content(edit_), u"中");
  EXPECT_TRUE(edit_.CutSelText(narrow));  // no selection: nothing
  EXPECT_EQ(Content(edit_), u"中");
}

TEST_F(EditBaseTest, AClickPlacesTheCaretAndADragSelects) {
  edit_.EditCreate(false, false, false, -1, false);
  edit_.SetContentW(u"abcdef");
  const int ab = Measure(u"ab"), abcde = Measure(u"abcde");
  // The vertical middle of the first line, in root coordinates.
  const float y = 10 + edit_.GetLineHeight() / 2.0f;
  root_.MouseMoved(Mouse(10 + ab, y));
  root_.LButtonDown(Mouse(10 + ab, y, kLeft));
  // Pressing at the right edge of "ab" puts the caret at 2 and gives the edit the input focus.
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  EXPECT_EQ(edit_.GetCaretPos(), SPoint(ab, 0));
  EXPECT_TRUE(NEngine::CDxRootContainer::IsInputFocus(&edit_));
  // A move with the left-button bit set drags the caret to the edge of "abcde", 5, keeping the
  // anchor at 2.
  root_.MouseMoved(Mouse(10 + abcde, y, kLeft));
  EXPECT_EQ(Selection(), std::make_pair(2, 5));
  root_.LButtonUp(Mouse(10 + abcde, y));
  // Moving without the button changes nothing.
  root_.MouseMoved(Mouse(10 + ab, y));
  EXPECT_EQ(Selection(), std::make_pair(2, 5));
}

TEST_F(EditBaseTest, FocusChangesAreReported) {
  edit_.EditCreate(false, false, false, -1, false);
  edit_.SetContentW(u"abc");
  Click(12, 12);
  // The first click focuses the edit and the second, far from it, ends the focus, each reported
  // once.
  EXPECT_TRUE(edit_.GetFocus());
  EXPECT_EQ(listener_.Count("EDIT_ENTER_FOCUS"), 1);
  Click(190, 140);
  EXPECT_FALSE(edit_.GetFocus());
  EXPECT_EQ(listener_.Count("EDIT_LEAVE_FOCUS"), 1);
}

TEST_F(EditBaseTest, SetFontSizesTheEditToItsText) {
  edit_.EditCreate(false, false, false, -1, false);
  edit_.SetContentW(u"abc");
  const int before = listener_.Count("EDIT_SEL_CHANGE");
  EXPECT_TRUE(edit_.SetFont(24, "宋体"));
  // The line text height follows the new font's 24, the element's width follows the text, and a
  // selection change is reported.
  EXPECT_EQ(edit_.GetLineTextHeight(), 24);
  EXPECT_EQ(edit_._GetWidth(), edit_.GetWidth());
  EXPECT_GT(listener_.Count("EDIT_SEL_CHANGE"), before);
}

TEST_F(EditBaseTest, ACopyTakesTheStateButNoCallbacks) {
  edit_.EditCreate(true, false, true, 4, false);
  edit_.SetContentW(u"12");
  // The copy takes the content, the caret and the digits-only filter, but none of edit_'s
  // listeners.
  CEditBase copy(edit_);
  EXPECT_EQ(Content(copy), u"12");
  EXPECT_EQ(copy.GetCaret(), 2);
  const size_t heard = listener_.names.size();
  copy.InsertText(u"3");
  // Nothing reaches listener_ from the copy.
  EXPECT_EQ(listener_.names.size(), heard);
  copy.InsertText(u"x");  // still digits only
  EXPECT_EQ(Content(copy), u"123");
}

}  // namespace
