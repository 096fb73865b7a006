// The one-line edit box driven through the root as the engine drives it: key-downs against the
// resulting text, the length limit, Return and its event, the clipboard keys, the sliding text,
// and the hidden input-method window: one for the whole process, composition sequences (start,
// updates, commit, cancel) and an over-long result.
//
// The input-method window's class is registered once per process, as the box relies on; the
// tests that need a fresh class are skipped when an earlier test of the same run took it (CTest
// runs every test in its own process).
#include "engine/widgets/edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/input/imm.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/messages.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/edit_support.h"
#include "tests/engine/widgets/widget_scene.h"
#include "tests/platform/win32/display_fixture.h"

namespace {

using NEngine::CEdit;
using NEngine::EditEvent;
using qvtest::Key;
using qvtest::KeyEngine;
using qvtest::Mouse;

// Button flag for the press events in Focus, so a down event reads as the left button; the
// matching up events pass no flag.
constexpr UINT kLeft = 0x0001;
// Style bit for EditCreate; every box in these tests carries it.
constexpr unsigned char kInput = 4;
// Style bit that makes the box refuse letters and the space: with it, the key-down table turns
// 'A', ' ', '1' into just "1". Make also reads this bit to decide whether a box used the
// input-method window class.
constexpr unsigned char kNoLetters = 8;

// "中" U+4E2D and "文" U+6587 in UTF-8.
const std::string kZhong = "\xE4\xB8\xAD";
const std::string kWen = "\xE6\x96\x87";

// Set by Make for any box built with kInput but without kNoLetters. EditImeTest::SetUp then skips,
// because within one process the class can be taken only once.
bool g_imeClassTaken = false;


// Opens the pictures and the text to the tests.
class ProbeEdit : public CEdit {
 public:
  // The accessors expose the box's text, caret and highlight pictures, so tests can read their
  // width, position and visibility.
  NEngine::CDxText& Text() { return m_Text; }
  NEngine::CDxImage& Caret() { return m_Caret; }
  NEngine::CDxImage& Highlight() { return m_Highlight; }
};

// Reads the wide form of the text so it can be compared with u"" literals, including the composed
// characters; GetContext gives the narrow form.
std::u16string Content(const CEdit& edit) { return std::u16string(edit.GetContextW().c_str()); }

// Empties the clipboard before anything else, so an empty text leaves nothing to paste. An ASSERT
// failure here returns only from this helper, not from the test.
void SetClipboard(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  if (*text) {
    CClipBoard clipboard;
    ASSERT_TRUE(clipboard.CopyClipboard(text));
  }
}

class EditTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // AddStrip takes rows, columns, cell width and cell height, as the picture-strip tests show:
    // one 4 x 4 cell for the selection and one 1 x 4 cell for the caret.
    AddStrip("edit/sel", 1, 1, 4, 4);
    AddStrip("edit/caret", 1, 1, 1, 4);
  }
  void TearDown() override {
    // Takes every box out of the root before the boxes are freed, so the root keeps no pointer to
    // a destroyed child; the leave notice then clears any hover left over.
    for (auto& box : boxes_) root_.RemoveChild(box.get());
    root_.MouseLeaved(Mouse(0, 0));
    boxes_.clear();
    WidgetSceneTest::TearDown();
  }
  // A box at (10, 10), 100 x 20, in the root with the focus flag on; parent is the IME window's.
  ProbeEdit& Make(unsigned char style, HWND parent = nullptr) {
    // Records that this box uses the input-method class. The record is made before EditCreate, so
    // it holds even if creation fails.
    if (!(style & kNoLetters) && (style & kInput)) g_imeClassTaken = true;
    boxes_.push_back(std::make_unique<ProbeEdit>());
    ProbeEdit& box = *boxes_.back();
    EXPECT_TRUE(box.EditCreate(SRect(10, 10, 100, 20), "edit/sel", "edit/caret", style, parent));
    // Without the focus flag, the click in Focus would not make the box take key-downs.
    box._SetEnableFocus(true);
    root_.AddChild(&box);
    box.HookEvent(EditEvent::EDIT_ENTER, NEngine::TCallBack(&EditTest::OnEnter, this));
    return box;
  }
  NEngine::TResult OnEnter(const EditEvent& e) {
    EXPECT_EQ(e.GetTypeName(), "EditEvent");
    ++enters_;
    return NEngine::TR_HANDLED;
  }
  // Held keys apply only from the press through the release, then are cleared, so one Press with
  // Ctrl or Shift never leaks into the next. IsKeyDown reports them during the key events.
  void Press(UINT key, std::set<UINT> held = {}) {
    engine_.held = std::move(held);
    root_.KeyPressed(Key(key));
    root_.KeyReleased(Key(key));
    engine_.held.clear();
  }
  void Press(const std::vector<UINT>& keys) {
    for (UINT k : keys) Press(k);
  }
  // The default point (12, 15) lies inside the box made at (10, 10), 100 x 20. The move comes
  // first so the root knows what lies under the pointer when the button goes down.
  void Focus(float x = 12, float y = 15) {
    root_.MouseMoved(Mouse(x, y));
    root_.LButtonDown(Mouse(x, y, kLeft));
    root_.LButtonUp(Mouse(x, y));
  }

  KeyEngine engine_;
  std::vector<std::unique_ptr<ProbeEdit>> boxes_;
  // Counts EDIT_ENTER events heard through OnEnter; each box that Make builds hooks into it.
  int enters_ = 0;
};

TEST_F(EditTest, NewBoxIsEmptyWithCaretAndHighlightHidden) {
  ProbeEdit& box = Make(kInput | kNoLetters);
  EXPECT_STREQ(box.GetContext(), "");
  EXPECT_FALSE(box.Caret()._GetVisiable());
  EXPECT_FALSE(box.Highlight()._GetVisiable());
  EXPECT_EQ(box.GetChildCount(), 4u);
  EXPECT_FALSE(box.GetObjActive());
}

TEST_F(EditTest, KeyDownsGiveTheTableOfCharacters) {
  struct Case {
    unsigned char style;
    std::vector<UINT> keys;
    std::set<UINT> held;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {kInput | kNoLetters, {'5', VK_NUMPAD5, VK_NUMPAD0, '9'}, {}, u"5509"},
      {kInput | kNoLetters, {'A', ' ', '1'}, {}, u"1"},
      {kInput | kNoLetters, {VK_OEM_1, 44, 45, 47, 59, 61, 91, 92, 93}, {}, u",-/;=[\\]"},
      {kInput | kNoLetters, {'1', VK_TAB, VK_UP, VK_CAPITAL, 160, 165, 'Z'}, {}, u"1"},
  };
  for (const Case& c : cases) {
    ProbeEdit& box = Make(c.style);
    Focus();
    for (UINT k : c.keys) Press(k, c.held);
    EXPECT_EQ(Content(box), c.expected);
    root_.RemoveChild(&box);
  }
}

// Without kNoLetters, 'A' comes out upper case with or without Shift, and the space goes in; with
// Alt or Ctrl held, the letter adds nothing. That leaves three characters with the caret after
// them.
TEST_F(EditTest, LettersAreUpperCaseWhateverShiftAndAltOrCtrlStopThem) {
  ProbeEdit& box = Make(kInput, nullptr);
  Focus();
  Press('A');
  Press('A', {VK_SHIFT});
  Press(' ');
  Press('B', {VK_MENU});
  Press('Q', {VK_CONTROL});
  EXPECT_EQ(Content(box), u"AA ");
  EXPECT_STREQ(box.GetContext(), "AA ");
  EXPECT_EQ(box.GetCaret(), 3);
}

TEST_F(EditTest, TypingMayPassTheMaximumByOneButPasteStopsAtIt) {
  ProbeEdit& box = Make(kInput, nullptr);
  Focus();
  // Sets the maximum length to 3, with the colour as the first argument.
  box.ContextHue(0xFF000000, 3);
  // Five letters leave "ABCD", so typing stops only one past the maximum.
  Press({'A', 'B', 'C', 'D', 'E'});
  EXPECT_EQ(Content(box), u"ABCD");
  box.OnClearText();
  Press('A');
  // "A" plus "XYZ" would make 4, above 3, so the whole paste is refused. "XY" makes exactly 3 and
  // goes in.
  SetClipboard("XYZ");
  Press('V', {VK_CONTROL});
  EXPECT_EQ(Content(box), u"A");
  SetClipboard("XY");
  Press('V', {VK_CONTROL});
  EXPECT_EQ(Content(box), u"AXY");
}

TEST_F(EditTest, BackspaceDeleteAndArrowsEditAtTheCaret) {
  ProbeEdit& box = Make(kInput, nullptr);
  Focus();
  // Backspace on an empty box changes nothing.
  Press(VK_BACK);
  EXPECT_EQ(Content(box), u"");
  // After ABC the caret is at 3; two lefts bring it to 1, and backspace removes 'A', leaving the
  // caret at 0.
  Press({'A', 'B', 'C', VK_LEFT, VK_LEFT, VK_BACK});
  EXPECT_EQ(Content(box), u"BC");
  EXPECT_EQ(box.GetCaret(), 0);
  // Delete at 0 removes 'B'. The first right moves the caret to 1, the end of "C"; the second
  // cannot pass the end, so the caret stays at 1.
  Press({VK_DELETE, VK_RIGHT, VK_RIGHT});
  EXPECT_EQ(Content(box), u"C");
  EXPECT_EQ(box.GetCaret(), 1);
  EXPECT_TRUE(box.Caret()._GetVisiable());
  EXPECT_FALSE(box.Highlight()._GetVisiable());
}

TEST_F(EditTest, ReturnFiresEditEnterOnlyOverContent) {
  Make(kInput | kNoLetters);
  Focus();
  // Return over empty text fires nothing; once there is content, one Return fires exactly one
  // EDIT_ENTER.
  Press(VK_RETURN);
  EXPECT_EQ(enters_, 0);
  Press({'7', VK_RETURN});
  EXPECT_EQ(enters_, 1);
}

TEST_F(EditTest, DragSelectsAndTypingReplacesTheSelection) {
  ProbeEdit& box = Make(kInput | kNoLetters);
  box.InsertText("12345");
  // Two pixels past the right end of the text drawn from the box's left edge at x 10, so the drag
  // covers all five characters.
  const float end = 10 + box.Text().GetWidth() + 2;
  root_.MouseMoved(Mouse(10, 15));
  root_.LButtonDown(Mouse(10, 15, kLeft));
  root_.MouseMoved(Mouse(end, 15, kLeft));
  // The highlight already shows while the button is still down.
  EXPECT_TRUE(box.Highlight()._GetVisiable());
  root_.LButtonUp(Mouse(end, 15));
  EXPECT_EQ(box.GetAnchor(), 0);
  EXPECT_EQ(box.GetCaret(), 5);
  // With characters 0 to 5 selected, one digit replaces them all.
  Press('9');
  EXPECT_EQ(Content(box), u"9");
}

TEST_F(EditTest, InsertTextShowsTheEndOfAWideText) {
  ProbeEdit& box = Make(kInput | kNoLetters);
  std::string wide = "1";
  while (box.InsertText(wide.c_str()) && box.Text().GetWidth() < 150) wide += "1";
  // The text slides left by its width minus 100, so its end lines up with the box's right edge.
  EXPECT_FLOAT_EQ(box.Text()._GetX(), -(box.Text().GetWidth() - 100));
  box.InsertText("1");
  // A single "1" fits, so the text returns to x 0; InsertText sets the whole text rather than
  // adding to it.
  EXPECT_FLOAT_EQ(box.Text()._GetX(), 0);
  EXPECT_FALSE(box.InsertText(nullptr));
}

TEST_F(EditTest, RimIntevalNeedsRoomForBothInsets) {
  ProbeEdit& box = Make(kInput | kNoLetters);
  box._SetHeight(16);
  // An inset of 8 on each side of a height of 16 leaves no room, so the call is refused and the
  // caret keeps the height 20 given by Make. An inset of 1 leaves 16 - 2 = 14, with the caret at y
  // 1.
  EXPECT_FALSE(box.RimInteval(8));
  EXPECT_FLOAT_EQ(box.Caret()._GetHeight(), 20);
  EXPECT_TRUE(box.RimInteval(1));
  EXPECT_FLOAT_EQ(box.Caret()._GetHeight(), 14);
  EXPECT_FLOAT_EQ(box.Highlight()._GetHeight(), 14);
  EXPECT_FLOAT_EQ(box.Caret()._GetY(), 1);
}

TEST_F(EditTest, SixArgumentCreateRefusesAMissingBackground) {
  CEdit box;
  // An empty or null background name is refused before any child is made.
  EXPECT_FALSE(box.EditCreate(SRect(0, 0, 10, 10), "edit/sel", "edit/caret", "", kInput, nullptr));
  EXPECT_FALSE(box.EditCreate(SRect(0, 0, 10, 10), "edit/sel", "edit/caret", nullptr, kInput, nullptr));
  EXPECT_EQ(box.GetChildCount(), 0u);
}

TEST_F(EditTest, CopyOwnsItsChildren) {
  ProbeEdit& box = Make(kInput | kNoLetters);
  box.InsertText("42");
  // The copy must build its own children. After the copy is destroyed, the original's text and
  // children are untouched.
  auto copy = std::make_unique<CEdit>(box);
  ASSERT_EQ(copy->GetChildCount(), box.GetChildCount());
  for (DWORD i = 0; i < copy->GetChildCount(); ++i) EXPECT_NE(copy->GetChildAt(i), box.GetChildAt(i));
  EXPECT_STREQ(copy->GetContext(), "42");
  copy.reset();
  EXPECT_STREQ(box.GetContext(), "42");
}

// The input-method window, with a shown display window standing for the main window: its
// procedure hands the composition messages to the box's window, as the main window does.
class EditImeTest : public EditTest {
 protected:
  void SetUp() override {
    // Skips before the base SetUp runs. set_up_ then tells TearDown not to undo a setup that never
    // happened, since TearDown runs even after a skip.
    if (g_imeClassTaken) GTEST_SKIP() << "the input-method class was taken earlier in this run";
    EditTest::SetUp();
    set_up_ = true;
    if (HasFatalFailure()) return;
    main_ = MakeMainWindow();
    ASSERT_NE(main_, nullptr);
    ShowWindow(main_, SW_SHOW);
  }
  void TearDown() override {
    if (set_up_) {
      EditTest::TearDown();
      // The display window goes only after the boxes are removed, because the hidden window is its
      // child.
      display_.reset();
    }
  }
  // A display window whose procedure hands the composition messages to the box's window.
  virtual HWND MakeMainWindow() {
    display_ = std::make_unique<qvtest::DisplayWindow>();
    display_->handler = [](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
      // Passes on only the messages from WM_IME_STARTCOMPOSITION to WM_IME_COMPOSITION, and only
      // while a hidden window exists. Returning false leaves every other message to the default
      // course.
      if (message < WM_IME_STARTCOMPOSITION || message > WM_IME_COMPOSITION || !CEdit::m_hEditHwnd) return false;
      *result = SendMessageA(CEdit::m_hEditHwnd, message, wParam, lParam);
      return true;
    };
    return display_->hwnd();
  }
  // Opens the input method on the main window's context, then pumps the messages this causes so
  // they reach the box first.
  void OpenIme() {
    context_ = ImmGetContext(main_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(ImmSetOpenStatus(context_, TRUE));
    Run();
  }
  // Dispatches everything queued, so each injected composition message has reached the box before
  // the test checks it.
  void Run() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // An empty string ends the composition without a result, which the cancel test relies on.
  void Compose(const std::string& text) {
    ASSERT_TRUE(qvwin::test::InjectComposition(main_, text));
    Run();
  }
  void Commit(const std::string& text) {
    ASSERT_TRUE(qvwin::test::InjectText(main_, text));
    Run();
  }

  std::unique_ptr<qvtest::DisplayWindow> display_;
  bool set_up_ = false;
  HWND main_ = nullptr;
  HIMC context_ = nullptr;
};

TEST_F(EditImeTest, TwoBoxesShareOneHiddenWindowThatEitherDestroys) {
  ProbeEdit& first = Make(kInput, main_);
  const HWND made = CEdit::m_hEditHwnd;
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(IsWindow(made));
  EXPECT_FALSE(IsWindowVisible(made));
  EXPECT_EQ(GetParent(made), main_);
  Make(kInput, main_);
  // A second box reuses the first box's hidden window.
  EXPECT_EQ(CEdit::m_hEditHwnd, made);
  // Removing and destroying either box destroys the shared window, even while another box is still
  // alive.
  root_.RemoveChild(&first);
  boxes_.erase(boxes_.begin());
  EXPECT_EQ(CEdit::m_hEditHwnd, nullptr);
  EXPECT_FALSE(IsWindow(made));
  // A box made after that gets no window.
  Make(kInput, main_);
  EXPECT_EQ(CEdit::m_hEditHwnd, nullptr);
}

TEST_F(EditImeTest, ChildWindowNeedsAParent) {
  Make(kInput, nullptr);
  EXPECT_EQ(CEdit::m_hEditHwnd, nullptr);
}

TEST_F(EditImeTest, CommittedCompositionGoesInAtTheCaretAndItsKeysAreDropped) {
  ProbeEdit& box = Make(kInput, main_);
  Focus();
  // Leaves the text "AB" with the caret at 1.
  Press({'A', 'B', VK_LEFT});
  OpenIme();
  Compose("z");
  EXPECT_TRUE(CEdit::m_IsTakeIme);
  // A key-down during the composition is dropped.
  Press('Z');
  Compose("zh");
  Compose("zhong");
  Compose(kZhong);
  EXPECT_EQ(Content(box), u"AB");
  // Two characters go in at the caret, so "A" + the two + "B", with the caret at 1 + 2 = 3.
  Commit(kZhong + kWen);
  EXPECT_FALSE(CEdit::m_IsTakeIme);
  EXPECT_EQ(Content(box), u"A\u4E2D\u6587B");
  EXPECT_EQ(box.GetCaret(), 3);
  // The first key-down after the commit is dropped; only the next one goes in.
  Press('X');
  EXPECT_EQ(Content(box), u"A\u4E2D\u6587B");
  Press('Y');
  EXPECT_EQ(Content(box), u"A\u4E2D\u6587YB");
}

TEST_F(EditImeTest, CancelledCompositionInsertsNothingAndDropsOneKey) {
  ProbeEdit& box = Make(kInput, main_);
  Focus();
  OpenIme();
  Compose("ni");
  // An empty composition ends it: take-input is off and the halt flag is on.
  Compose("");
  EXPECT_FALSE(CEdit::m_IsTakeIme);
  EXPECT_TRUE(CEdit::m_IsHaltIme);
  EXPECT_EQ(Content(box), u"");
  // 'N' is dropped, and 'I' is the only character that goes in.
  Press('N');
  Press('I');
  EXPECT_EQ(Content(box), u"I");
}

// The toolkit hands a long commit over in chunks; each chunk goes in whole or not at all, and
// the box never passes its maximum.
TEST_F(EditImeTest, LongCommitStopsAtTheMaximumLength) {
  ProbeEdit& box = Make(kInput, main_);
  Focus();
  // A maximum of 25, far below the 200 characters committed.
  box.ContextHue(0xFF000000, 25);
  OpenIme();
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += kZhong;
  Compose("zhong");
  Commit(longText);
  const std::u16string content = Content(box);
  // Some chunks went in and the limit held. Every character is the committed one, and the caret
  // sits at the end.
  EXPECT_GT(content.size(), 0u);
  EXPECT_LE(content.size(), 25u);
  EXPECT_EQ(content, std::u16string(content.size(), u'\u4E2D'));
  EXPECT_EQ(box.GetCaret(), static_cast<int>(content.size()));
}

TEST_F(EditImeTest, CompositionTextOverTheMaximumIsRefused) {
  ProbeEdit& box = Make(kInput, main_);
  Focus();
  // A maximum of 2: "A" plus two characters would make 3, so that whole commit is refused; one
  // character makes exactly 2 and goes in.
  box.ContextHue(0xFF000000, 2);
  Press('A');
  OpenIme();
  Compose("zw");
  Commit(kZhong + kWen);
  EXPECT_EQ(Content(box), u"A");
  Compose("z");
  Commit(kZhong);
  EXPECT_EQ(Content(box), u"A\u4E2D");
}

// The engine's own main window: it shares its composition with the focused box's input-method
// window, and its default course still turns the committed text into characters.
class EditMainWindowImeTest : public EditImeTest {
 protected:
  HWND MakeMainWindow() override {
    // A null handle here makes the ASSERT_NE in EditImeTest::SetUp fail the test.
    if (!system_->InitWnd(320, 240, u"QV edit input method")) return nullptr;
    system_->EnableIme(false);
    return system_->GetWindowHandle();
  }
  // The base TearDown removes the boxes first; the engine's windows are destroyed after that.
  void TearDown() override {
    EditImeTest::TearDown();
    if (system_) system_->DestroyAll();
  }
};

TEST_F(EditMainWindowImeTest, FocusedBoxTakesTheCommittedTextAndLosesItWithTheFocus) {
  ProbeEdit& box = Make(kInput, main_);
  Focus();
  OpenIme();
  Compose("zhong");
  EXPECT_TRUE(CEdit::m_IsTakeIme);
  Commit(kZhong);
  EXPECT_EQ(Content(box), u"\u4E2D");
  EXPECT_TRUE(CEdit::m_IsHaltIme);

  // Away from the box the main window keeps the composition to itself.
  Focus(200, 200);
  // Clears the halt flag that the commit left set, so the second composition starts from the same
  // state as the first.
  CEdit::m_IsHaltIme = false;
  OpenIme();
  Compose("wen");
  // With no focused box, the composition is not taken, and the committed text does not reach the
  // box.
  EXPECT_FALSE(CEdit::m_IsTakeIme);
  Commit(kWen);
  EXPECT_EQ(Content(box), u"\u4E2D");
}

}  // namespace
