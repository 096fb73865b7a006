#include "arbor/buffer_pool.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "arbor/level_entry.h"
#include "platform/win32/kernel/files/ini.h"
#include "platform/win32/kernel/time.h"

namespace arbor::detail {

namespace {

// A surplus is trimmed on the fifth consecutive check that finds it.
constexpr int32_t kHysteresisLimit = 4;
// Units with fewer idle blocks than this are not worth trimming for a surplus.
constexpr int32_t kSurplusFloor = 8;

class Lock {
 public:
  explicit Lock(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~Lock() { LeaveCriticalSection(section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CRITICAL_SECTION* section_;
};

}  // namespace

HTPoolSystem::HTPoolSystem() { InitializeCriticalSection(&lock_); }

HTPoolSystem::~HTPoolSystem() {
  Destroy();
  DeleteCriticalSection(&lock_);
}

bool HTPoolSystem::IsOwnSize(int32_t size) {
  // A one-slot child array, a level trie, a level entry, a trie node, a twelve-slot and a
  // 256-slot child array.
  return size == 4 || size == 8 || size == kEntrySize || size == kNodeSize || size == 48 || size == 1024;
}

void HTPoolSystem::SetProfileFolder(const std::string& folder) {
  Lock hold(&lock_);
  profilePath_ = folder.empty() ? std::string() : folder + "\\bufpool.ini";
}

void HTPoolSystem::SetHeapLimit(int64_t bytes) {
  Lock hold(&lock_);
  heapLimit_ = bytes;
}

int32_t HTPoolSystem::Init(const HTSysConfig& config) {
  Lock hold(&lock_);
  // Called again, the pool starts over: the old units give their idle blocks back and blocks
  // still in use return to the new units of their size.
  ReleaseUnits();
  innerMaxIdle_ = config.nInnerMaxIdle;
  innerIdleTime_ = config.nInnerIdleTime;
  maxIdle_ = config.nMaxIdle;
  idleTime_ = config.nIdleTime;
  units_ = new (std::nothrow) HTUnitPool*[kTableSize]();
  tableSize_.store(units_ ? kTableSize : 0, std::memory_order_relaxed);
  return 0;
}

int32_t HTPoolSystem::Destroy() {
  Lock hold(&lock_);
  ReleaseUnits();
  return 0;
}

void HTPoolSystem::ReleaseUnits() {
  if (!units_) return;
  for (int32_t size = 1; size < kTableSize; ++size) {
    HTUnitPool* unit = units_[size];
    if (!unit) continue;
    GiveBack(unit, unit->nIdleCount);
    std::free(unit->pIdle);
    delete unit;
  }
  delete[] units_;
  units_ = nullptr;
  // Afterwards every allocation fails and every freed block goes straight back to the heap.
  tableSize_.store(0, std::memory_order_relaxed);
}

HTUnitPool* HTPoolSystem::CreateUnit(int32_t size) {
  HTUnitPool* unit = new (std::nothrow) HTUnitPool();
  if (!unit) return nullptr;
  unit->nBlockSize = size;
  bool own = IsOwnSize(size);
  unit->nMaxIdle = own ? innerMaxIdle_ : maxIdle_;
  unit->nIdleTime = own ? innerIdleTime_ : idleTime_;
  if (!profilePath_.empty()) {
    char section[16];
    std::snprintf(section, sizeof section, "UNIT%d", size);
    INT maxIdle = static_cast<INT>(GetPrivateProfileIntA(section, "MAXIDLE", -1, profilePath_.c_str()));
    INT idleTime = static_cast<INT>(GetPrivateProfileIntA(section, "IDLETIME", -1, profilePath_.c_str()));
    if (maxIdle != -1) unit->nMaxIdle = maxIdle;
    if (idleTime != -1) unit->nIdleTime = idleTime;
  }
  if (unit->nMaxIdle < 0) unit->nMaxIdle = 0;
  if (unit->nMaxIdle > 0) {
    unit->pIdle = static_cast<BlockRef*>(std::malloc(sizeof(BlockRef) * static_cast<size_t>(unit->nMaxIdle)));
    // Without its idle array a unit keeps nothing idle: frees go straight to the heap.
    if (!unit->pIdle) unit->nMaxIdle = 0;
  }
  return unit;
}

BlockRef HTPoolSystem::Allocate(int32_t size) {
  if (size < 1 || size >= tableSize_.load(std::memory_order_relaxed)) return 0;
  Lock hold(&lock_);
  // Checked again under the lock: the pool may have closed since.
  if (!units_) return 0;
  HTUnitPool*& unit = units_[size];
  if (!unit) {
    unit = CreateUnit(size);
    if (!unit) return 0;
  }
  BlockRef block = 0;
  if (unit->nIdleCount > 0) {
    ++unit->nInUse;
    ++unit->nReused;
    block = unit->pIdle[--unit->nIdleCount];
    unit->dwLastUse = GetTickCount();
    if (unit->nIdleCount < unit->nInUse) unit->nHysteresis = 0;
  } else if (heapLimit_ < 0 || counters_.nHeapBytes + size <= heapLimit_) {
    block = BlockHeap::Instance().Take(static_cast<size_t>(size));
    if (block != 0) {
      ++unit->nInUse;
      ++unit->nFresh;
      unit->dwLastUse = GetTickCount();
      ++counters_.nFreshAllocs;
      counters_.nHeapBytes += size;
      unit->nHysteresis = 0;
    }
  }
  ++counters_.nAllocCalls;
  return block;
}

void HTPoolSystem::Free(BlockRef block, int32_t size) {
  if (block == 0) return;
  Lock hold(&lock_);
  HTUnitPool* unit = (units_ && size >= 1 && size < kTableSize) ? units_[size] : nullptr;
  if (!unit) {
    // A block that outlived its unit (the pool was closed or opened again) goes to the heap.
    BlockHeap::Instance().Give(block);
    ++counters_.nReleases;
    counters_.nHeapBytes -= size;
    return;
  }
  ++counters_.nFreeCalls;
  if (unit->nIdleCount >= unit->nMaxIdle) {
    --unit->nInUse;
    ++unit->nReleased;
    ++counters_.nReleases;
    counters_.nHeapBytes -= size;
    BlockHeap::Instance().Give(block);
  } else {
    ++unit->nKept;
    --unit->nInUse;
    unit->pIdle[unit->nIdleCount++] = block;
  }
}

void HTPoolSystem::GiveBack(HTUnitPool* unit, int32_t count) {
  if (count > unit->nIdleCount) count = unit->nIdleCount;
  for (int32_t i = 0; i < count; ++i) {
    BlockHeap::Instance().Give(unit->pIdle[--unit->nIdleCount]);
    ++unit->nReleased;
    ++counters_.nReleases;
    counters_.nHeapBytes -= unit->nBlockSize;
  }
}

void HTPoolSystem::Check() {
  Lock hold(&lock_);
  if (!units_) return;
  DWORD now = GetTickCount();
  for (int32_t size = 1; size < kTableSize; ++size) {
    HTUnitPool* unit = units_[size];
    // The tries' own sizes are never trimmed: their idle blocks wait for the next key.
    if (!unit || unit->nIdleCount == 0 || IsOwnSize(size)) continue;
    // Unsigned, so the elapsed time survives the wrap of the tick count.
    DWORD elapsed = now - unit->dwLastUse;
    if (elapsed > static_cast<DWORD>(unit->nIdleTime)) {
      ++unit->nTimeOuts;
      ++counters_.nTimeOuts;
      GiveBack(unit, unit->nIdleCount);
      continue;
    }
    if (unit->nIdleCount < kSurplusFloor || unit->nInUse > unit->nMaxIdle) continue;
    if (unit->nIdleCount > unit->nInUse) {
      if (unit->nHysteresis < kHysteresisLimit) {
        ++unit->nHysteresis;
      } else {
        GiveBack(unit, unit->nIdleCount - unit->nInUse);
        unit->nHysteresis = 0;
      }
    } else if (unit->nHysteresis > 0) {
      --unit->nHysteresis;
    }
  }
}

HTPoolCounters HTPoolSystem::Counters() {
  Lock hold(&lock_);
  return counters_;
}

bool HTPoolSystem::Unit(int32_t size, HTUnitPool* out) {
  Lock hold(&lock_);
  if (!units_ || size < 1 || size >= kTableSize || !units_[size]) return false;
  *out = *units_[size];
  out->pIdle = nullptr;
  return true;
}

HTPoolSystem& ThePool() {
  // Never destroyed: a tree dropped while the process unloads still gives its blocks back.
  static HTPoolSystem* pool = [] {
    HTPoolSystem* made = new HTPoolSystem;
    return made;
  }();
  return *pool;
}

}  // namespace arbor::detail
