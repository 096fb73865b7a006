// A growable array of pointers that tolerates removal while it is being walked.
//
// The array never owns its elements. One walk at a time may remove elements as it goes: Walk
// visits element[cursor] and Remove steps the cursor back when the removed element sat at or
// before it, so the element that slides into the freed slot is visited next and none is skipped
// or visited twice.
#pragma once

#include <climits>
#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"

namespace detail {

// Slots to add when an array of count elements must grow: an eighth of the count, between 4 and
// 1024, unless the owner fixed its own step.
inline int ArrayGrowStep(int growBy, int count) {
  if (growBy != 0) return growBy;
  int step = count / 8;
  if (step < 4) step = 4;
  if (step > 1024) step = 1024;
  return step;
}

// Reallocates a pointer buffer to capacity slots on the shared heap. The design has no recovery
// path for a heap that cannot supply the buffer, so that is reported as std::bad_alloc.
inline void** ReallocPointers(void** buffer, long long capacity) {
  if (capacity < 0 || capacity > INT_MAX / static_cast<long long>(sizeof(void*))) throw std::bad_alloc();
  void* grown = CSimpleMemoryManager::ReAlloc(buffer, static_cast<int>(capacity * sizeof(void*)));
  if (!grown) throw std::bad_alloc();
  return static_cast<void**>(grown);
}

}  // namespace detail

template <class T>
class CSafePtrArray {
 public:
  CSafePtrArray() : m_pData(nullptr), m_nCapacity(0), m_nGrowBy(0), m_nCount(0), m_nCursor(0) {}
  // A copy holds the same pointers in a buffer of its own; no walk is in progress on it.
  CSafePtrArray(const CSafePtrArray& other) : CSafePtrArray() { *this = other; }
  CSafePtrArray& operator=(const CSafePtrArray& other) {
    if (this == &other) return *this;
    m_nGrowBy = other.m_nGrowBy;
    SetSize(other.m_nCount);
    if (m_nCount) std::memcpy(m_pData, other.m_pData, sizeof(T*) * m_nCount);
    m_nCursor = 0;
    return *this;
  }
  ~CSafePtrArray() {
    CSimpleMemoryManager::Free(m_pData);
    m_pData = nullptr;
  }

  int GetSize() const { return m_nCount; }
  T* GetAt(int index) const { return index >= 0 && index < m_nCount ? m_pData[index] : nullptr; }
  T* operator[](int index) const { return GetAt(index); }
  // Slots allocated, and the step used when the array grows (0: automatic).
  int GetCapacity() const { return m_nCapacity; }
  void SetGrowBy(int step) { m_nGrowBy = step < 0 ? 0 : step; }

  // New slots are not cleared; the buffer never shrinks. A negative size is ignored.
  void SetSize(int size) {
    if (size < 0) return;
    if (size > m_nCapacity) {
      long long capacity = static_cast<long long>(size) + detail::ArrayGrowStep(m_nGrowBy, m_nCount);
      m_pData = reinterpret_cast<T**>(detail::ReallocPointers(reinterpret_cast<void**>(m_pData), capacity));
      m_nCapacity = static_cast<int>(capacity);
    }
    m_nCount = size;
  }

  // No duplicate test: callers that want each pointer once test with Find first.
  void Add(T* element) {
    SetSize(m_nCount + 1);
    m_pData[m_nCount - 1] = element;
  }

  // An index outside 0..count is ignored.
  void InsertAt(int index, T* element) {
    if (index < 0 || index > m_nCount) return;
    SetSize(m_nCount + 1);
    std::memmove(m_pData + index + 1, m_pData + index, sizeof(T*) * (m_nCount - 1 - index));
    m_pData[index] = element;
  }

  int Find(const T* element) const {
    for (int i = 0; i < m_nCount; ++i) {
      if (m_pData[i] == element) return i;
    }
    return -1;
  }

  // Removes the first occurrence and returns it, or null when element is absent.
  T* Remove(T* element) {
    int index = Find(element);
    if (index < 0) return nullptr;
    if (index <= m_nCursor) --m_nCursor;
    std::memmove(m_pData + index, m_pData + index + 1, sizeof(T*) * (m_nCount - 1 - index));
    --m_nCount;
    return element;
  }

  // Does not move the cursor. An index outside the array is ignored.
  void RemoveAt(int index) {
    if (index < 0 || index >= m_nCount) return;
    std::memmove(m_pData + index, m_pData + index + 1, sizeof(T*) * (m_nCount - 1 - index));
    --m_nCount;
  }

  // The buffer stays allocated.
  void RemoveAll() { m_nCount = 0; }

  // The removal-tolerant walk: visit(element) for each element in order. visit may Remove any
  // element of this array, or Add to it (added elements are visited too).
  template <class Visit>
  void Walk(Visit visit) {
    for (m_nCursor = 0; m_nCursor < m_nCount; ++m_nCursor) visit(m_pData[m_nCursor]);
  }
  int GetCursor() const { return m_nCursor; }
  void SetCursor(int cursor) { m_nCursor = cursor; }

 private:
  T** m_pData;
  int m_nCapacity;
  int m_nGrowBy;
  int m_nCount;
  int m_nCursor;
};
