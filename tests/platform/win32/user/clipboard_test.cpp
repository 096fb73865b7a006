/*
 * Tests the clipboard through the Win32 calls alone, with the fixture's helpers doing the open,
 * empty, set and close steps around each copy or paste. TearDown empties the clipboard after every
 * test, so no text carries over into the next one. The tests cover a round trip of multi-byte
 * text, emptying, one thread holding the clipboard while another tries to open it, calls made
 * without opening, refused handles and formats, and a block with no terminating zero.
 */
#include "platform/win32/user/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "platform/win32/kernel/handles.h"

namespace {

// The process-local clipboard, whatever display the machine has.
class Clipboard : public ::testing::Test {
 protected:
  // Overwrites any driver already in the environment, so the results do not depend on the
  // machine's display.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void TearDown() override {
    // Empties only when the open succeeds; a failed open leaves the clipboard as the test left it.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }

  // Allocates size + 1 bytes so the terminating zero is copied too. The block is unlocked before
  // it is returned, and the caller owns it until SetClipboardData accepts it.
  static HGLOBAL TextHandle(const std::string& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    return memory;
  }

  static bool Copy(const std::string& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // EmptyClipboard runs first so the new text replaces any earlier one rather than sitting
    // beside it.
    const bool set = SetClipboardData(CF_TEXT, TextHandle(text)) != nullptr;
    CloseClipboard();
    return set;
  }

  static std::string Paste() {
    // Returns marker strings instead of failing, so a mismatch in EXPECT_EQ shows which step went
    // wrong.
    if (!OpenClipboard(nullptr)) return "<not opened>";
    std::string text = "<no text>";
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
      // Copies up to the first zero byte while the block is locked.
      text = static_cast<const char*>(GlobalLock(memory));
      GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
  }
};

TEST_F(Clipboard, GbkTextRoundTrips) {
  ASSERT_TRUE(Copy("中文 text，标点"));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(Paste(), "中文 text，标点");
  // A second Copy replaces the first text.
  ASSERT_TRUE(Copy("second"));
  EXPECT_EQ(Paste(), "second");
}

TEST_F(Clipboard, EmptyingRemovesTheText) {
  ASSERT_TRUE(Copy("gone soon"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(Clipboard, OpeningWhileAnotherThreadHoldsItOpenFails) {
  std::promise<void> opened;
  std::promise<void> release;
  std::thread holder([&] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    opened.set_value();
    release.get_future().wait();
    EXPECT_TRUE(CloseClipboard());
  });
  // The holder opens first and only then signals, so the open below runs while the clipboard is
  // held; release lets it close, and join waits for that before the final open.
  opened.get_future().wait();
  // Cleared so that ERROR_ACCESS_DENIED can only come from the failed open.
  SetLastError(0);
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CloseClipboard()) << "not ours to close";
  release.set_value();
  holder.join();
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, CallsWithoutOpeningFail) {
  // The block is never accepted, so the test frees it itself.
  HGLOBAL memory = TextHandle("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, memory), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());
  GlobalFree(memory);
}

TEST_F(Clipboard, BadHandlesAndOtherFormatsAreRefused) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  // A value that GlobalAlloc did not return is refused with ERROR_INVALID_HANDLE.
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x1000)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HGLOBAL memory = TextHandle("x");
  // Only CF_TEXT is taken; the refused block stays with the caller and is freed at the end.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_TRUE(CloseClipboard());
  GlobalFree(memory);
}

TEST_F(Clipboard, TextWithoutATerminatingZeroEndsWithItsBlock) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(memory), "abc", 3);
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_EQ(SetClipboardData(CF_TEXT, memory), memory);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_NE(got, nullptr);
  // GlobalSize bounds the read at the block's 3 bytes, so "abc" comes back whole without a
  // terminator.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(got)), GlobalSize(got)), "abc");
  GlobalUnlock(got);
  CloseClipboard();
}

}  // namespace
