// The buffer pool: fixed-size blocks from 1 to 8191 bytes, one unit per size, each keeping freed
// blocks idle for reuse up to a limit and giving them back to the heap when trimmed.
//
// The library has one pool (ThePool), driven by HTSysInit, HTSysCheck and HTSysDestroy; only
// the tree code allocates from it. One critical section guards the table, the units and the
// counters. Blocks are named by 32-bit references (block_heap.h).
//
// `bufpool.ini` in the profile folder overrides the limits per size: section "UNIT<size>", keys
// "MAXIDLE" and "IDLETIME" (-1 or missing keeps the configured value); it is read once per unit,
// when the unit is created. The library's pool looks in the folder of Arbor.dll.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "arbor/arbor.h"
#include "arbor/block_heap.h"
#include "platform/win32/kernel/sync.h"

namespace arbor::detail {

// The pool of one block size.
struct HTUnitPool {
  int32_t nBlockSize;
  int32_t nMaxIdle;
  int32_t nIdleTime;
  int32_t nInUse;
  int32_t nIdleCount;
  BlockRef* pIdle;         // a stack of nMaxIdle references; null keeps nothing idle
  DWORD dwLastUse;         // tick of the last allocation
  int32_t nHysteresis;     // consecutive checks that found a surplus, 0..4
  uint64_t nReused;
  uint64_t nKept;
  uint64_t nFresh;
  uint64_t nReleased;
  uint32_t nTimeOuts;
};

// The pool's counters, for inspection.
struct HTPoolCounters {
  int64_t nHeapBytes;      // bytes all units hold from the heap, in use or idle
  uint64_t nAllocCalls;
  uint64_t nFreeCalls;
  uint64_t nFreshAllocs;
  uint64_t nReleases;
  uint32_t nTimeOuts;
};

class HTPoolSystem {
 public:
  static constexpr int32_t kTableSize = 8192;

  HTPoolSystem();
  ~HTPoolSystem();
  HTPoolSystem(const HTPoolSystem&) = delete;
  HTPoolSystem& operator=(const HTPoolSystem&) = delete;

  int32_t Init(const HTSysConfig& config);
  void Check();
  int32_t Destroy();

  // A block of `size` bytes, or 0 (size outside 1..8191, pool not open, heap exhausted).
  BlockRef Allocate(int32_t size);
  // Gives back a block of `size` bytes; the caller knows the size of what it frees.
  void Free(BlockRef block, int32_t size);

  // The folder whose bufpool.ini is read as units are created ("" reads none).
  void SetProfileFolder(const std::string& folder);
  // Fresh allocations that would take the heap bytes above `bytes` fail as on exhaustion
  // (negative: no limit). Lets tests reach the trees' out-of-memory paths.
  void SetHeapLimit(int64_t bytes);

  HTPoolCounters Counters();
  // A copy of the unit of `size` (idle array left null); false when it does not exist.
  bool Unit(int32_t size, HTUnitPool* out);

  static bool IsOwnSize(int32_t size);

 private:
  HTUnitPool* CreateUnit(int32_t size);
  void GiveBack(HTUnitPool* unit, int32_t count);
  void ReleaseUnits();

  std::atomic<int32_t> tableSize_{0};
  HTUnitPool** units_ = nullptr;
  int32_t innerMaxIdle_ = 0;
  int32_t innerIdleTime_ = 0;
  int32_t maxIdle_ = 0;
  int32_t idleTime_ = 0;
  CRITICAL_SECTION lock_;
  HTPoolCounters counters_ = {};
  int64_t heapLimit_ = -1;
  std::string profilePath_;
};

// The library's one pool.
HTPoolSystem& ThePool();

// Typed access to pool blocks for the tree code.
inline BlockRef PoolAlloc(int32_t size) { return ThePool().Allocate(size); }
inline void PoolFree(BlockRef block, int32_t size) { ThePool().Free(block, size); }

}  // namespace arbor::detail
