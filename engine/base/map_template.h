// An ordered map: entry pointers kept sorted by key, found by bisection (no hashing).
//
// Entries are separate heap blocks {key, value}. The map owns them and destroys them only all
// at once (RemoveAll or destruction); it never removes a single entry. Keys are ordered by their
// operator<, which for BaseString is the byte-exact, case-sensitive order of the text.
#pragma once

#include <new>
#include <utility>

#include "engine/base/safe_ptr_array.h"

// The allocation policy of map entries: the ordinary heap.
class CMapAlloc {
 public:
  static void* Allocate(size_t size) { return ::operator new(size); }
  static void Deallocate(void* block) { ::operator delete(block); }
};

template <class Key, class Value, class Alloc = CMapAlloc>
class CMapTemplate {
 public:
  struct CEntry {
    explicit CEntry(const Key& key) : m_Key(key), m_Value() {}
    Key m_Key;
    Value m_Value;
  };

  CMapTemplate() : m_pData(nullptr), m_nCapacity(0), m_nGrowBy(0), m_nCount(0) {}
  CMapTemplate(const CMapTemplate&) = delete;
  CMapTemplate& operator=(const CMapTemplate&) = delete;
  virtual ~CMapTemplate() {
    RemoveAll();
    CSimpleMemoryManager::Free(m_pData);
    m_pData = nullptr;
  }

  int GetSize() const { return m_nCount; }
  int GetCapacity() const { return m_nCapacity; }
  CEntry* GetAt(int index) const { return index >= 0 && index < m_nCount ? m_pData[index] : nullptr; }

  // The index of key's entry, or -1.
  int Find(const Key& key) const {
    int slot = 0;
    return Search(key, &slot) ? slot : -1;
  }

  // The entry of key, inserted in order with a default value when absent.
  CEntry* FindOrInsert(const Key& key) {
    int slot = 0;
    if (Search(key, &slot)) return m_pData[slot];
    void* block = Alloc::Allocate(sizeof(CEntry));
    CEntry* entry;
    try {
      entry = new (block) CEntry(key);
    } catch (...) {
      Alloc::Deallocate(block);
      throw;
    }
    try {
      InsertAt(slot, entry);
    } catch (...) {
      Destroy(entry);
      throw;
    }
    return entry;
  }

  Value& operator[](const Key& key) { return FindOrInsert(key)->m_Value; }

  // Destroys every entry, key and value; the buffer stays allocated.
  void RemoveAll() {
    // Take the entries out first, so that a value's destructor sees a consistent (empty) map.
    int count = m_nCount;
    m_nCount = 0;
    for (int i = 0; i < count; ++i) Destroy(m_pData[i]);
  }

 private:
  static int Compare(const Key& a, const Key& b) { return a < b ? -1 : (b < a ? 1 : 0); }

  static void Destroy(CEntry* entry) {
    entry->~CEntry();
    Alloc::Deallocate(entry);
  }

  // Bisection over the sorted entries. True with *slot = the index of the equal entry, or false
  // with *slot = where key belongs.
  bool Search(const Key& key, int* slot) const {
    int n = m_nCount;
    if (n == 0 || Compare(key, m_pData[0]->m_Key) < 0) {
      *slot = 0;
      return false;
    }
    if (Compare(m_pData[n - 1]->m_Key, key) < 0) {
      *slot = n;
      return false;
    }
    int lo = 0;
    int hi = n - 1;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      int c = Compare(m_pData[mid]->m_Key, key);
      if (c == 0) {
        *slot = mid;
        return true;
      }
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    int c = Compare(m_pData[lo]->m_Key, key);
    *slot = c < 0 ? lo + 1 : lo;
    return c == 0;
  }

  void InsertAt(int index, CEntry* entry) {
    if (m_nCount + 1 > m_nCapacity) {
      long long capacity = static_cast<long long>(m_nCount) + 1 + detail::ArrayGrowStep(m_nGrowBy, m_nCount);
      m_pData = reinterpret_cast<CEntry**>(detail::ReallocPointers(reinterpret_cast<void**>(m_pData), capacity));
      m_nCapacity = static_cast<int>(capacity);
    }
    for (int i = m_nCount; i > index; --i) m_pData[i] = m_pData[i - 1];
    m_pData[index] = entry;
    ++m_nCount;
  }

  // The layout of a CSafePtrArray without its cursor.
  CEntry** m_pData;
  int m_nCapacity;
  int m_nGrowBy;
  int m_nCount;
};
