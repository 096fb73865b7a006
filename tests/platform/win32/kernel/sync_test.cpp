/*
 * Tests the event, multiple-wait and critical-section calls by their observable behaviour. Most
 * waits use a zero timeout, so a wrong state shows at once instead of hanging. Tests with several
 * threads use std::thread together with a second event or an atomic counter to order the steps, so
 * each expectation is read only after the step it depends on. Two tests reach below the handle
 * table through LookupHandleAs to hold the waitable object directly. They show that closing a
 * handle neither strands nor wakes a wait on that object.
 */
#include "platform/win32/kernel/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace {

TEST(Events, AutoResetEventReleasesOneWaitAndClears) {
  // Auto-reset (FALSE) and initially set (TRUE), so the first zero-timeout wait succeeds and
  // clears it.
  HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(SetEvent(event));  // setting twice still releases one wait
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, ManualResetEventStaysSetUntilReset) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Events, ManualResetEventWakesEveryWaiter) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    // A waiter may not have started waiting when the event is set; a manual-reset event stays set,
    // so late waiters still pass and all four count.
    waiters.emplace_back([&] {
      if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) ++woken;
    });
  }
  SetEvent(event);
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken.load(), 4);
  CloseHandle(event);
}

TEST(Events, AutoResetEventHandsEachSetToOneWaiter) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE counted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      WaitForSingleObject(event, INFINITE);
      ++woken;
      // Setting counted tells the main thread that one waiter has taken the set, so woken is read
      // only after it has changed.
      SetEvent(counted);
    });
  }
  // Each set is followed by a wait on counted, so woken must rise by exactly one per set: 1, then
  // 2, then 3.
  for (int i = 1; i <= 3; ++i) {
    SetEvent(event);
    WaitForSingleObject(counted, INFINITE);
    EXPECT_EQ(woken.load(), i);
  }
  for (auto& waiter : waiters) waiter.join();
  CloseHandle(event);
  CloseHandle(counted);
}

TEST(Events, ClosingTheHandleDoesNotStrandAWaiterThatWasSetBefore) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE waiting = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> result{WAIT_FAILED};
  std::thread waiter([&] {
    // What WaitForSingleObject holds while it waits: the object, not the handle.
    auto object = qvwin::detail::LookupHandleAs<qvwin::detail::WaitableObject>(event);
    // Signalled only after the lookup, so the main thread sets and closes the event while the
    // waiter already holds the object.
    SetEvent(waiting);
    result = object->Wait(INFINITE);
  });
  WaitForSingleObject(waiting, INFINITE);
  SetEvent(event);
  EXPECT_TRUE(CloseHandle(event));
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  // The closed handle is no longer valid, even though the object outlived it in the waiter.
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(waiting);
}

TEST(Events, ClosingTheHandleWakesNobody) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The object looked up before the close still answers waits afterwards; it was never set, so a
  // zero wait times out rather than being released by the close.
  auto object = qvwin::detail::LookupHandleAs<qvwin::detail::WaitableObject>(event);
  CloseHandle(event);
  EXPECT_EQ(object->Wait(0), WAIT_TIMEOUT);
}

TEST(Events, NamedEventsAreRefusedAndBadHandlesFail) {
  SetLastError(0);
  // Any name is refused with ERROR_NOT_SUPPORTED instead of creating an unnamed event.
  EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "Global\\x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_FALSE(SetEvent(nullptr));
  // A made-up handle value that was never issued.
  EXPECT_FALSE(ResetEvent(reinterpret_cast<HANDLE>(0x7777770)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Events, WaitTimesOutOnAnUnsetEvent) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(WaitForMultipleObjects, AnyReportsTheLowestSignalledIndexAndTakesOnlyIt) {
  HANDLE events[3] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, TRUE, nullptr),
                      CreateEventA(nullptr, FALSE, TRUE, nullptr)};
  // events[1] and events[2] start set; a wait-any takes only the lowest set one and clears it, so
  // the next wait returns index 2 and the third finds none.
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  for (HANDLE event : events) CloseHandle(event);
}

TEST(WaitForMultipleObjects, AllTakesEveryAutoEventAtOnceOrNone) {
  HANDLE events[2] = {CreateEventA(nullptr, FALSE, TRUE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);  // not taken by the failed wait
  SetEvent(events[0]);
  // The setter may run before or during the wait; either way the wait-all returns only once both
  // events are set.
  std::thread setter([&] { SetEvent(events[1]); });
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, INFINITE), WAIT_OBJECT_0);
  setter.join();
  // The successful wait-all cleared both auto-reset events.
  EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(events[1], 0), WAIT_TIMEOUT);
  for (HANDLE event : events) CloseHandle(event);
}

TEST(WaitForMultipleObjects, WakesWhenAThreadEnds) {
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // A thread handle becomes signalled when its thread ends, so this wait returns index 1 even
  // though the other event is never set.
  HANDLE thread = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
  HANDLE handles[2] = {never, thread};
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
  CloseHandle(thread);
  CloseHandle(never);
}

TEST(WaitForMultipleObjects, BadArgumentsFail) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  HANDLE twice[2] = {event, event};
  // The same handle twice in a wait-all is refused.
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  // Counts of zero and counts above MAXIMUM_WAIT_OBJECTS both fail.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, twice, FALSE, 0), WAIT_FAILED);
  HANDLE bad[2] = {event, nullptr};
  EXPECT_EQ(WaitForMultipleObjects(2, bad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);
}

TEST(CriticalSection, OwnerMayEnterAgainAndOthersWaitUntilItLeavesAsOften) {
  CRITICAL_SECTION section;
  // After two enters and one successful try, the owner holds the section three times.
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 0x80000400));
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));

  auto tryFromOtherThread = [&] {
    BOOL entered = FALSE;
    std::thread([&] {
      entered = TryEnterCriticalSection(&section);
      if (entered) LeaveCriticalSection(&section);
    }).join();
    return entered;
  };
  // Another thread cannot enter until all three holds are matched by leaves: it fails after one
  // leave and after two, and succeeds only after the third.
  EXPECT_FALSE(tryFromOtherThread());
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  EXPECT_FALSE(tryFromOtherThread());
  LeaveCriticalSection(&section);
  EXPECT_TRUE(tryFromOtherThread());
  DeleteCriticalSection(&section);
}

TEST(CriticalSection, SerialisesThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Four threads make 1000 increments each; without mutual exclusion some increments would be
      // lost and counter would fall short of 4000.
      for (int i = 0; i < 1000; ++i) {
        EnterCriticalSection(&section);
        ++counter;
        LeaveCriticalSection(&section);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 4000);
  DeleteCriticalSection(&section);
}

TEST(CriticalSection, DeletedSectionIsIgnored) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  DeleteCriticalSection(&section);
  // A deleted section must not block: enter returns, try reports FALSE, and leave does nothing.
  EnterCriticalSection(&section);
  EXPECT_FALSE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);
  // A null pointer is ignored by enter and refused by the initialiser.
  EnterCriticalSection(nullptr);
  EXPECT_FALSE(InitializeCriticalSectionAndSpinCount(nullptr, 0));
}

}  // namespace
