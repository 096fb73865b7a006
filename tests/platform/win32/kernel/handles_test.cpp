/*
 * Checks the handle table through a test object whose constructor and destructor count live
 * instances. Closing the last handle destroys the object, and a closed or null handle fails with
 * ERROR_INVALID_HANDLE. Last error is kept per thread.
 */
#include "platform/win32/kernel/handles.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts itself in *alive, so a test sees when the handle table drops its last reference to the
// object.
class Counted : public qvwin::detail::KernelObject {
 public:
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  ~Counted() override { --*alive_; }

 private:
  int* alive_;
};

TEST(Handles, CloseHandleReleasesTheObjectAndInvalidatesTheHandle) {
  int alive = 0;
  HANDLE handle = qvwin::detail::AddHandle(std::make_shared<Counted>(&alive));
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Handles, WaitOnAnObjectThatCannotBeWaitedOnFails) {
  int alive = 0;
  HANDLE handle = qvwin::detail::AddHandle(std::make_shared<Counted>(&alive));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(handle);
}

TEST(Handles, LastErrorIsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD other = 1;
  std::thread([&] { other = GetLastError(); }).join();
  // A new thread starts with ERROR_SUCCESS, whatever the main thread set before starting it.
  EXPECT_EQ(other, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
