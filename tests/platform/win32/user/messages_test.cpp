/*
 * Tests the thread message queue: retrieval order across posted, input, quit, paint and timer
 * messages, sends within and across threads, filters, waits and their wake-ups, how long queues
 * and windows last relative to their threads, and the posting limit. WindowRecorder creates
 * windows and logs what their procedure receives, and qvtest::DrainQueue takes the calling
 * thread's remaining messages and returns their numbers. Before posting, tests that need another
 * thread asleep use ThreadIsBlockedInPoll to read that thread's current system call from /proc, so
 * they exercise the wake-up path and not a race. TearDown restores the real clock and drains the
 * queue, so leftovers do not reach the next test.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/test/clock.h"
#include "platform/win32/user/message_loop.h"
#include "platform/windows.h"
#include "tests/platform/win32/window_recorder.h"

namespace {

using qvtest::Received;
using qvtest::WindowRecorder;

class Messages : public ::testing::Test {
 protected:
  void TearDown() override {
    qvwin::test::UseRealClock();
    qvtest::DrainQueue();
  }
};

// True once the kernel reports the thread blocked in poll (the loop's wait) rather than running
// or on its way there. Bounded, so a thread that never blocks fails the test instead of hanging.
bool ThreadIsBlockedInPoll(DWORD threadId) {
  // The path uses the DWORD thread id as the kernel task id, so GetCurrentThreadId must return
  // that id for this to work.
  const std::string path = "/proc/self/task/" + std::to_string(threadId) + "/syscall";
  // Makes up to a million reads, yielding between them, before giving up with false.
  for (int i = 0; i < 1000000; ++i) {
    std::ifstream file(path);
    long number = -1;
    file >> number;
    if (number == 7 || number == 271) return true;  // poll, ppoll
    sched_yield();
  }
  return false;
}

TEST_F(Messages, RetrievalOrderIsPostedInputQuitPaintThenTimers) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  // The manual clock starts after the window exists. The timer's 10 ms is then passed by 50 ms, so
  // it is due when the queue is drained.
  qvwin::test::UseManualClock(1000);
  ASSERT_EQ(SetTimer(w, 5, 10, nullptr), 5u);
  qvwin::test::AdvanceManualClock(50);
  // Marks the window for painting directly, without posting anything.
  qvwin::detail::InvalidateWindowPaint(w);
  // The quit is flagged before the input and posted messages are queued, yet the expected order
  // puts it after them.
  PostQuitMessage(3);
  MSG input{w, WM_KEYDOWN, 0x41, 0, 0, {0, 0}};
  ASSERT_TRUE(qvwin::detail::PostInputMessage(input));
  ASSERT_TRUE(PostMessageA(w, WM_USER + 1, 0, 0));
  // A null window makes this a thread message, and it keeps its place among the window posts.
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostMessageA(w, WM_USER + 3, 0, 0));
  EXPECT_EQ(qvtest::DrainQueue(),
            (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
  KillTimer(w, 5);
}

TEST_F(Messages, SentMessagesAreHandledBeforePostedOnes) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  ASSERT_TRUE(PostMessageA(w, WM_USER + 1, 0, 0));
  ASSERT_TRUE(PostMessageA(w, WM_USER + 2, 0, 0));
  MSG msg;
  // Marks everything so far as seen, so WaitMessage below returns for the sent message only.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
  // The sender blocks until this thread handles WM_USER + 9, and the recorder's default answer is
  // expected to be 0.
  std::thread sender([&] { EXPECT_EQ(SendMessageA(w, WM_USER + 9, 0, 0), 0); });
  // Returns because the sent message is new, whereas the posted ones were already seen by the peek
  // above.
  ASSERT_TRUE(WaitMessage());
  // The manual clock is taken only now, so that the timer falls due before the retrieval loop.
  qvwin::test::UseManualClock(0);
  ASSERT_EQ(SetTimer(w, 1, 10, nullptr), 1u);
  qvwin::test::AdvanceManualClock(10);
  std::vector<UINT> dispatched;
  // Three retrievals log four messages: the pending send is handled inside the first GetMessage,
  // before it returns WM_USER + 1.
  for (int i = 0; i < 3 && GetMessageA(&msg, nullptr, 0, 0) > 0; ++i) DispatchMessageA(&msg);
  sender.join();
  EXPECT_EQ(recorder.Messages(), (std::vector<UINT>{WM_USER + 9, WM_USER + 1, WM_USER + 2, WM_TIMER}));
  KillTimer(w, 1);
}

TEST_F(Messages, MsgWaitReturnsForWhatArrivesUnseenOrWhenItsTimeIsUp) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  MSG msg;
  // Queued but already looked at: the wait runs its time out.
  ASSERT_TRUE(PostMessageA(w, WM_USER + 1, 0, 0));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
  // The timeout is 1 ms. The posted message is still queued but is no longer new after the peek,
  // so it does not end the wait.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT), WAIT_TIMEOUT);
  // A post from another thread while the wait sleeps ends it, however long it may be.
  const DWORD self = GetCurrentThreadId();
  std::thread poster([&] {
    // Posts only once this thread sits in poll, so the post has to wake a sleeping wait.
    ASSERT_TRUE(ThreadIsBlockedInPoll(self));
    EXPECT_TRUE(PostMessageA(w, WM_USER + 2, 0, 0));
  });
  // With no handles, WAIT_OBJECT_0 is the result that reports new queue input.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  poster.join();
  // A timer that fell due counts only when asked for.
  qvwin::test::UseManualClock(1000);
  ASSERT_EQ(SetTimer(w, 4, 10, nullptr), 4u);
  qvwin::test::AdvanceManualClock(10);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
  // With QS_TIMER masked out, the due timer is ignored and the wait times out; the next call
  // includes it and returns at once.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT & ~QS_TIMER), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT), WAIT_OBJECT_0);
  KillTimer(w, 4);
  // Handles are not waited on.
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // Even an event created already signalled gives WAIT_FAILED and is not treated as ready.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  CloseHandle(event);
  // The killed timer's due tick is gone, so only the two posted messages remain.
  EXPECT_EQ(qvtest::DrainQueue(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(Messages, AHiddenWindowReceivesMessagesPostedFromAnotherThread) {
  WindowRecorder recorder;
  HWND loader = recorder.Create("CQVWnd");
  int job = 0;
  // The worker posts from a thread that has no queue, and the message lands on the loader's owning
  // thread.
  std::thread worker([&] { EXPECT_TRUE(PostMessageA(loader, 2135, 1, reinterpret_cast<LPARAM>(&job))); });
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  worker.join();
  EXPECT_EQ(msg.hwnd, loader);
  DispatchMessageA(&msg);
  // The posted message is the third logged entry, and the two before it were logged before the
  // post.
  ASSERT_EQ(recorder.Log().size(), 3u);
  EXPECT_EQ(recorder.Log().back(), (qvtest::Received{loader, 2135, 1, reinterpret_cast<LPARAM>(&job)}));
}

TEST_F(Messages, PostThreadMessageFailsForAThreadWithoutAQueue) {
  // The worker never calls a message function, so it has no queue; the second promise keeps it
  // alive while the post is tried.
  std::promise<DWORD> id;
  std::promise<void> release;
  std::thread worker([&] {
    id.set_value(GetCurrentThreadId());
    release.get_future().wait();
  });
  const DWORD threadId = id.get_future().get();
  // Cleared first, so the error checked below can only come from this post.
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(threadId, 9936, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  release.set_value();
  worker.join();
}

// Whoever sees a thread's handle signalled finds its windows and its queue gone: nothing can
// be posted to them any more, so nothing posted is lost unseen.
TEST_F(Messages, AnEndedThreadsWindowsAndQueueGoBeforeItsHandleIsSignalled) {
  WindowRecorder recorder;
  // Passed to the thread as its parameter; the thread writes the window it created into it.
  struct Made {
    const char* className;
    HWND window;
  };
  // Repeated fifty rounds to catch an ordering that fails only sometimes, stopping at the first
  // failure.
  for (int i = 0; i < 50 && !HasFailure(); ++i) {
    Made made{recorder.className(), nullptr};
    DWORD threadId = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
          auto* m = static_cast<Made*>(parameter);
          // The window belongs to this short-lived thread, which returns right after creating it.
          m->window = CreateWindowExA(0, m->className, "worker", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
          return 0;
        },
        &made, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    // Once the handle is signalled, the three checks below require the window and the queue to be
    // gone already.
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_NE(made.window, nullptr);
    EXPECT_FALSE(IsWindow(made.window)) << "round " << i;
    EXPECT_FALSE(PostMessageA(made.window, WM_USER, 0, 0)) << "round " << i;
    EXPECT_FALSE(PostThreadMessageA(threadId, WM_USER, 0, 0)) << "round " << i;
    CloseHandle(thread);
  }
}

TEST_F(Messages, AThreadLoopTakesThreadMessagesUntilItsQuitMessage) {
  std::promise<DWORD> ready;
  std::vector<Received> seen;
  std::thread worker([&] {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue, as CThread's start does
    ready.set_value(GetCurrentThreadId());
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      // A 9936 posted with no window ends the loop without being recorded.
      if (!msg.hwnd && msg.message == 9936) break;
      seen.push_back({msg.hwnd, msg.message, msg.wParam, msg.lParam});
    }
  });
  const DWORD threadId = ready.get_future().get();
  EXPECT_TRUE(PostThreadMessageA(threadId, WM_USER + 1, 7, 8));
  EXPECT_TRUE(PostThreadMessageA(threadId, 9936, 0, 0));
  worker.join();
  EXPECT_EQ(seen, (std::vector<Received>{{nullptr, WM_USER + 1, 7, 8}}));
  EXPECT_FALSE(PostThreadMessageA(threadId, WM_USER, 0, 0)) << "the queue ended with its thread";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST_F(Messages, GetMessageReturnsZeroOnQuitAndMinusOneForABadWindow) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  MSG msg;
  HWND gone = recorder.Create();
  DestroyWindow(gone);
  // A destroyed window used as a filter makes GetMessage fail with -1 instead of waiting.
  EXPECT_EQ(GetMessageA(&msg, gone, 0, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  PostQuitMessage(42);
  // WM_QUIT passes every filter.
  EXPECT_EQ(GetMessageA(&msg, w, WM_USER, WM_USER), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit is taken once";
}

TEST_F(Messages, FiltersSelectByWindowAndRange) {
  WindowRecorder recorder;
  HWND a = recorder.Create();
  HWND child = recorder.Create("", WS_CHILD, a);
  HWND b = recorder.Create();
  PostMessageA(b, WM_USER + 1, 0, 0);
  PostMessageA(nullptr, WM_USER + 2, 0, 0);
  PostMessageA(child, WM_USER + 3, 0, 0);
  PostMessageA(a, WM_USER + 4, 0, 0);
  MSG msg;
  // Filter a matches the child's message, which was posted before a's own, and passes over b's
  // message and the thread message.
  ASSERT_TRUE(PeekMessageA(&msg, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, child) << "a window filter takes its children's messages too";
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u) << "-1 takes thread messages only";
  // PM_NOREMOVE leaves the message queued, which is why WM_USER + 4 still shows in the drain.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 4, WM_USER + 4, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_EQ(qvtest::DrainQueue(), (std::vector<UINT>{WM_USER + 1, WM_USER + 4}));
}

TEST_F(Messages, SendMessageAcrossThreadsWaitsForTheAnswerAndServesSendsBack) {
  WindowRecorder recorder;
  HWND mine = recorder.Create();
  std::promise<HWND> theirs;
  // The worker owns a second recorder window and serves sends through its GetMessage loop until
  // WM_USER + 3 makes it quit.
  std::thread worker([&] {
    HWND w = recorder.Create();
    theirs.set_value(w);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(w);
  });
  HWND other = theirs.get_future().get();
  // Both windows share this recorder, so the same answer runs on whichever thread owns the target
  // window.
  recorder.answer = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 1) return SendMessageA(mine, WM_USER + 2, wp, lp) + 1;  // on the worker
    if (m == WM_USER + 2) return static_cast<LRESULT>(wp) * 10;                  // back on this thread
    if (m == WM_USER + 3) {
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
  };
  // The worker gets 4 and sends WM_USER + 2 back here; this thread serves it while waiting (4 * 10
  // = 40) and the worker adds 1, giving 41.
  EXPECT_EQ(SendMessageA(other, WM_USER + 1, 4, 0), 41);
  EXPECT_EQ(SendMessageA(mine, WM_USER + 2, 5, 0), 50) << "same thread: a direct call";
  SendMessageA(other, WM_USER + 3, 0, 0);
  worker.join();
  // Sending to a window whose thread has ended returns 0.
  EXPECT_EQ(SendMessageA(other, WM_USER + 1, 0, 0), 0) << "its window ended with its thread";
}

TEST_F(Messages, AnIdleGetMessageSleepsUntilAPostArrives) {
  std::promise<DWORD> ready;
  std::atomic<int> wakes{0};
  MSG got{};
  std::thread waiter([&] {
    // The hook counts each pump of the loop on the waiting thread.
    qvwin::detail::AddPumpHook([&] { ++wakes; });
    ready.set_value(GetCurrentThreadId());
    GetMessageA(&got, nullptr, 0, 0);
  });
  const DWORD threadId = ready.get_future().get();
  ASSERT_TRUE(ThreadIsBlockedInPoll(threadId));
  const int wakesWhileAsleep = wakes.load();
  ASSERT_TRUE(PostThreadMessageA(threadId, WM_USER + 7, 0, 0));
  waiter.join();
  EXPECT_EQ(got.message, WM_USER + 7u);
  // One pump on entry, one after the single wake: the wait did not spin.
  EXPECT_EQ(wakesWhileAsleep, 1);
  EXPECT_EQ(wakes.load(), 2);
}

TEST_F(Messages, AReadySourceRunsItsCallbackInsideTheWait) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::promise<DWORD> ready;
  MSG got{};
  std::thread waiter([&] {
    // The loop's poll watches the pipe's read end, and the callback runs on the waiting thread,
    // turning the byte it reads into the thread message WM_USER + byte.
    const int id = qvwin::detail::AddLoopSource(fds[0], POLLIN, [&](short revents) {
      char byte = 0;
      if ((revents & POLLIN) && read(fds[0], &byte, 1) == 1) PostMessageA(nullptr, WM_USER + byte, 0, 0);
    });
    ready.set_value(GetCurrentThreadId());
    GetMessageA(&got, nullptr, 0, 0);
    qvwin::detail::RemoveLoopSource(id);
  });
  ASSERT_TRUE(ThreadIsBlockedInPoll(ready.get_future().get()));
  const char byte = 5;
  // Writing 5 makes the callback post WM_USER + 5, which ends the waiter's GetMessage.
  ASSERT_EQ(write(fds[1], &byte, 1), 1);
  waiter.join();
  EXPECT_EQ(got.message, WM_USER + 5u);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(Messages, APostedQueueHoldsAtMostTenThousandMessages) {
  std::promise<DWORD> ready;
  std::promise<void> release;
  std::thread reader([&] {
    MSG msg;
    // Creates the reader's queue. The reader never takes anything from it, so every post stays
    // queued.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ready.set_value(GetCurrentThreadId());
    release.get_future().wait();
  });
  const DWORD threadId = ready.get_future().get();
  // Exactly 10000 posts fit, and the next one fails with ERROR_NOT_ENOUGH_QUOTA.
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostThreadMessageA(threadId, WM_USER, 0, 0));
  EXPECT_FALSE(PostThreadMessageA(threadId, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  release.set_value();
  reader.join();
}

TEST_F(Messages, DispatchIgnoresThreadMessagesAndUnknownTimerProcedures) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  recorder.Clear();
  const MSG threadMessage{nullptr, WM_USER, 0, 0, 0, {0, 0}};
  // A message without a window has nothing to dispatch to and returns 0.
  EXPECT_EQ(DispatchMessageA(&threadMessage), 0);
  // lParam names no live timer's procedure: it must not be called, the window gets the message.
  const MSG forged{w, WM_TIMER, 9, 0x1234, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&forged), 0);
  EXPECT_EQ(recorder.Messages(), (std::vector<UINT>{WM_TIMER}));
  // A null message is also answered with 0.
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

TEST_F(Messages, GetMessageTimeIsTheTimeOfTheLastMessage) {
  qvwin::test::UseManualClock(123456);
  // Posted at 123456. The clock moves 10 before retrieval, yet the message keeps its posting time.
  PostMessageA(nullptr, WM_USER, 0, 0);
  qvwin::test::AdvanceManualClock(10);
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.time, 123456u);
  EXPECT_EQ(GetMessageTime(), 123456);
}

}  // namespace
