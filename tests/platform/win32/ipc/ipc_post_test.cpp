// Posts to a window of another process whose thread is busy: none waits, none is lost up to the
// queue's limit, and they arrive in order.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"
#include "tests/platform/win32/child_process.h"
#include "tests/platform/win32/ipc/cross_process_messages.h"
#include "tests/platform/win32/window_recorder.h"

namespace {

using qvtest::kSafetyMs;
using qvtest::kSafetyTimer;
using qvtest::WaitFor;

constexpr UINT kHello = WM_USER + 11;
constexpr UINT kNumbered = WM_USER + 12;
constexpr UINT kDone = WM_USER + 13;

// The busy process: says hello, then keeps its thread away from its loop until the first
// process releases the gate (or the busy time is over), then reads the numbered posts.
TEST(CrossProcessPostsChild, PlaysTheBusyProcess) {
  const std::string gateName = qvtest::ChildRole("QV_POST_GATE");
  if (gateName.empty()) GTEST_SKIP() << "runs only as the second process of CrossProcessPosts tests";
  const long expected = std::stol(qvtest::ChildRole("QV_POST_COUNT"));
  const DWORD busyMs = static_cast<DWORD>(std::stoul(qvtest::ChildRole("QV_POST_BUSY_MS")));
  HWND parent = FindWindowA(nullptr, qvtest::ChildRole("QV_POST_PARENT_TITLE").c_str());
  ASSERT_NE(parent, nullptr);
  HANDLE gate = OpenMutexA(SYNCHRONIZE, FALSE, gateName.c_str());
  ASSERT_NE(gate, nullptr);
  qvtest::WindowRecorder recorder;
  HWND top = recorder.Create("busy child");
  ASSERT_TRUE(PostMessageA(parent, kHello, reinterpret_cast<WPARAM>(top), 0));

  // Busy: this thread reads no message until the gate opens.
  const DWORD opened = WaitForSingleObject(gate, busyMs);
  EXPECT_EQ(opened, WAIT_OBJECT_0) << "the posts were not all made while this thread was busy";
  if (opened == WAIT_OBJECT_0) ReleaseMutex(gate);

  SetTimer(top, kSafetyTimer, kSafetyMs, nullptr);
  long received = 0;
  bool inOrder = true;
  MSG msg{};
  while (received < expected && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.wParam == kSafetyTimer) break;
    if (msg.message != kNumbered) continue;
    inOrder = inOrder && msg.hwnd == top && static_cast<long>(msg.wParam) == received;
    ++received;
  }
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(inOrder);
  ASSERT_TRUE(PostMessageA(parent, kDone, static_cast<WPARAM>(received), 0));
  exit(HasFailure() ? 1 : qvtest::kChildPassed);
}

struct PostCase {
  long count;
  // How long the child's thread stays busy at most: the posts must all be made within it.
  DWORD busyMs;
};

class CrossProcessPosts : public ::testing::TestWithParam<PostCase> {
 protected:
  void TearDown() override {
    // A child left waiting after a failed check is ended here.
    if (child_ > 0) {
      kill(child_, SIGKILL);
      qvtest::WaitChildTest(child_);
    }
  }

  qvtest::WindowRecorder recorder_;
  pid_t child_ = -1;
};

// A busy thread gets every post; its queue takes 10,000 and refuses the next.
TEST_P(CrossProcessPosts, ABusyThreadGetsEveryPostInOrderAndNoPostWaits) {
  const long count = GetParam().count;
  const std::string id = std::to_string(getpid()) + "-" + std::to_string(count);
  const std::string title = "Post parent " + id;
  const std::string gateName = "Local\\CrossProcessPosts gate " + id;
  HWND parent = recorder_.Create(title.c_str());
  SetTimer(parent, kSafetyTimer, kSafetyMs, nullptr);
  HANDLE gate = CreateMutexA(nullptr, TRUE, gateName.c_str());
  ASSERT_NE(gate, nullptr);
  child_ = qvtest::StartChildTest("CrossProcessPostsChild.PlaysTheBusyProcess",
                                  {"QV_POST_GATE=" + gateName, "QV_POST_COUNT=" + std::to_string(count),
                                   "QV_POST_BUSY_MS=" + std::to_string(GetParam().busyMs),
                                   "QV_POST_PARENT_TITLE=" + title});
  ASSERT_GT(child_, 0);
  MSG hello = WaitFor(kHello);
  ASSERT_EQ(hello.message, kHello) << "no word from the child";
  HWND busy = reinterpret_cast<HWND>(hello.wParam);

  for (long i = 0; i < count; ++i) ASSERT_TRUE(PostMessageA(busy, kNumbered, static_cast<WPARAM>(i), 0)) << i;
  if (count >= 10000) {
    EXPECT_FALSE(PostMessageA(busy, kNumbered, static_cast<WPARAM>(count), 0)) << "past the limit";
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  }
  ASSERT_TRUE(ReleaseMutex(gate));

  MSG done = WaitFor(kDone);
  ASSERT_EQ(done.message, kDone) << "the child never finished reading";
  EXPECT_EQ(static_cast<long>(done.wParam), count);
  EXPECT_EQ(qvtest::WaitChildTest(child_), qvtest::kChildPassed);
  child_ = -1;
  CloseHandle(gate);
}

// The full queue's case may take a while on a loaded machine; what it checks is the limit.
INSTANTIATE_TEST_SUITE_P(Counts, CrossProcessPosts, ::testing::Values(PostCase{50, 7000}, PostCase{10000, 50000}));

}  // namespace
