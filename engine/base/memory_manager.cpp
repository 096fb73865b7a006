#include "engine/base/memory_manager.h"

#include <cstdlib>

void* CSimpleMemoryManager::Malloc(int size) {
  if (size < 0) return nullptr;
  // malloc(0) may answer null; callers treat null as failure, so ask for one byte instead.
  return std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
}

void* CSimpleMemoryManager::ReAlloc(void* block, int size) {
  if (size < 0) return nullptr;
  return std::realloc(block, size == 0 ? 1 : static_cast<size_t>(size));
}

void CSimpleMemoryManager::Free(void* block) { std::free(block); }
