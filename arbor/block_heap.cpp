/*
 * Hands out blocks from the system heap, each named by a 32-bit reference that indexes a table of
 * 65536-entry pages. Take reuses a given-back reference from the free list before minting a new
 * one, and Give frees the block and pushes its reference onto that list. Both work under the
 * heap's mutex. The block is taken before the lock, so each failure after that must free it.
 */
#include "arbor/block_heap.h"

#include <cstdlib>
#include <new>

namespace arbor::detail {

BlockRef BlockHeap::Take(size_t size) {
  void* block = std::malloc(size);
  if (!block) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  BlockRef ref = freeList_;
  if (ref != 0) {
    void** page = pages_[ref >> kPageBits];
    // The free entry holds the next free reference shifted left and tagged with 1; shifting right
    // drops the tag and restores it.
    freeList_ = static_cast<BlockRef>(reinterpret_cast<uintptr_t>(page[ref & (kPageSize - 1)]) >> 1);
    page[ref & (kPageSize - 1)] = block;
    return ref;
  }
  // References run from 1 to 2^32 - 1; once all are minted, only given-back ones can be handed
  // out.
  if (next_ >= (uint64_t{1} << 32)) {
    std::free(block);
    return 0;
  }
  ref = static_cast<BlockRef>(next_);
  void**& slot = pages_[ref >> kPageBits];
  void** page = slot;
  if (!page) {
    page = static_cast<void**>(std::calloc(kPageSize, sizeof(void*)));
    if (!page) {
      std::free(block);
      return 0;
    }
    slot = page;
  }
  page[ref & (kPageSize - 1)] = block;
  ++next_;
  return ref;
}

void BlockHeap::Give(BlockRef ref) {
  if (ref == 0) return;
  std::lock_guard<std::mutex> hold(lock_);
  void** page = pages_[ref >> kPageBits];
  if (!page) return;
  void*& entry = page[ref & (kPageSize - 1)];
  std::free(entry);
  // A free entry holds the next free reference, shifted and tagged so it never looks like a block.
  entry = reinterpret_cast<void*>((uintptr_t{freeList_} << 1) | 1);
  freeList_ = ref;
}

}  // namespace arbor::detail
