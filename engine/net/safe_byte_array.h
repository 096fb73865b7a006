// A growable byte buffer that never shrinks: a long-lived connection allocates only when a larger
// frame than before arrives.
#pragma once

#include <cstdint>

namespace NEngine {

class CSafeByteArray {
 public:
  CSafeByteArray() = default;
  ~CSafeByteArray();
  CSafeByteArray(const CSafeByteArray&) = delete;
  CSafeByteArray& operator=(const CSafeByteArray&) = delete;

  // Makes the size n. Growing past the capacity reserves n plus a step: the grow-by step, or
  // when that is 0 an eighth of the current size, kept between 4 and 1024. False when the
  // memory cannot be had (the buffer is then unchanged).
  bool SetSize(uint32_t n);
  void SetGrowBy(uint32_t step) { m_nGrowBy = step; }

  uint8_t* GetData() { return m_pData; }
  const uint8_t* GetData() const { return m_pData; }
  uint32_t GetSize() const { return m_nSize; }
  uint32_t GetCapacity() const { return m_nCapacity; }
  // Frees the memory.
  void Release();

 private:
  uint8_t* m_pData = nullptr;
  uint32_t m_nCapacity = 0;
  uint32_t m_nGrowBy = 0;
  uint32_t m_nSize = 0;
  uint32_t m_nCursor = 0;
};

}  // namespace NEngine
