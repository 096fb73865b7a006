// The suite's shared heap: every module allocates what another module may release through here.
//
// On Linux every module of a process shares the C library's heap, so a block allocated by one
// module may be freed by another and these operations simply wrap malloc, realloc and free.
// Modules do not replace the global operator new to route through this class: with one heap per
// process that would change nothing, and it would fight the sanitizers' own allocator hooks.
#pragma once

class CSimpleMemoryManager {
 public:
  // A block of at least size bytes, or null (also for a negative size).
  static void* Malloc(int size);
  // Resizes block (null allocates), moving it when needed; null when the heap refuses or the size
  // is negative, in which case block stays valid.
  static void* ReAlloc(void* block, int size);
  // Releases a block; null is allowed.
  static void Free(void* block);

  CSimpleMemoryManager() = default;
  CSimpleMemoryManager(const CSimpleMemoryManager&) = default;
  CSimpleMemoryManager& operator=(const CSimpleMemoryManager&) { return *this; }
};
