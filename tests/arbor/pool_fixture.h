// Opens the library's pool as the lobby does for each test, and checks on the way out that the
// test gave every block back: after its trees are dropped and the pool is closed, the pool holds
// no heap bytes.
#pragma once

#include <gtest/gtest.h>

#include "arbor/arbor.h"
#include "arbor/buffer_pool.h"

class OpenPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HTSysConfig config = {100000, 600000, 100000, 60000};
    ASSERT_EQ(0, HTSysInit(&config));
    baseline_ = arbor::detail::ThePool().Counters().nHeapBytes;
  }
  void TearDown() override {
    arbor::detail::ThePool().SetHeapLimit(-1);
    EXPECT_EQ(0, HTSysDestroy());
    EXPECT_EQ(baseline_, arbor::detail::ThePool().Counters().nHeapBytes) << "blocks still in use after the test";
  }

  int64_t baseline_ = 0;
};

// A tree of the given key types, dropped at the end of the scope.
struct TreeHolder {
  explicit TreeHolder(std::initializer_list<int32_t> types) {
    HTreeDesc desc = {};
    desc.nLevels = static_cast<int32_t>(types.size());
    int i = 0;
    for (int32_t type : types) desc.nKeyType[i++] = type;
    tree = HTreeCreate(&desc);
  }
  ~TreeHolder() { HTreeDrop(tree, nullptr, nullptr); }
  TreeHolder(const TreeHolder&) = delete;
  TreeHolder& operator=(const TreeHolder&) = delete;
  HTreeInfo* tree;
};
