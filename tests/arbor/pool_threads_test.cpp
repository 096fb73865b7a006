// Trees on several threads at once, all drawing on the library's one pool; ThreadSanitizer
// checks the BufferPoolThreads tests in CI.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "arbor/arbor.h"
#include "arbor/buffer_pool.h"

namespace {

// Six threads each build and empty their own two-level tree three times, all sharing the pool's
// blocks.
TEST(BufferPoolThreads, TreesOnSeveralThreadsShareThePool) {
  HTSysConfig config = {32, 600000, 32, 60000};
  ASSERT_EQ(0, HTSysInit(&config));
  int64_t before = arbor::detail::ThePool().Counters().nHeapBytes;
  constexpr int kThreads = 6;
  std::vector<int> found(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &found] {
      HTreeDesc desc = {2, {HT_KEY_INT32, HT_KEY_TEXT}};
      HTreeInfo* tree = HTreeCreate(&desc);
      for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
          // Numbers run from -18 to 18 and each word is distinct within a thread, so every path is
          // new: 300 keys per round and 900 in all.
          std::string number = std::to_string(i % 37 - 18);
          std::string word = "w" + std::to_string(i * (t + 1));
          const char* path[] = {number.c_str(), word.c_str()};
          HTreeAddKey(tree, path, i + 1);
        }
        // Even-numbered threads run the pool check while the others are still adding and removing
        // keys.
        if (t % 2 == 0) HTSysCheck();
        const BYTE up[] = {1, 1};
        while (HTreeRemoveHead(tree, up) != 0) ++found[t];
        HTreeCompact(tree);
      }
      HTreeDrop(tree, nullptr, nullptr);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(900, found[t]) << t;
  HTSysDestroy();
  // Once every tree is dropped and the pool closed, heap use is back where it started.
  EXPECT_EQ(before, arbor::detail::ThePool().Counters().nHeapBytes);
}

}  // namespace
