/*
 * Checks the GlobalAlloc family as the tests see it. A moveable block's handle differs from its
 * locked address and counts nested locks. A fixed block's handle is its own address. Unknown or
 * already freed handles fail, and GlobalFree returns the handle it could not free.
 */
#include "platform/win32/kernel/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/kernel/handles.h"

namespace {

TEST(GlobalMemory, MoveableBlocksLockToTheirMemoryAndCountLocks) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalSize(memory), 16u);
  auto* first = static_cast<unsigned char*>(GlobalLock(memory));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(static_cast<void*>(first), memory);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(first[i], 0);
  EXPECT_EQ(GlobalLock(memory), first);
  EXPECT_TRUE(GlobalUnlock(memory)) << "still locked once";
  // The second unlock takes the lock count to zero. FALSE with last error NO_ERROR marks a fully
  // unlocked block, not a failure.
  EXPECT_FALSE(GlobalUnlock(memory));
  EXPECT_EQ(GetLastError(), NO_ERROR);
  EXPECT_EQ(GlobalFree(memory), nullptr);
}

TEST(GlobalMemory, AFixedBlocksHandleIsItsAddress) {
  HGLOBAL memory = GlobalAlloc(GMEM_FIXED, 4);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalLock(memory), memory);
  std::memcpy(memory, "abc", 4);
  EXPECT_EQ(GlobalFree(memory), nullptr);
}

TEST(GlobalMemory, UnknownHandlesFailWithoutBeingTouched) {
  auto bogus = reinterpret_cast<HGLOBAL>(0x1000);
  EXPECT_EQ(GlobalLock(bogus), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(GlobalUnlock(bogus));
  EXPECT_EQ(GlobalSize(bogus), 0u);
  EXPECT_EQ(GlobalFree(bogus), bogus);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 1);
  EXPECT_EQ(GlobalFree(memory), nullptr);
  // Freeing a handle twice fails the same way as freeing a handle that was never allocated.
  EXPECT_EQ(GlobalFree(memory), memory) << "freed twice";
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T{1} << 50), nullptr);
}

}  // namespace
