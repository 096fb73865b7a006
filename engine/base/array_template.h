// A growable array of objects {element data, capacity, grow-by, count} on the suite's shared heap,
// for records that one module fills and another reads (a game plug-in hands Gadgets its players).
//
// The allocation policy constructs and destroys the elements in place. Elements are copied in
// with their copy constructor; growing moves them by copy, then destroys the old ones, so any
// copyable type works. Access out of range is refused (GetAt gives null), never read.
#pragma once

#include <climits>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/base/safe_ptr_array.h"

namespace NEngine {

// Objects built and destroyed in place in a buffer of the shared heap.
class CObjectAlloc {
 public:
  template <class T>
  static T* Grow(T* data, int count, int capacity) {
    if (capacity < 0 || static_cast<long long>(capacity) * sizeof(T) > INT_MAX) throw std::bad_alloc();
    T* grown = static_cast<T*>(CSimpleMemoryManager::Malloc(static_cast<int>(capacity * sizeof(T))));
    if (!grown) throw std::bad_alloc();
    int built = 0;
    try {
      for (; built < count; ++built) new (&grown[built]) T(data[built]);
    } catch (...) {
      Destroy(grown, built);
      CSimpleMemoryManager::Free(grown);
      throw;
    }
    Destroy(data, count);
    CSimpleMemoryManager::Free(data);
    return grown;
  }
  template <class T>
  static void Destroy(T* data, int count) {
    for (int i = 0; i < count; ++i) data[i].~T();
  }
};

template <class T, class ArgT = const T&, class Alloc = CObjectAlloc>
class CArrayTemplate {
 public:
  CArrayTemplate() : m_pData(nullptr), m_nCapacity(0), m_nGrowBy(0), m_nCount(0) {}
  CArrayTemplate(const CArrayTemplate& other) : CArrayTemplate() { *this = other; }
  CArrayTemplate& operator=(const CArrayTemplate& other) {
    if (this == &other) return *this;
    RemoveAll();
    m_nGrowBy = other.m_nGrowBy;
    for (int i = 0; i < other.m_nCount; ++i) Add(other.m_pData[i]);
    return *this;
  }
  ~CArrayTemplate() {
    RemoveAll();
    CSimpleMemoryManager::Free(m_pData);
  }

  int GetSize() const { return m_nCount; }
  int GetCapacity() const { return m_nCapacity; }
  void SetGrowBy(int step) { m_nGrowBy = step < 0 ? 0 : step; }

  // Null outside 0 .. count - 1.
  const T* GetAt(int index) const { return index >= 0 && index < m_nCount ? &m_pData[index] : nullptr; }
  T* GetAt(int index) { return index >= 0 && index < m_nCount ? &m_pData[index] : nullptr; }

  // The index of the new element.
  int Add(ArgT element) {
    if (m_nCount == m_nCapacity) {
      const long long capacity = static_cast<long long>(m_nCount) + detail::ArrayGrowStep(m_nGrowBy, m_nCount);
      if (capacity > INT_MAX) throw std::bad_alloc();
      // A copy first: element may live in the buffer that grows.
      T copy(element);
      m_pData = Alloc::Grow(m_pData, m_nCount, static_cast<int>(capacity));
      m_nCapacity = static_cast<int>(capacity);
      new (&m_pData[m_nCount]) T(copy);
    } else {
      new (&m_pData[m_nCount]) T(element);
    }
    return m_nCount++;
  }
  // Destroys every element; the buffer stays for later additions.
  void RemoveAll() {
    Alloc::Destroy(m_pData, m_nCount);
    m_nCount = 0;
  }

 private:
  T* m_pData;
  int m_nCapacity;
  int m_nGrowBy;
  int m_nCount;
};

}  // namespace NEngine
