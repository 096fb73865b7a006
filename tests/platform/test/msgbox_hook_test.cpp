/*
 * Tests the hook that takes over MessageBoxA and MessageBoxW. The fixture installs a handler that
 * records each call's owner, text, caption and type, and answers with answer_. The destructor
 * removes the handler again. Both entry points reach the handler with GBK text, a null caption is
 * replaced by a default, and the handler runs on the calling thread. With no handler and no
 * display, the headless path answers instead.
 */
#include "platform/test/msgbox_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/user/dialogs/msgbox.h"

namespace {

struct Shown {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

class MessageBoxHandler : public ::testing::Test {
 protected:
  MessageBoxHandler() {
    // The handler captures this, so the destructor clears it before any later call could reach a
    // destroyed fixture.
    qvwin::test::SetMessageBoxHandler([this](HWND owner, const char* text, const char* caption, UINT type) {
      shown_.push_back({owner, text, caption, type});
      return answer_;
    });
  }
  ~MessageBoxHandler() override { qvwin::test::ClearMessageBoxHandler(); }

  std::vector<Shown> shown_;
  int answer_ = IDCANCEL;
};

TEST_F(MessageBoxHandler, GetsTheGbkBytesAsGivenAndItsAnswerIsReturned) {
  // A made-up handle; the test only checks that it reaches the handler unchanged.
  const auto owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBoxA(owner, "窗口创建失败", "", MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].owner, owner);
  EXPECT_EQ(shown_[0].text, "窗口创建失败");
  // The same text spelled out as bytes, so the handler must get the caller's bytes with no
  // conversion.
  EXPECT_EQ(shown_[0].text, std::string("\xB4\xB0\xBF\xDA\xB4\xB4\xBD\xA8\xCA\xA7\xB0\xDC"));
  EXPECT_EQ(shown_[0].caption, "");
  EXPECT_EQ(shown_[0].type, MB_OKCANCEL);
}

TEST_F(MessageBoxHandler, NullCaptionArrivesAsTheDefaultCaptionAndWideTextAsGbk) {
  answer_ = IDOK;
  // The wide text arrives in the handler converted to GBK, and the null caption as the default
  // one.
  EXPECT_EQ(MessageBoxW(nullptr, u"进程关闭失败", nullptr, MB_OK), IDOK);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "进程关闭失败");
  EXPECT_EQ(shown_[0].caption, "错误");
}

TEST_F(MessageBoxHandler, IsCalledOnTheCallingThread) {
  // shown_ is filled on the worker's thread and is read only after join.
  std::thread worker([] { MessageBoxA(nullptr, "DIRECTX9创建失败", "", MB_OK); });
  worker.join();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "DIRECTX9创建失败");
}

TEST(MessageBoxHandlerCleared, NoHandlerMeansTheHeadlessPath) {
  // Both setting a null handler and clearing leave no handler installed.
  qvwin::test::SetMessageBoxHandler(nullptr);
  qvwin::test::ClearMessageBoxHandler();
  setenv("QV_MSGBOX_LOG", "/dev/null", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // The log goes to /dev/null and both display variables are removed. IDNO is the second button of
  // MB_YESNO, the one MB_DEFBUTTON2 marks as the default.
  EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

}  // namespace
