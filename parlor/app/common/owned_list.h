// Lists that own their records: a new record is appended, or nothing when memory runs out.
#pragma once

#include <new>
#include <vector>

// A new value-initialised record appended to the list; null (the list unchanged) when memory
// runs out.
template <class T>
T* AppendNewRecord(std::vector<T*>& list) {
  T* record = new (std::nothrow) T();
  if (!record) return nullptr;
  try {
    list.push_back(record);
  } catch (const std::bad_alloc&) {
    delete record;
    return nullptr;
  }
  return record;
}
