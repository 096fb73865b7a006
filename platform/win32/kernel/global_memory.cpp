// Global memory handles: a table of blocks keyed by handle value.
#include "platform/win32/kernel/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win32/kernel/handles.h"

namespace {

struct Block {
  void* data = nullptr;
  SIZE_T size = 0;
  DWORD locks = 0;
  bool moveable = false;
  ~Block() { std::free(data); }
};

struct Blocks {
  std::mutex mutex;
  std::unordered_map<HGLOBAL, std::unique_ptr<Block>> byHandle;
};

Blocks& GetBlocks() {
  static Blocks* blocks = new Blocks;
  return *blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // Windows refuses sizes near the address-space limit; so do we, before malloc can wrap.
  if (bytes > (SIZE_T{1} << 40)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  block->data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!block->data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  block->moveable = (flags & GMEM_MOVEABLE) != 0;
  // A fixed block's handle is its address; a moveable block's is the block record's, which no
  // data pointer can equal.
  HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(block->data);
  auto& blocks = GetBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  blocks.byHandle[handle] = std::move(block);
  return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
  auto& blocks = GetBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.byHandle.find(memory);
  if (it == blocks.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Block& block = *it->second;
  if (block.moveable && block.locks < 0xFF) ++block.locks;
  return block.data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  auto& blocks = GetBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.byHandle.find(memory);
  if (it == blocks.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Block& block = *it->second;
  if (block.locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // TRUE while still locked; FALSE with NO_ERROR once the count reaches zero.
  if (--block.locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  auto& blocks = GetBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.byHandle.find(memory);
  if (it == blocks.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second->size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!memory) return nullptr;
  std::unique_ptr<Block> block;
  {
    auto& blocks = GetBlocks();
    std::lock_guard<std::mutex> lock(blocks.mutex);
    auto it = blocks.byHandle.find(memory);
    if (it == blocks.byHandle.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return memory;
    }
    block = std::move(it->second);
    blocks.byHandle.erase(it);
  }
  return nullptr;
}
