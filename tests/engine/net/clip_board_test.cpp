/*
 * Tests CClipBoard, which copies text to the system clipboard and pastes it into a buffer of
 * CClipBoard::kBufferSize bytes, and which UnsealClipOPT can lock. The tests share the one system
 * clipboard, so each one writes it or clears it before reading.
 */
#include "engine/net/clip_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/win32/user/clipboard.h"

namespace {

// Empties the system clipboard so that a paste finds no text.
void ClearClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST(CClipBoard, RoundTripOfGbkText) {
  CClipBoard clipboard;
  ASSERT_TRUE(clipboard.CopyClipboard("中文 text"));
  char buffer[CClipBoard::kBufferSize];
  ASSERT_TRUE(clipboard.FromClipboard(buffer));
  EXPECT_STREQ(buffer, "中文 text");
}

TEST(CClipBoard, PasteKeepsTheFirst127BytesAndATerminator) {
  CClipBoard clipboard;
  const std::string text(200, 'x');
  ASSERT_TRUE(clipboard.CopyClipboard(text.c_str()));
  char buffer[CClipBoard::kBufferSize];
  // Filling with '#' shows that the terminator at index 127 is written by the paste, not left over
  // from before.
  std::memset(buffer, '#', sizeof(buffer));
  ASSERT_TRUE(clipboard.FromClipboard(buffer));
  EXPECT_EQ(std::string(buffer), text.substr(0, 127));
  EXPECT_EQ(buffer[127], '\0');
}

TEST(CClipBoard, LockedClipboardRefusesBothWaysAndKeepsItsText) {
  CClipBoard clipboard;
  ASSERT_TRUE(clipboard.CopyClipboard("before"));
  // true locks this object against both copy and paste. false lifts the lock, and the text copied
  // before it is still there.
  clipboard.UnsealClipOPT(true);
  EXPECT_FALSE(clipboard.CopyClipboard("after"));
  char buffer[CClipBoard::kBufferSize];
  EXPECT_FALSE(clipboard.FromClipboard(buffer));
  clipboard.UnsealClipOPT(false);
  ASSERT_TRUE(clipboard.FromClipboard(buffer));
  EXPECT_STREQ(buffer, "before");
}

TEST(CClipBoard, NullOrEmptyTextIsNotCopied) {
  CClipBoard clipboard;
  EXPECT_FALSE(clipboard.CopyClipboard(nullptr));
  EXPECT_FALSE(clipboard.CopyClipboard(""));
}

TEST(CClipBoard, PasteFromAnEmptyClipboardFails) {
  ClearClipboard();
  CClipBoard clipboard;
  char buffer[CClipBoard::kBufferSize];
  EXPECT_FALSE(clipboard.FromClipboard(buffer));
}

TEST(CClipBoard, PasteFailsWhileAnotherThreadHoldsTheClipboardOpen) {
  // This thread holds the clipboard open for the whole of the other thread's attempt, since it
  // closes it only after join.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Starts true so that the test passes only if FromClipboard reports failure.
  bool pasted = true;
  std::thread other([&] {
    CClipBoard clipboard;
    char buffer[CClipBoard::kBufferSize];
    pasted = clipboard.FromClipboard(buffer);
  });
  other.join();
  CloseClipboard();
  EXPECT_FALSE(pasted);
}

}  // namespace
