/*
 * Checks that GetCurProcessThreadCount rises by exactly one while an extra thread is kept alive
 * waiting on a condition variable. The thread is then released and joined.
 */
#include "engine/system/process_info.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(GetCurProcessThreadCount, CountsTheThreadsOfThisProcess) {
  int before = GetCurProcessThreadCount();
  ASSERT_GE(before, 1);
  std::mutex mutex;
  std::condition_variable cv;
  bool release = false;
  std::thread extra([&] {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return release; });
  });
  EXPECT_EQ(GetCurProcessThreadCount(), before + 1);
  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  cv.notify_one();
  extra.join();
}

}  // namespace
