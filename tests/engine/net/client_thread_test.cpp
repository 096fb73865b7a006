/*
 * Tests CClientThread, a worker that runs its start hook, then repeats RepetitionRun until it
 * returns false or a stop is asked for, then runs its stop hook. The base run fires EVT_ON_RUN
 * once through the worker's own event set. GatedWorker blocks each pass on a manual-reset event so
 * tests control when the worker moves on. It counts hooks and passes with atomics because the
 * worker thread writes them.
 */
#include "engine/net/client_thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/events/event_names.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"

namespace {

using NEngine::TResult;

// Records where and how often "EVT_ON_RUN" fired.
class RunListener {
 public:
  // A manual-reset event stays set once set, so the wait in the test cannot miss the signal.
  RunListener() : ran(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~RunListener() { CloseHandle(ran); }
  TResult OnRun(const NEngine::CEventArgs& args) {
    ++runs;
    // Recorded on the worker, so the test can tell the run did not happen on the calling thread.
    thread = GetCurrentThreadId();
    name = args.GetEventName().c_str();
    SetEvent(ran);
    return NEngine::TR_HANDLED;
  }
  HANDLE ran;
  std::atomic<int> runs{0};
  std::atomic<DWORD> thread{0};
  std::string name;
};

TEST(CClientThread, BaseRunFiresOnRunOnceOnTheWorkerAndEnds) {
  CClientThread worker;
  RunListener listener;
  worker.HookEvent(NEngine::EVT_ON_RUN, NEngine::CEventSet::TCallBack(&RunListener::OnRun, &listener));
  ASSERT_TRUE(worker.StartThead());
  // Stopping at once could clear the run flag before the first pass: wait for the pass.
  WaitForSingleObject(listener.ran, INFINITE);
  EXPECT_TRUE(worker.StopThread(INFINITE));
  EXPECT_EQ(listener.runs, 1);
  EXPECT_NE(listener.thread, GetCurrentThreadId());
  EXPECT_EQ(listener.name, "EVT_ON_RUN");
  EXPECT_FALSE(worker.IsRuning());
}

// A worker whose passes wait on an event, so tests decide when it may go on.
class GatedWorker : public CClientThread {
 public:
  GatedWorker() : gate_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  // The gate is opened before stopping, because a pass blocked on it would otherwise keep
  // StopThread(INFINITE) waiting forever.
  ~GatedWorker() override {
    Open();
    StopThread(INFINITE);
    CloseHandle(gate_);
  }
  void Open() { SetEvent(gate_); }
  bool startResult = true;
  std::atomic<int> passes{0};
  std::atomic<int> starts{0};
  std::atomic<int> stops{0};

 private:
  bool OnThreadStratEvent() override {
    ++starts;
    return startResult;
  }
  bool OnThreadStopEvent() override {
    ++stops;
    return true;
  }
  bool RepetitionRun() override {
    ++passes;
    WaitForSingleObject(gate_, INFINITE);
    // Passes 1 and 2 answer true and pass 3 answers false, so with the gate open the loop runs
    // exactly three passes and ends by itself.
    return passes < 3;
  }
  HANDLE gate_;
};

TEST(CClientThread, StartOnARunningWorkerFailsAndChangesNothing) {
  GatedWorker worker;
  ASSERT_TRUE(worker.StartThead());
  EXPECT_TRUE(worker.IsRuning());
  EXPECT_FALSE(worker.StartThead());
  EXPECT_EQ(worker.starts, 1);
}

TEST(CClientThread, StopWithoutWaitOnABusyWorkerFailsAndALongerWaitCompletes) {
  GatedWorker worker;
  ASSERT_TRUE(worker.StartThead());
  // With the worker blocked on the closed gate, a zero wait cannot see it end, so StopThread
  // reports false and the worker keeps running.
  EXPECT_FALSE(worker.StopThread(0));
  EXPECT_TRUE(worker.IsRuning());
  worker.Open();
  EXPECT_TRUE(worker.StopThread(INFINITE));
  EXPECT_FALSE(worker.IsRuning());
  EXPECT_EQ(worker.stops, 1);
}

TEST(CClientThread, StartAfterTheWorkerEndedStartsANewOne) {
  GatedWorker worker;
  worker.Open();
  ASSERT_TRUE(worker.StartThead());
  while (worker.IsRuning()) Sleep(0);  // three passes, then the loop ends by itself
  EXPECT_EQ(worker.passes, 3);
  // Starting again after the worker ended makes a new worker, which runs the start hook a second
  // time.
  ASSERT_TRUE(worker.StartThead());
  EXPECT_TRUE(worker.StopThread(INFINITE));
  EXPECT_EQ(worker.starts, 2);
}

TEST(CClientThread, FailingStartHookStillRunsTheStopHookAndReportsFalse) {
  GatedWorker worker;
  worker.startResult = false;
  // A false start hook makes StartThead fail, yet the stop hook still runs once and no pass
  // happens.
  EXPECT_FALSE(worker.StartThead());
  EXPECT_EQ(worker.stops, 1);
  EXPECT_EQ(worker.passes, 0);
  EXPECT_FALSE(worker.IsRuning());
}

TEST(CClientThread, SuspendAndResumeWithoutAThreadSucceed) {
  CClientThread worker;
  // Without a started thread, suspend, resume, stop and terminate all report success.
  EXPECT_TRUE(worker.SuspendThread());
  EXPECT_TRUE(worker.ResumeThread());
  EXPECT_TRUE(worker.StopThread(0));
  EXPECT_TRUE(worker.TerminateThread(0));
}

}  // namespace
