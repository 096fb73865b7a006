/*
 * Keeps a byte buffer whose capacity only grows, using the memory manager's ReAlloc and Free.
 */
#include "engine/net/safe_byte_array.h"

#include <climits>

#include "engine/base/memory_manager.h"

namespace NEngine {

CSafeByteArray::~CSafeByteArray() { Release(); }

bool CSafeByteArray::SetSize(uint32_t n) {
  if (n > m_nCapacity) {
    uint32_t step = m_nGrowBy;
    if (step == 0) {
      step = m_nSize / 8;
      if (step < 4) step = 4;
      if (step > 1024) step = 1024;
    }
    // From size 100 with no grow-by, n = 200 gives a step of 12 and a capacity of 212. A capacity
    // past INT_MAX is refused because ReAlloc takes an int.
    const uint64_t capacity = static_cast<uint64_t>(n) + step;
    if (capacity > INT_MAX) return false;
    void* grown = CSimpleMemoryManager::ReAlloc(m_pData, static_cast<int>(capacity));
    if (grown == nullptr) return false;
    m_pData = static_cast<uint8_t*>(grown);
    m_nCapacity = static_cast<uint32_t>(capacity);
  }
  m_nSize = n;
  return true;
}

void CSafeByteArray::Release() {
  CSimpleMemoryManager::Free(m_pData);
  m_pData = nullptr;
  m_nCapacity = 0;
  m_nSize = 0;
  m_nCursor = 0;
}

}  // namespace NEngine
