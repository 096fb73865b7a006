// The heap behind the buffer pool, handing out blocks under 32-bit references.
//
// The tries keep the block sizes they were designed with (a 21-byte node, a 4-byte child slot)
// on a 64-bit build by linking their blocks with 32-bit references instead of pointers. Each
// block is taken from the system heap on its own (so memory checkers see every block's bounds)
// and registered in a table whose index is its reference; reference 0 means none. Resolving a
// reference takes no lock: the table's pages never move, and a block's entry is written before
// the reference is handed out (under the pool's lock) and cleared only when the block goes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace arbor::detail {

typedef uint32_t BlockRef;

class BlockHeap {
 public:
  // Takes `size` bytes from the system heap; 0 when memory or references run out.
  BlockRef Take(size_t size);
  // Gives the block back to the system heap; its reference may be handed out again.
  void Give(BlockRef ref);

  void* Resolve(BlockRef ref) const {
    if (ref == 0) return nullptr;
    return pages_[ref >> kPageBits][ref & (kPageSize - 1)];
  }

  static BlockHeap& Instance() {
    // Never destroyed: trees may still give blocks back while the process unloads.
    static BlockHeap* heap = new BlockHeap;
    return *heap;
  }

 private:
  static constexpr unsigned kPageBits = 16;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  static constexpr uint32_t kPageCount = 1u << (32 - kPageBits);

  std::mutex lock_;
  uint64_t next_ = 1;           // the lowest reference never handed out yet
  BlockRef freeList_ = 0;       // references given back, chained through their entries
  // Plain reads suffice: a page pointer and a block's entry are written before its reference is
  // handed out under the pool's lock, and never change while the reference is in use.
  void** pages_[kPageCount] = {};
};

// Shorthand for the blocks of the tries.
template <typename T>
inline T* Deref(BlockRef ref) {
  return static_cast<T*>(BlockHeap::Instance().Resolve(ref));
}

}  // namespace arbor::detail
