/*
 * Checks CThreadLock: its owning thread may lock it twice and must unlock it as often. A
 * CThreadSafe guard holds it exactly for its block, so two threads that each add 10000 under it
 * lose no increment.
 */
#include "engine/net/thread_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(CThreadLock, IsReentrantOnTheOwningThread) {
  CThreadLock lock;
  lock.Lock();
  lock.Lock();
  lock.Unlock();
  lock.Unlock();
  SUCCEED();
}

TEST(CThreadSafe, HoldsTheLockForItsBlockOnly) {
  CThreadLock lock;
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      CThreadSafe guard(&lock);
      ++counter;
    }
  };
  std::thread first(work), second(work);
  first.join();
  second.join();
  EXPECT_EQ(counter, 20000);
}

}  // namespace
