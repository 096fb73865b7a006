/*
 * Checks that injected keys and text reach a shown window with the messages, lParam bits,
 * characters and key states a Windows program would see. Most tests inject into a DisplayWindow
 * and compare what its drained queue holds against expected sequences. Parameterized suites cover
 * the lParam layout for each key, the character each key combination translates to, and the names
 * GetKeyNameTextA gives. Single tests cover sided modifiers, Alt and F10 system keys, committed
 * text as UTF-16 or GBK, GetKeyState against GetAsyncKeyState, and injection into a hidden window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/win32/display_fixture.h"

namespace {

using qvtest::DisplayWindow;
using qvwin::test::InjectKey;
using qvwin::test::InjectText;

// A key and the scan code and extended flag it must carry in lParam bits 16-23 and 24.
struct KeyCase {
  int vk;
  DWORD scan;
  bool extended;
};

class KeyBits : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBits, PressRepeatAndReleaseCarryWindowsLParam) {
  const KeyCase& key = GetParam();
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  ASSERT_TRUE(InjectKey(w.hwnd(), key.vk, true));
  ASSERT_TRUE(InjectKey(w.hwnd(), key.vk, true));
  ASSERT_TRUE(InjectKey(w.hwnd(), key.vk, false));
  const auto got = w.Drain();
  ASSERT_EQ(got.size(), 3u);
  // The repeat count of 1 is in the low bits. For VK_LEFT: 1 | 0x4B << 16 | 1 << 24 = 0x014B0001.
  const DWORD base = 1u | (key.scan << 16) | (key.extended ? 1u << 24 : 0u);
  const UINT messages[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP};
  // The second press is a repeat, so it gains bit 30 (key already down); the release has bit 30
  // and bit 31 (going up).
  const DWORD bits[] = {base, base | (1u << 30), base | (1u << 30) | (1u << 31)};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].hwnd, w.hwnd());
    EXPECT_EQ(got[i].message, messages[i]);
    EXPECT_EQ(got[i].wParam, static_cast<WPARAM>(key.vk));
    EXPECT_EQ(static_cast<DWORD>(got[i].lParam), bits[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyBits,
                         ::testing::Values(KeyCase{'A', 0x1E, false}, KeyCase{'7', 0x08, false},
                                           KeyCase{VK_RETURN, 0x1C, false}, KeyCase{VK_LEFT, 0x4B, true},
                                           KeyCase{VK_DELETE, 0x53, true}, KeyCase{VK_F1, 0x3B, false},
                                           KeyCase{VK_OEM_1, 0x27, false}, KeyCase{VK_OEM_COMMA, 0x33, false},
                                           KeyCase{VK_NUMPAD5, 0x4C, false}));

TEST(Keyboard, SidedModifiersArriveAsTheGenericKey) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  InjectKey(w.hwnd(), VK_RSHIFT, true);
  InjectKey(w.hwnd(), VK_RCONTROL, true);
  const auto got = w.Drain();
  ASSERT_EQ(got.size(), 2u);
  // The sided keys arrive as the generic codes; the side shows in the scan code (0x36 for right
  // Shift) or in the extended bit (right Ctrl).
  EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_SHIFT));
  EXPECT_EQ((got[0].lParam >> 16) & 0xFF, 0x36);
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(VK_CONTROL));
  EXPECT_EQ((got[1].lParam >> 24) & 1, 1);
  EXPECT_TRUE(GetKeyState(VK_RCONTROL) & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  // Released so the modifiers are not left down for later tests in the same process.
  InjectKey(w.hwnd(), VK_RSHIFT, false);
  InjectKey(w.hwnd(), VK_RCONTROL, false);
  w.Drain();
}

struct CharCase {
  // Keys held down around the press of vk, and the one WM_CHAR that press must translate to.
  std::vector<int> held;
  int vk;
  WPARAM expected;
};

class KeyCharacters : public ::testing::TestWithParam<CharCase> {};

TEST_P(KeyCharacters, TranslateMessagePostsTheCharacterRightAfterThePress) {
  const CharCase& c = GetParam();
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  for (int vk : c.held) InjectKey(w.hwnd(), vk, true);
  InjectKey(w.hwnd(), c.vk, true);
  InjectKey(w.hwnd(), c.vk, false);
  for (int vk : c.held) InjectKey(w.hwnd(), vk, false);
  const auto got = w.Drain(true);
  std::vector<MSG> chars;
  size_t pressAt = 0, charAt = 0, releaseAt = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].message == WM_KEYDOWN && got[i].wParam == static_cast<WPARAM>(c.vk)) pressAt = i;
    if (got[i].message == WM_KEYUP && got[i].wParam == static_cast<WPARAM>(c.vk)) releaseAt = i;
    if (got[i].message == WM_CHAR) {
      chars.push_back(got[i]);
      charAt = i;
    }
  }
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, c.expected);
  EXPECT_EQ(chars[0].hwnd, w.hwnd());
  // TranslateMessage posts the character while handling the press, so it must come right after the
  // press and before the release.
  EXPECT_EQ(charAt, pressAt + 1);
  EXPECT_GT(releaseAt, charAt);
}

INSTANTIATE_TEST_SUITE_P(
    Chars, KeyCharacters,
    ::testing::Values(CharCase{{}, 'A', 'a'}, CharCase{{VK_SHIFT}, 'A', 'A'}, CharCase{{VK_SHIFT}, '1', '!'},
                      CharCase{{}, VK_OEM_2, '/'}, CharCase{{}, VK_RETURN, 13}, CharCase{{}, VK_BACK, 8},
                      CharCase{{}, VK_TAB, 9}, CharCase{{}, VK_ESCAPE, 27}, CharCase{{VK_CONTROL}, 'C', 3},
                      CharCase{{}, VK_SPACE, ' '}, CharCase{{}, VK_NUMPAD7, '7'}));

TEST(Keyboard, AltMakesSystemKeysAndSystemCharacters) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  InjectKey(w.hwnd(), VK_MENU, true);
  InjectKey(w.hwnd(), 'X', true);
  InjectKey(w.hwnd(), 'X', false);
  InjectKey(w.hwnd(), VK_MENU, false);
  const auto got = w.Drain(true);
  // With Alt held, both presses are WM_SYSKEYDOWN and the releases WM_SYSKEYUP. The X press
  // translates to WM_SYSCHAR 'x', not WM_CHAR.
  const std::vector<UINT> expected = {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP};
  ASSERT_EQ(DisplayWindow::Numbers(got), expected);
  EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>('X'));
  // Bit 29 is set because Alt is held.
  EXPECT_EQ((got[1].lParam >> 29) & 1, 1);
  EXPECT_EQ(got[2].wParam, static_cast<WPARAM>('x'));
}

TEST(Keyboard, F10AloneIsASystemKeyWithoutTheAltBit) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  InjectKey(w.hwnd(), VK_F10, true);
  const auto got = w.Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_SYSKEYDOWN);
  // F10 alone is a system key, but with no Alt held bit 29 stays clear.
  EXPECT_EQ((got[0].lParam >> 29) & 1, 0);
  InjectKey(w.hwnd(), VK_F10, false);
  w.Drain();
}

TEST(Keyboard, TextOfAnOpenInputMethodGoesWithItsPress) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  HIMC context = ImmGetContext(w.hwnd());
  ASSERT_TRUE(ImmSetOpenStatus(context, TRUE));
  w.Drain();
  InjectKey(w.hwnd(), 'A', true);
  InjectText(w.hwnd(), "a");
  InjectKey(w.hwnd(), 'A', false);
  const auto got = w.Drain(true);
  // Text injected between press and release comes between WM_KEYDOWN and WM_KEYUP, where a
  // translated character would be.
  const std::vector<UINT> expected = {WM_KEYDOWN, WM_CHAR, WM_KEYUP};
  ASSERT_EQ(DisplayWindow::Numbers(got), expected);
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>('a'));
  ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(w.hwnd(), context);
}

TEST(Keyboard, OpenStatusChangesNotifyTheWindowOnce) {
  DisplayWindow w;
  HIMC context = ImmGetContext(w.hwnd());
  ASSERT_NE(context, nullptr);
  auto notifications = [&] {
    int n = 0;
    for (const MSG& m : w.sent) n += m.message == WM_IME_NOTIFY && m.wParam == IMN_SETOPENSTATUS;
    return n;
  };
  // The context starts closed.
  EXPECT_FALSE(ImmGetOpenStatus(context));
  ImmSetOpenStatus(context, TRUE);
  ImmSetOpenStatus(context, TRUE);
  EXPECT_TRUE(ImmGetOpenStatus(context));
  // Setting the status it already has notifies nothing, so two TRUE calls make one notification
  // and FALSE makes the second.
  EXPECT_EQ(notifications(), 1);
  ImmSetOpenStatus(context, FALSE);
  EXPECT_EQ(notifications(), 2);
  COMPOSITIONFORM form{CFS_POINT, {10, 20}, {}};
  EXPECT_TRUE(ImmSetCompositionWindow(context, &form));
}

TEST(Keyboard, CommittedTextIsUtf16ForWWindows) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  // "中a" and U+1F600, which needs a surrogate pair.
  InjectText(w.hwnd(), "\xE4\xB8\xAD" "a" "\xF0\x9F\x98\x80");
  const auto got = w.Drain();
  // Each UTF-16 unit is its own WM_CHAR, the high surrogate before the low one.
  const std::vector<WPARAM> expected = {0x4E2D, 'a', 0xD83D, 0xDE00};
  std::vector<WPARAM> units;
  for (const MSG& m : got) {
    EXPECT_EQ(m.message, WM_CHAR);
    units.push_back(m.wParam);
  }
  EXPECT_EQ(units, expected);
}

TEST(Keyboard, CommittedTextIsGbkBytesForAWindowsWithQuestionMarksForTheRest) {
  DisplayWindow w(CS_DBLCLKS, false);
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  InjectText(w.hwnd(), "\xE4\xB8\xAD" "\xF0\x9F\x98\x80");
  const auto got = w.Drain();
  std::vector<WPARAM> bytes;
  for (const MSG& m : got) bytes.push_back(m.wParam);
  // Each GBK byte is one WM_CHAR, and the character GBK cannot hold becomes a single '?'.
  const std::vector<WPARAM> expected = {0xD6, 0xD0, '?'};
  EXPECT_EQ(bytes, expected);
}

TEST(Keyboard, KeyStateFollowsRetrievedInputAndAsyncStateFollowsTheDisplay) {
  DisplayWindow w;
  ShowWindow(w.hwnd(), SW_SHOW);
  w.Drain();
  InjectKey(w.hwnd(), VK_SHIFT, true);
  // The async state changes as soon as the key is injected; GetKeyState changes only once the
  // drain has retrieved the press.
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  w.Drain();
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  InjectKey(w.hwnd(), VK_SHIFT, false);
  w.Drain();
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);

  // Bit 0 is the toggle; it is saved so the test works whichever way Caps Lock started.
  const SHORT capsBefore = GetKeyState(VK_CAPITAL) & 1;
  InjectKey(w.hwnd(), VK_CAPITAL, true);
  InjectKey(w.hwnd(), VK_CAPITAL, false);
  w.Drain();
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, capsBefore);
  // Toggled back, for the tests after this one in the same process.
  InjectKey(w.hwnd(), VK_CAPITAL, true);
  InjectKey(w.hwnd(), VK_CAPITAL, false);
  w.Drain();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, capsBefore);
}

struct NameCase {
  // As GetKeyNameTextA reads it: scan code in bits 16-23, extended flag in bit 24.
  LONG lParam;
  const char* name;
};

class KeyNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, GetKeyNameTextGivesWindowsEnglishNames) {
  char buffer[1024];
  const int length = GetKeyNameTextA(GetParam().lParam, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, GetParam().name);
  EXPECT_EQ(length, static_cast<int>(std::string(GetParam().name).size()));
}

// The extended bit turns Ctrl's scan code into Right Ctrl; scan code 0x7F has no name, giving an
// empty string of length 0.
INSTANTIATE_TEST_SUITE_P(Names, KeyNames,
                         ::testing::Values(NameCase{0x1E << 16, "A"}, NameCase{0x1D << 16, "Ctrl"},
                                           NameCase{(0x1D << 16) | (1 << 24), "Right Ctrl"},
                                           NameCase{0x44 << 16, "F10"}, NameCase{0x4C << 16, "Num 5"},
                                           NameCase{(0x4B << 16) | (1 << 24), "Left"},
                                           NameCase{0x2A << 16, "Shift"}, NameCase{0x7F << 16, ""}));

TEST(Keyboard, KeyNameIsCutToTheBuffer) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold three characters and the terminator, so the name is cut to "Bac" and 3 is
  // returned.
  EXPECT_EQ(GetKeyNameTextA(0x0E << 16, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "Bac");
  // A null buffer gives 0 even with a nonzero size.
  EXPECT_EQ(GetKeyNameTextA(0x0E << 16, nullptr, 10), 0);
}

TEST(Keyboard, HiddenHelperWindowsTakeNoInjection) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Keyboard.Helper";
  RegisterClassA(&wc);
  // Created without WS_VISIBLE and never shown, so injection into it must fail.
  HWND helper = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(InjectKey(helper, 'A', true));
  DestroyWindow(helper);
  // Unregistered so the class name can be registered again later in the same process.
  UnregisterClassA(wc.lpszClassName, nullptr);
}

}  // namespace
