// The growable array in which the download and face workers keep their tasks, in order of
// arrival. It grows as the suite's other arrays do (to count + step, the step being the fixed
// grow-by or an eighth of the count between 4 and 1024); new elements start empty. The array
// takes no lock: its owner serialises every access.
#pragma once

#include <new>
#include <utility>

#include "engine/base/memory_manager.h"
#include "engine/base/safe_ptr_array.h"

template <class T>
class CTaskArray {
 public:
  CTaskArray() : m_pData(nullptr), m_nCapacity(0), m_nGrowBy(0), m_nCount(0) {}
  ~CTaskArray() {
    RemoveAll();
    CSimpleMemoryManager::Free(m_pData);
  }
  CTaskArray(const CTaskArray&) = delete;
  CTaskArray& operator=(const CTaskArray&) = delete;

  int GetCount() const { return m_nCount; }
  int GetCapacity() const { return m_nCapacity; }
  T& GetAt(int index) { return m_pData[index]; }

  void Add(T element) {
    if (m_nCount == m_nCapacity) Grow(m_nCount + detail::ArrayGrowStep(m_nGrowBy, m_nCount));
    new (&m_pData[m_nCount]) T(std::move(element));
    ++m_nCount;
  }

  // Out-of-range indexes are ignored.
  void RemoveAt(int index) {
    if (index < 0 || index >= m_nCount) return;
    for (int i = index; i + 1 < m_nCount; ++i) m_pData[i] = std::move(m_pData[i + 1]);
    m_pData[--m_nCount].~T();
  }

  void RemoveAll() {
    while (m_nCount > 0) m_pData[--m_nCount].~T();
  }

 private:
  void Grow(int capacity) {
    T* grown = static_cast<T*>(CSimpleMemoryManager::Malloc(static_cast<int>(sizeof(T)) * capacity));
    if (!grown) throw std::bad_alloc();
    for (int i = 0; i < m_nCount; ++i) {
      new (&grown[i]) T(std::move(m_pData[i]));
      m_pData[i].~T();
    }
    CSimpleMemoryManager::Free(m_pData);
    m_pData = grown;
    m_nCapacity = capacity;
  }

  T* m_pData;
  int m_nCapacity;
  int m_nGrowBy;
  int m_nCount;
};
