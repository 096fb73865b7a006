/*
 * Checks that injected compositions and committed text reach a window as the IME message sequence
 * a Windows program expects, with the context's composition strings readable in UTF-16 and GBK at
 * each step. A fixture opens the input method on a shown window, and its handler copies the
 * context's strings into a Seen record while each composition message is dispatched. Tests can
 * therefore check both the order of posted messages and what was visible during dispatch. RunQueue
 * plays the program's message loop, since translation and dispatch turn queued input into
 * characters. Other tests cover A windows, short buffers, bad arguments and where the candidate
 * window goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/display_fixture.h"

namespace {

using qvtest::DisplayWindow;

// Takes, translates and dispatches one message at a time, as a message loop does, until the
// queue is empty; returns what it took (without WM_PAINT).
std::vector<MSG> RunQueue(bool unicode = true) {
  std::vector<MSG> taken;
  MSG msg;
  // PeekMessage with PM_REMOVE returns zero once the queue is empty, which ends the loop; the A or
  // W variant is chosen for both peek and dispatch, so an A window is served as an A program's
  // loop would serve it.
  while (unicode ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_PAINT is left out only of what is returned; it is still translated and dispatched like
    // every other message.
    if (msg.message != WM_PAINT) taken.push_back(msg);
    // Translation comes before dispatch, so a character it posts from a key press is taken by a
    // later pass of this same loop.
    TranslateMessage(&msg);
    if (unicode) {
      DispatchMessageW(&msg);
    } else {
      DispatchMessageA(&msg);
    }
  }
  return taken;
}
using qvwin::test::InjectComposition;
using qvwin::test::InjectKey;
using qvwin::test::InjectText;

// "中" U+4E2D (GBK D6 D0), "文" U+6587 (GBK CE C4) in UTF-8.
const std::string kZhong = "\xE4\xB8\xAD";
const std::string kWen = "\xE6\x96\x87";

// What a procedure read from the context while each composition message was dispatched.
struct Seen {
  UINT message;
  // The message's lParam, which for WM_IME_COMPOSITION holds the GCS_ flags naming the strings
  // that changed.
  LPARAM flags;
  std::u16string composition;
  // Counted in UTF-16 units by the W call; cursorA counts GBK bytes, so with 中wen and the cursor
  // after 中 these are 1 and 2.
  LONG cursor;
  std::u16string result;
  std::string compositionA;
  std::string resultA;
  LONG cursorA;
};

std::u16string ReadW(HIMC context, DWORD index) {
  // A null buffer and zero length ask for the size in bytes; zero or a negative error code gives
  // an empty string.
  const LONG bytes = ImmGetCompositionStringW(context, index, nullptr, 0);
  if (bytes <= 0) return {};
  // The byte count is halved because each char16_t is two bytes.
  std::u16string text(static_cast<size_t>(bytes) / 2, u'\0');
  // The copy must return the size first reported, so a string that changed between the two calls
  // fails the test.
  EXPECT_EQ(ImmGetCompositionStringW(context, index, text.data(), static_cast<DWORD>(bytes)), bytes);
  return text;
}

std::string ReadA(HIMC context, DWORD index) {
  // For the A call, the byte count is also the string's length in chars; a double-byte GBK
  // character takes two of them.
  const LONG bytes = ImmGetCompositionStringA(context, index, nullptr, 0);
  if (bytes <= 0) return {};
  std::string text(static_cast<size_t>(bytes), '\0');
  EXPECT_EQ(ImmGetCompositionStringA(context, index, text.data(), static_cast<DWORD>(bytes)), bytes);
  return text;
}

// A shown window with the input method open, whose procedure records the composition strings
// as each composition message is dispatched.
class Composition : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window is shown and the context opened before the final drain, so their messages never
    // reach a test's Pump or seen list.
    ShowWindow(w.hwnd(), SW_SHOW);
    context = ImmGetContext(w.hwnd());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(ImmSetOpenStatus(context, TRUE));
    w.handler = [this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
      // The range runs from WM_IME_STARTCOMPOSITION to WM_IME_COMPOSITION and so takes in
      // WM_IME_ENDCOMPOSITION between them. Every string is read during the dispatch, because
      // later messages change the context before Pump returns.
      if (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) {
        seen.push_back({message, lParam, ReadW(context, GCS_COMPSTR),
                        ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), ReadW(context, GCS_RESULTSTR),
                        ReadA(context, GCS_COMPSTR), ReadA(context, GCS_RESULTSTR),
                        ImmGetCompositionStringA(context, GCS_CURSORPOS, nullptr, 0)});
      }
      return false;  // on to DefWindowProcW
    };
    w.Drain();
  }
  void TearDown() override {
    // Closing first ends any composition a test left open; the drain then takes what closing
    // posts.
    ImmSetOpenStatus(context, FALSE);
    ImmReleaseContext(w.hwnd(), context);
    w.Drain();
  }
  // Runs the queue as a message loop does, one message at a time, until it is empty.
  std::vector<MSG> Pump() { return RunQueue(); }
  static std::vector<UINT> Kinds(const std::vector<MSG>& messages) {
    std::vector<UINT> out;
    for (const MSG& m : messages) {
      // Painting and notifications are dropped so the expected sequences list only input and
      // composition messages.
      if (m.message != WM_PAINT && m.message != WM_IME_NOTIFY) out.push_back(m.message);
    }
    return out;
  }

  DisplayWindow w;
  HIMC context = nullptr;
  std::vector<Seen> seen;
};

TEST_F(Composition, StartUpdatesAndCommitArriveInWindowsOrderWithTheirStrings) {
  ASSERT_TRUE(InjectComposition(w.hwnd(), "zhong"));
  // The third argument places the cursor after the first character, which the A read counts as 2
  // bytes.
  ASSERT_TRUE(InjectComposition(w.hwnd(), kZhong + "wen", 1));
  ASSERT_TRUE(InjectComposition(w.hwnd(), kZhong + kWen));
  ASSERT_TRUE(InjectText(w.hwnd(), kZhong + kWen));
  const auto got = Pump();
  // The first injection adds STARTCOMPOSITION before its COMPOSITION; the commit adds a result
  // COMPOSITION and ENDCOMPOSITION, then one WM_CHAR per UTF-16 unit.
  const std::vector<UINT> expected = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                      WM_IME_COMPOSITION,      WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION,
                                      WM_CHAR,                 WM_CHAR};
  ASSERT_EQ(Kinds(got), expected);
  EXPECT_EQ(got[6].wParam, 0x4E2Du);
  EXPECT_EQ(got[7].wParam, 0x6587u);

  // seen[0] is the start and seen[5] the end; seen[1] to seen[4] are the four WM_IME_COMPOSITION
  // messages in order.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[1].flags, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS));
  EXPECT_EQ(seen[1].composition, u"zhong");
  EXPECT_EQ(seen[1].cursor, 5);
  EXPECT_EQ(seen[1].compositionA, "zhong");
  EXPECT_EQ(seen[2].composition, u"中wen");
  EXPECT_EQ(seen[2].cursor, 1);
  EXPECT_EQ(seen[2].compositionA, "\xD6\xD0wen");
  EXPECT_EQ(seen[2].cursorA, 2) << "GBK bytes before the cursor";
  EXPECT_EQ(seen[3].composition, u"中文");
  EXPECT_EQ(seen[4].flags, static_cast<LPARAM>(GCS_RESULTSTR));
  EXPECT_EQ(seen[4].result, u"中文");
  EXPECT_EQ(seen[4].resultA, "\xD6\xD0\xCE\xC4");
  EXPECT_TRUE(seen[4].composition.empty());
  // The result stays readable after the end: 4 bytes from the W call (two units) and 4 from the A
  // call (two double-byte characters).
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0), 4);
  EXPECT_EQ(ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0), 4);
}

TEST_F(Composition, DefWindowProcSendsOneImeCharPerCharacter) {
  InjectComposition(w.hwnd(), "a");
  InjectText(w.hwnd(), kZhong + "a");
  Pump();
  std::vector<WPARAM> imeChars;
  // The characters are looked for in w.sent, not in what Pump returns.
  for (const MSG& m : w.sent) {
    if (m.message == WM_IME_CHAR) imeChars.push_back(m.wParam);
  }
  const std::vector<WPARAM> expected = {0x4E2D, 'a'};
  EXPECT_EQ(imeChars, expected);
}

TEST_F(Composition, CancelEndsWithoutResultOrCharacters) {
  InjectComposition(w.hwnd(), "zh");
  // An empty string cancels the composition: ENDCOMPOSITION follows with no result and no WM_CHAR.
  InjectComposition(w.hwnd(), "");
  const auto got = Pump();
  const std::vector<UINT> expected = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION};
  ASSERT_EQ(Kinds(got), expected);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[2].composition.empty());
  // A later commit without a composition is plain text.
  InjectText(w.hwnd(), "x");
  const auto after = Pump();
  ASSERT_EQ(Kinds(after), std::vector<UINT>{WM_CHAR});
  EXPECT_EQ(after[0].wParam, static_cast<WPARAM>('x'));
}

TEST_F(Composition, KeyPressesDuringCompositionAreProcessKeys) {
  InjectComposition(w.hwnd(), "z");
  InjectKey(w.hwnd(), 'H', true);
  InjectComposition(w.hwnd(), "zh");
  InjectKey(w.hwnd(), 'H', false);
  InjectKey(w.hwnd(), VK_BACK, true);
  InjectKey(w.hwnd(), VK_BACK, false);
  const auto got = Pump();
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const MSG& m : got) {
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_CHAR) keys.push_back({m.message, m.wParam});
  }
  // While composing, presses arrive as VK_PROCESSKEY and make no WM_CHAR, but releases keep their
  // own key code; the Backspace press comes after the "zh" update and so still counts as
  // composing.
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, VK_PROCESSKEY}, {WM_KEYUP, 'H'}, {WM_KEYDOWN, VK_PROCESSKEY}, {WM_KEYUP, VK_BACK}};
  EXPECT_EQ(keys, expected);
  // Once the composition ends, keys are themselves again.
  InjectComposition(w.hwnd(), "");
  InjectKey(w.hwnd(), 'H', true);
  InjectKey(w.hwnd(), 'H', false);
  const auto after = Pump();
  bool sawH = false;
  for (const MSG& m : after) sawH |= m.message == WM_KEYDOWN && m.wParam == 'H';
  EXPECT_TRUE(sawH);
}

TEST_F(Composition, ClosingTheContextEndsTheCompositionAndIgnoresLaterOnes) {
  InjectComposition(w.hwnd(), "ni");
  // Closing the context ends the composition. After that, injected compositions make no IME
  // messages and keys translate as usual, 'H' giving 'h' with no Shift held.
  ASSERT_TRUE(ImmSetOpenStatus(context, FALSE));
  const auto got = Pump();
  const std::vector<UINT> expected = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION};
  ASSERT_EQ(Kinds(got), expected);
  InjectComposition(w.hwnd(), "hao");
  InjectKey(w.hwnd(), 'H', true);
  InjectKey(w.hwnd(), 'H', false);
  const auto after = Pump();
  const std::vector<UINT> plain = {WM_KEYDOWN, WM_CHAR, WM_KEYUP};
  ASSERT_EQ(Kinds(after), plain);
  EXPECT_EQ(after[0].wParam, static_cast<WPARAM>('H'));
  EXPECT_EQ(after[1].wParam, static_cast<WPARAM>('h'));
}

TEST_F(Composition, LongCompositionsKeepEveryCharacter) {
  std::string text;
  std::u16string wide;
  // Twenty three-byte UTF-8 characters, 60 bytes, must come back as 20 UTF-16 units with the
  // cursor at the end, 20, since no cursor is given.
  for (int i = 0; i < 20; ++i) {
    text += kZhong;
    wide += u'中';
  }
  InjectComposition(w.hwnd(), text);
  Pump();
  // Only the start and one COMPOSITION: the composition stays open until TearDown closes the
  // context.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].composition, wide);
  EXPECT_EQ(seen[1].cursor, 20);
}

TEST_F(Composition, ShortBuffersGetWholeCharactersAndBadArgumentsFail) {
  // 中a文 is three UTF-16 units (6 bytes) and five GBK bytes.
  InjectComposition(w.hwnd(), kZhong + "a" + kWen);
  Pump();
  char16_t wide[8] = {};
  // A 5-byte buffer holds two whole units, so 4 bytes are copied and returned.
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, wide, 5), 4);
  EXPECT_EQ(std::u16string(wide, 2), u"中a");
  char narrow[8] = {};
  // 中 takes 2 bytes and a takes 1, and 文 would need the bytes at offsets 3 and 4, so copying stops
  // at 3.
  EXPECT_EQ(ImmGetCompositionStringA(context, GCS_COMPSTR, narrow, 4), 3) << "no half of a double-byte character";
  EXPECT_EQ(std::string(narrow, 3), "\xD6\xD0" "a");
  // A null buffer with a nonzero length is an error, as is a null context; an index that names no
  // string gives IMM_ERROR_NODATA.
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 4), IMM_ERROR_GENERAL);
  EXPECT_EQ(ImmGetCompositionStringW(nullptr, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
  EXPECT_EQ(ImmGetCompositionStringW(context, 0x4000, nullptr, 0), IMM_ERROR_NODATA);
  // Cancels the open composition before TearDown closes the context.
  InjectComposition(w.hwnd(), "");
  Pump();
}

// The A procedure gets one WM_IME_CHAR per character, with a double-byte GBK character packed lead
// byte first as 0xD6D0. Its A loop gets one WM_CHAR per byte: D6, D0, then 'a'.
TEST(InputMethod, AnAProcedureGetsGbkImeCharsAndByteCharacters) {
  DisplayWindow w(CS_DBLCLKS, false);
  ShowWindow(w.hwnd(), SW_SHOW);
  HIMC context = ImmGetContext(w.hwnd());
  ASSERT_TRUE(ImmSetOpenStatus(context, TRUE));
  w.Drain();
  // The fixture's procedure passes on to DefWindowProcW; an A window's procedure uses the A one.
  w.handler = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_IME_COMPOSITION && message != WM_IME_CHAR) return false;
    *result = DefWindowProcA(window, message, wParam, lParam);
    // Returning true reports the message as handled, so the fixture does not also pass it to
    // DefWindowProcW.
    return true;
  };
  InjectComposition(w.hwnd(), "zhong");
  InjectText(w.hwnd(), kZhong + "a");
  std::vector<MSG> chars;
  // The A loop peeks and dispatches with the A calls, as an A program would.
  for (const MSG& m : RunQueue(false)) {
    if (m.message == WM_CHAR) chars.push_back(m);
  }
  std::vector<WPARAM> imeChars;
  for (const MSG& m : w.sent) {
    if (m.message == WM_IME_CHAR) imeChars.push_back(m.wParam);
  }
  EXPECT_EQ(imeChars, (std::vector<WPARAM>{0xD6D0, 'a'}));
  std::vector<WPARAM> bytes;
  for (const MSG& m : chars) bytes.push_back(m.wParam);
  EXPECT_EQ(bytes, (std::vector<WPARAM>{0xD6, 0xD0, 'a'}));
  ImmSetOpenStatus(context, FALSE);
  w.Drain();
}

TEST(InputMethod, CandidateWindowGoesWhereTheCaretIs) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  HIMC context = ImmGetContext(w.hwnd());
  CANDIDATEFORM at{0, CFS_CANDIDATEPOS, {40, 60}, {}};
  // Each ImmSetCandidateWindow or ImmSetCompositionWindow call gives the backend a text-input
  // rectangle, read back with LastTextInputRect.
  ASSERT_TRUE(ImmSetCandidateWindow(context, &at));
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(qvwin::backend::LastTextInputRect(&x, &y, &width, &height));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 60);
  // With CFS_EXCLUDE the rectangle comes from rcArea: left 10, top 20, width 110 - 10 = 100,
  // height 36 - 20 = 16.
  CANDIDATEFORM exclude{0, CFS_EXCLUDE, {}, {10, 20, 110, 36}};
  ASSERT_TRUE(ImmSetCandidateWindow(context, &exclude));
  ASSERT_TRUE(qvwin::backend::LastTextInputRect(&x, &y, &width, &height));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 16);
  // Index 4 is refused, as are a null form and a null context.
  CANDIDATEFORM badIndex{4, CFS_CANDIDATEPOS, {1, 1}, {}};
  EXPECT_FALSE(ImmSetCandidateWindow(context, &badIndex));
  EXPECT_FALSE(ImmSetCandidateWindow(context, nullptr));
  EXPECT_FALSE(ImmSetCandidateWindow(nullptr, &at));
  COMPOSITIONFORM caret{CFS_POINT, {7, 9}, {}};
  ASSERT_TRUE(ImmSetCompositionWindow(context, &caret));
  // Null width and height pointers are accepted when only the point is read.
  ASSERT_TRUE(qvwin::backend::LastTextInputRect(&x, &y, nullptr, nullptr));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  w.Drain();
}

}  // namespace
