#include "login/core/service_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "login/core/thread_lock.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"

namespace {

// Runs a given number of passes (or until stopped), recording what the base called.
class CountingThread : public CServiceThread {
 public:
  CountingThread()
      : concludedEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), passEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~CountingThread() override {
    StopThread(INFINITE);
    CloseHandle(concludedEvent);
    CloseHandle(passEvent);
  }
  // Waits until the loop has ended by itself (without clearing the running flag).
  void WaitUntilConcluded() { WaitForSingleObject(concludedEvent, INFINITE); }

  bool startAnswer = true;
  bool throwOnStart = false;
  int passesWanted = 3;  // -1: until stopped
  int throwOnPass = -1;
  HANDLE blockEvent = nullptr;  // when set, each pass waits for it
  std::atomic<int> passes{0};
  std::atomic<int> concluded{0};
  HANDLE concludedEvent;
  HANDLE passEvent;  // set once a pass has begun

 protected:
  bool OnThreadStart() override {
    if (throwOnStart) throw std::runtime_error("start");
    return startAnswer;
  }
  bool OnThreadRun() override {
    int pass = ++passes;
    SetEvent(passEvent);
    if (blockEvent) WaitForSingleObject(blockEvent, INFINITE);
    if (pass == throwOnPass) throw std::runtime_error("pass");
    return passesWanted < 0 || pass < passesWanted;
  }
  void OnThreadConclude() override {
    ++concluded;
    SetEvent(concludedEvent);
  }
};

TEST(ServiceThread, RunsPassesUntilOneReturnsFalseThenConcludes) {
  CountingThread thread;
  ASSERT_TRUE(thread.StartThread());
  thread.WaitUntilConcluded();
  ASSERT_TRUE(thread.StopThread(INFINITE));
  EXPECT_EQ(thread.passes, 3);
  EXPECT_EQ(thread.concluded, 1);
  EXPECT_FALSE(thread.IsRunning());
}

TEST(ServiceThread, AThrowingPassIsSwallowedAndTheLoopGoesOn) {
  CountingThread thread;
  thread.throwOnPass = 2;
  ASSERT_TRUE(thread.StartThread());
  thread.WaitUntilConcluded();
  ASSERT_TRUE(thread.StopThread(INFINITE));
  EXPECT_EQ(thread.passes, 3);
  EXPECT_EQ(thread.concluded, 1);
}

TEST(ServiceThread, AStartThatSaysNoOrThrowsFailsWithoutPasses) {
  for (bool throws : {false, true}) {
    CountingThread thread;
    thread.startAnswer = false;
    thread.throwOnStart = throws;
    EXPECT_FALSE(thread.StartThread());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.passes, 0);
    EXPECT_EQ(thread.concluded, 0);
  }
}

TEST(ServiceThread, StopClearsTheFlagAndWaitsForThePassUnderWay) {
  CountingThread thread;
  thread.passesWanted = -1;
  thread.blockEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(thread.StartThread());
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_TRUE(thread.StartThread()) << "already running";
  // The pass is held: the stop times out and the thread runs on (once the pass has begun; a
  // stop before the first pass would end the loop at once).
  WaitForSingleObject(thread.passEvent, INFINITE);
  EXPECT_FALSE(thread.StopThread(10));
  EXPECT_TRUE(thread.IsRunning());
  SetEvent(thread.blockEvent);
  ASSERT_TRUE(thread.StopThread(INFINITE));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.concluded, 1);
  // A stopped thread starts again.
  thread.passesWanted = 1;
  thread.passes = 0;
  ResetEvent(thread.concludedEvent);
  ASSERT_TRUE(thread.StartThread());
  thread.WaitUntilConcluded();
  ASSERT_TRUE(thread.StopThread(INFINITE));
  EXPECT_EQ(thread.passes, 1);
  CloseHandle(thread.blockEvent);
}

class RecordingLock : public NLogin::IThreadLock {
 public:
  void Lock() override { ++held; }
  void Unlock() override { --held; }
  int held = 0;
};

TEST(ThreadLockHandle, UnlocksAsOftenAsItLocked) {
  RecordingLock lock;
  {
    NLogin::CThreadLockHandle handle(&lock);
    EXPECT_EQ(lock.held, 1);
    handle.Lock();
    EXPECT_EQ(handle.GetLockCount(), 2);
  }
  EXPECT_EQ(lock.held, 0);
  {
    NLogin::CThreadLockHandle handle(&lock, false);
    EXPECT_EQ(lock.held, 0);
    handle.Unlock();  // nothing held: nothing released
    EXPECT_EQ(lock.held, 0);
  }
  NLogin::CThreadLock real;
  NLogin::CThreadLockHandle twice(&real);
  twice.Lock();  // a critical section may be entered again by its owner
  EXPECT_EQ(twice.GetLockCount(), 2);
}

}  // namespace
