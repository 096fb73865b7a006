/*
 * Tests HTPoolSystem, a pool that keeps freed blocks in one unit per size and hands them out
 * again, under a manual clock so that idle time-outs happen only when a test moves the time. Each
 * fixture test opens the pool through Open with two pairs of limits, takes and gives back blocks,
 * and then reads a unit's snapshot through UnitOf or the pool-wide Counters to see how many blocks
 * stay idle, are reused or go back to the heap. Check is the periodic trimming step, and several
 * tests count its calls to follow the hysteresis and the time-outs. One test outside the fixture
 * runs eight threads on one pool and checks that the counters still add up.
 */
#include "arbor/buffer_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "arbor/level_entry.h"
#include "platform/test/clock.h"

namespace {

using arbor::detail::BlockRef;
using arbor::detail::HTPoolSystem;
using arbor::detail::HTUnitPool;
using arbor::detail::kEntrySize;
using arbor::detail::kNodeSize;

class BufferPoolTest : public ::testing::Test {
 protected:
  // The manual clock starts at 5000 ms, and tests move it only through AdvanceManualClock, so
  // every idle time is exact.
  void SetUp() override { qvwin::test::UseManualClock(5000); }
  void TearDown() override {
    // Destroy runs while the manual clock is still in use; ProfileOverridesLimitsPerSize has
    // already destroyed the pool in its loop, so this call meets a closed pool there.
    pool_.Destroy();
    qvwin::test::UseRealClock();
  }

  // The first pair of limits applies to the library's own sizes and the second to every other
  // size; ASSERT_EQ only leaves this helper, so the test body still runs after a failed Init.
  void Open(int32_t innerMaxIdle, int32_t innerIdleTime, int32_t maxIdle, int32_t idleTime) {
    HTSysConfig config = {innerMaxIdle, innerIdleTime, maxIdle, idleTime};
    ASSERT_EQ(0, pool_.Init(config));
  }

  // When Unit finds no unit for the size, the zeroed snapshot comes back along with the failed
  // expectation.
  HTUnitPool UnitOf(int32_t size) {
    HTUnitPool unit = {};
    EXPECT_TRUE(pool_.Unit(size, &unit));
    return unit;
  }

  // A null block fails the expectation but is still kept, and GiveAll later passes it to Free.
  std::vector<BlockRef> Take(int32_t size, int count) {
    std::vector<BlockRef> blocks;
    for (int i = 0; i < count; ++i) {
      blocks.push_back(pool_.Allocate(size));
      EXPECT_NE(0u, blocks.back());
    }
    return blocks;
  }

  void GiveAll(const std::vector<BlockRef>& blocks, int32_t size) {
    for (BlockRef block : blocks) pool_.Free(block, size);
  }

  // A folder of this test's own holding bufpool.ini with the given text.
  std::string ProfileFolder(const std::string& text) {
    // The folder is named after the running test, so tests do not share a profile; an existing
    // folder is reused and its bufpool.ini is rewritten.
    std::string folder = ::testing::TempDir() + "arbor_pool_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(folder.c_str(), 0700);
    std::ofstream(folder + "/bufpool.ini") << text;
    return folder;
  }

  HTPoolSystem pool_;
};

TEST_F(BufferPoolTest, BeforeInitEveryAllocationIsNull) {
  EXPECT_EQ(0u, pool_.Allocate(21));
  EXPECT_EQ(0u, pool_.Counters().nAllocCalls);
}

TEST_F(BufferPoolTest, SizesOutsideTheTableYieldNull) {
  Open(10, 1000, 10, 1000);
  // Zero, negative sizes and anything from 8192 up are refused, while 8191 is served.
  for (int32_t size : {0, -1, -8192, 8192, 100000}) EXPECT_EQ(0u, pool_.Allocate(size)) << size;
  BlockRef largest = pool_.Allocate(8191);
  EXPECT_NE(0u, largest);
  pool_.Free(largest, 8191);
}

TEST_F(BufferPoolTest, FreedBlocksBeyondMaxIdleGoBackAndReuseIsLastInFirstOut) {
  Open(3, 1000, 3, 1000);
  // Five 21-byte blocks make 105 heap bytes; with a max idle of 3, giving all five back keeps
  // three and releases two, leaving 63 bytes.
  std::vector<BlockRef> blocks = Take(21, 5);
  EXPECT_EQ(5 * 21, pool_.Counters().nHeapBytes);
  GiveAll(blocks, 21);
  HTUnitPool unit = UnitOf(21);
  EXPECT_EQ(3, unit.nIdleCount);
  EXPECT_EQ(0, unit.nInUse);
  EXPECT_EQ(2u, unit.nReleased);
  EXPECT_EQ(3u, unit.nKept);
  EXPECT_EQ(3 * 21, pool_.Counters().nHeapBytes);
  // The last block kept is the third freed.
  EXPECT_EQ(blocks[2], pool_.Allocate(21));
  EXPECT_EQ(1u, UnitOf(21).nReused);
  pool_.Free(blocks[2], 21);
}

TEST_F(BufferPoolTest, OwnSizesTakeTheInnerLimitsAndOthersTheOuter) {
  Open(7, 111, 9, 222);
  struct Case {
    int32_t size;
    int32_t maxIdle;
    int32_t idleTime;
  };
  // Sizes 4, 8, kEntrySize, kNodeSize, 48 and 1024 take the inner limits (7, 111); 5, 20 and 100
  // take the outer ones (9, 222).
  for (Case c : {Case{4, 7, 111}, Case{8, 7, 111}, Case{kEntrySize, 7, 111}, Case{kNodeSize, 7, 111},
                 Case{48, 7, 111}, Case{1024, 7, 111}, Case{5, 9, 222}, Case{20, 9, 222}, Case{100, 9, 222}}) {
    pool_.Free(pool_.Allocate(c.size), c.size);
    HTUnitPool unit = UnitOf(c.size);
    EXPECT_EQ(c.maxIdle, unit.nMaxIdle) << c.size;
    EXPECT_EQ(c.idleTime, unit.nIdleTime) << c.size;
  }
}

TEST_F(BufferPoolTest, SurplusIsTrimmedOnTheFifthConsecutiveCheck) {
  Open(100, 1000, 100, 1000);
  std::vector<BlockRef> blocks = Take(100, 12);
  GiveAll(std::vector<BlockRef>(blocks.begin(), blocks.begin() + 10), 100);
  // With 10 idle and 2 in use, each of the first four checks raises the hysteresis by one and
  // trims nothing.
  for (int check = 1; check <= 4; ++check) {
    pool_.Check();
    HTUnitPool unit = UnitOf(100);
    EXPECT_EQ(check, unit.nHysteresis);
    EXPECT_EQ(10, unit.nIdleCount);
  }
  // The fifth check trims the idle count to 2, here the number still in use, releasing 8, and
  // resets the hysteresis to 0; no time-out is counted.
  pool_.Check();
  HTUnitPool unit = UnitOf(100);
  EXPECT_EQ(0, unit.nHysteresis);
  EXPECT_EQ(2, unit.nIdleCount);
  EXPECT_EQ(8u, unit.nReleased);
  EXPECT_EQ(0u, unit.nTimeOuts);
  GiveAll({blocks[10], blocks[11]}, 100);
}

TEST_F(BufferPoolTest, IdleTimeOutGivesBackEveryIdleBlockAndCountsOnce) {
  Open(100, 1000, 100, 1000);
  std::vector<BlockRef> blocks = Take(100, 12);
  GiveAll(std::vector<BlockRef>(blocks.begin(), blocks.begin() + 10), 100);
  // The idle time is 1000 ms, so advancing exactly 1000 keeps the blocks, and one more millisecond
  // gives back all ten while counting a single time-out.
  qvwin::test::AdvanceManualClock(1000);
  pool_.Check();  // exactly the idle time is not more than it
  EXPECT_EQ(10, UnitOf(100).nIdleCount);
  qvwin::test::AdvanceManualClock(1);
  pool_.Check();
  HTUnitPool unit = UnitOf(100);
  EXPECT_EQ(0, unit.nIdleCount);
  EXPECT_EQ(1u, unit.nTimeOuts);
  EXPECT_EQ(1u, pool_.Counters().nTimeOuts);
  GiveAll({blocks[10], blocks[11]}, 100);
}

TEST_F(BufferPoolTest, IdleTimeSurvivesTheWrapOfTheTickCount) {
  // The clock starts 500 ms below 2^32, so after 900 ms the 32-bit tick count has wrapped; the
  // pool must still see 900 ms, under the idle time, and time the blocks out only at 1100 ms.
  qvwin::test::UseManualClock((uint64_t{1} << 32) - 500);
  Open(100, 1000, 100, 1000);
  std::vector<BlockRef> blocks = Take(100, 10);
  GiveAll(blocks, 100);
  qvwin::test::AdvanceManualClock(900);  // the tick count has wrapped; 900 ms have passed
  pool_.Check();
  EXPECT_EQ(10, UnitOf(100).nIdleCount);
  qvwin::test::AdvanceManualClock(200);
  pool_.Check();
  EXPECT_EQ(0, UnitOf(100).nIdleCount);
}

TEST_F(BufferPoolTest, UnitWithFewerThanEightIdleIsLeftAlone) {
  Open(100, 1000, 100, 1000);
  std::vector<BlockRef> blocks = Take(100, 8);
  GiveAll(std::vector<BlockRef>(blocks.begin(), blocks.begin() + 7), 100);
  // Ten checks on 7 idle blocks neither trim nor raise the hysteresis.
  for (int check = 0; check < 10; ++check) pool_.Check();
  HTUnitPool unit = UnitOf(100);
  EXPECT_EQ(7, unit.nIdleCount);
  EXPECT_EQ(0, unit.nHysteresis);
  pool_.Free(blocks[7], 100);
}

TEST_F(BufferPoolTest, LibrarySizesAreNeverTrimmed) {
  Open(100, 1000, 100, 1000);
  // Twenty idle blocks of each own size survive a million milliseconds and six checks with no
  // time-out.
  for (int32_t size : {4, 8, kEntrySize, kNodeSize, 48, 1024}) GiveAll(Take(size, 20), size);
  qvwin::test::AdvanceManualClock(1000000);
  for (int check = 0; check < 6; ++check) pool_.Check();
  for (int32_t size : {4, 8, kEntrySize, kNodeSize, 48, 1024}) {
    HTUnitPool unit = UnitOf(size);
    EXPECT_EQ(20, unit.nIdleCount) << size;
    EXPECT_EQ(0u, unit.nTimeOuts) << size;
  }
}

TEST_F(BufferPoolTest, HysteresisFallsWhileNoSurplusIsFound) {
  Open(100, 1000, 100, 1000);
  std::vector<BlockRef> blocks = Take(100, 20);
  GiveAll(std::vector<BlockRef>(blocks.begin(), blocks.begin() + 12), 100);  // 12 idle, 8 in use
  // 12 idle against 8 in use: two checks raise the hysteresis to 2, short of the fifth that would
  // trim.
  pool_.Check();
  pool_.Check();
  EXPECT_EQ(2, UnitOf(100).nHysteresis);
  // Taking two back leaves 10 idle and 10 in use: idle never fell below in use, so the
  // allocations keep the hysteresis, and each check that finds no surplus lowers it by one.
  BlockRef a = pool_.Allocate(100);
  BlockRef b = pool_.Allocate(100);
  EXPECT_EQ(2, UnitOf(100).nHysteresis);
  pool_.Check();
  EXPECT_EQ(1, UnitOf(100).nHysteresis);
  pool_.Check();
  // The third check after the two allocations finds the hysteresis already at 0 and leaves it
  // there.
  pool_.Check();
  EXPECT_EQ(0, UnitOf(100).nHysteresis);
  GiveAll({a, b}, 100);
  GiveAll(std::vector<BlockRef>(blocks.begin() + 12, blocks.end()), 100);
}

TEST_F(BufferPoolTest, ProfileOverridesLimitsPerSize) {
  struct Case {
    const char* text;
    int32_t maxIdle;
    int32_t idleTime;
  };
  // Each case opens a fresh pool on its own profile; without an override, size 100 takes the outer
  // limits 50 and 700.
  const Case cases[] = {
      {"[UNIT100]\nMAXIDLE=-1\n", 50, 700},            // -1 keeps the configured value
      {"[UNIT100]\nMAXIDLE=2\nIDLETIME=30\n", 2, 30},  // both replaced
      {"[unit100]\nmaxidle=4\n", 4, 700},              // names match without regard to case
      {"[UNIT100]\nMAXIDLE=abc\n", 0, 700},            // not a number reads as 0
      {"[UNIT21]\nMAXIDLE=2\n", 50, 700},              // another size's section
      {"", 50, 700},
  };
  for (const Case& c : cases) {
    // The profile folder is set before Open, and each round ends with Destroy before the next
    // Open.
    pool_.SetProfileFolder(ProfileFolder(c.text));
    Open(10, 600, 50, 700);
    pool_.Free(pool_.Allocate(100), 100);
    HTUnitPool unit = UnitOf(100);
    EXPECT_EQ(c.maxIdle, unit.nMaxIdle) << c.text;
    EXPECT_EQ(c.idleTime, unit.nIdleTime) << c.text;
    pool_.Destroy();
  }
}

TEST_F(BufferPoolTest, ProfileIsReadOncePerUnit) {
  std::string folder = ProfileFolder("[UNIT100]\nMAXIDLE=2\n");
  pool_.SetProfileFolder(folder);
  Open(10, 600, 50, 700);
  pool_.Free(pool_.Allocate(100), 100);
  // The unit for 100 already exists, so the new file is not read and MAXIDLE stays 2.
  std::ofstream(folder + "/bufpool.ini") << "[UNIT100]\nMAXIDLE=9\n";
  pool_.Free(pool_.Allocate(100), 100);
  EXPECT_EQ(2, UnitOf(100).nMaxIdle);
}

TEST_F(BufferPoolTest, ZeroMaxIdleKeepsNothingIdle) {
  // With a max idle of 0, each freed block goes straight back and the heap count falls to 0.
  Open(0, 1000, 0, 1000);
  GiveAll(Take(21, 3), 21);
  EXPECT_EQ(0, UnitOf(21).nIdleCount);
  EXPECT_EQ(0, pool_.Counters().nHeapBytes);
}

TEST_F(BufferPoolTest, DestroyGivesBackIdleBlocksAndLaterFreesGoToTheHeap) {
  Open(10, 1000, 10, 1000);
  std::vector<BlockRef> blocks = Take(48, 4);
  GiveAll({blocks[0], blocks[1]}, 48);
  EXPECT_EQ(4 * 48, pool_.Counters().nHeapBytes);
  // Destroy returns 0 and gives back the two idle blocks (96 bytes), leaving the 96 bytes of the
  // two still held.
  EXPECT_EQ(0, pool_.Destroy());
  EXPECT_EQ(2 * 48, pool_.Counters().nHeapBytes);
  EXPECT_EQ(0u, pool_.Allocate(48));  // closed
  // After Destroy, frees go to the heap, bringing it to 0.
  GiveAll({blocks[2], blocks[3]}, 48);
  EXPECT_EQ(0, pool_.Counters().nHeapBytes);
}

TEST_F(BufferPoolTest, CountersFollowEveryCall) {
  Open(10, 1000, 10, 1000);
  BlockRef a = pool_.Allocate(9);
  pool_.Free(a, 9);
  BlockRef b = pool_.Allocate(9);
  // Size 0 is refused before any unit, so it adds no allocation call.
  pool_.Allocate(0);
  pool_.Free(b, 9);
  arbor::detail::HTPoolCounters counters = pool_.Counters();
  EXPECT_EQ(2u, counters.nAllocCalls);  // the refused size never reached a unit
  EXPECT_EQ(2u, counters.nFreeCalls);
  // Only the first allocation is fresh; b reuses a's block, and the 9 bytes left are that block,
  // idle.
  EXPECT_EQ(1u, counters.nFreshAllocs);
  EXPECT_EQ(9, counters.nHeapBytes);
}

TEST_F(BufferPoolTest, HeapLimitFailsFreshAllocationsOnly) {
  Open(10, 1000, 10, 1000);
  // A limit of 42 bytes fits exactly two fresh 21-byte blocks, so the third fails.
  pool_.SetHeapLimit(42);
  BlockRef a = pool_.Allocate(21);
  BlockRef b = pool_.Allocate(21);
  EXPECT_EQ(0u, pool_.Allocate(21));
  pool_.Free(b, 21);
  EXPECT_EQ(b, pool_.Allocate(21));  // reuse needs no heap
  GiveAll({a, b}, 21);
}

// Several threads allocate and free through one pool at once; ThreadSanitizer checks this test.
TEST(BufferPoolThreads, ConcurrentAllocationsKeepTheCountersExact) {
  HTPoolSystem pool;
  HTSysConfig config = {64, 1000, 64, 1000};
  pool.Init(config);
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pool, t] {
      std::vector<std::pair<BlockRef, int32_t>> held;
      for (int round = 0; round < kRounds; ++round) {
        // Sizes cycle through 1 to 64, offset per thread so that threads mix sizes in each round.
        int32_t size = 1 + (round * 7 + t * 13) % 64;
        BlockRef block = pool.Allocate(size);
        ASSERT_NE(0u, block);
        // Write the whole block: a block handed to two threads at once shows up as a race.
        std::memset(arbor::detail::BlockHeap::Instance().Resolve(block), t, static_cast<size_t>(size));
        held.emplace_back(block, size);
        // Each thread holds at most 16 blocks, freeing the oldest first.
        if (held.size() > 16) {
          pool.Free(held.front().first, held.front().second);
          held.erase(held.begin());
        }
        // Check runs every 97 rounds while the other threads still allocate.
        if (round % 97 == 0) pool.Check();
      }
      for (auto& [block, size] : held) pool.Free(block, size);
    });
  }
  for (std::thread& thread : threads) thread.join();
  arbor::detail::HTPoolCounters counters = pool.Counters();
  EXPECT_EQ(uint64_t{kThreads} * kRounds, counters.nAllocCalls);
  EXPECT_EQ(uint64_t{kThreads} * kRounds, counters.nFreeCalls);
  int64_t idleBytes = 0;
  // Once all threads have ended, no unit has a block in use, so the heap bytes must equal the idle
  // blocks' sizes added up.
  for (int32_t size = 1; size <= 64; ++size) {
    HTUnitPool unit = {};
    if (!pool.Unit(size, &unit)) continue;
    EXPECT_EQ(0, unit.nInUse) << size;
    idleBytes += int64_t{unit.nIdleCount} * size;
  }
  EXPECT_EQ(idleBytes, counters.nHeapBytes);
  // Destroy gives back every idle block, so the heap count falls to 0.
  pool.Destroy();
  EXPECT_EQ(0, pool.Counters().nHeapBytes);
}

}  // namespace
