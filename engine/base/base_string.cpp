/*
 * Implements the copy-on-write string: a text lives in one Rep block from the shared heap, counted
 * by atomic references. Readers share a Rep freely, and each change goes through Allocate and
 * Release or through Unshare, so that a Rep held by more than one owner is not written in place.
 * Allocate builds a block with a count of one, and Release frees it when the last owner lets go.
 */
#include "engine/base/base_string.h"

#include <climits>
#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"

template <class CharT>
const CharT* BaseStringT<CharT>::EmptyText() noexcept {
  // One zero code unit returned for every string with no Rep, so c_str never gives null.
  static const CharT empty = CharT();
  return &empty;
}

template <class CharT>
typename BaseStringT<CharT>::Rep* BaseStringT<CharT>::Allocate(size_type capacity) {
  // The shared heap takes an int size; a text that cannot fit is refused like any other
  // allocation failure.
  const size_type limit = (static_cast<size_type>(INT_MAX) - sizeof(Rep)) / sizeof(CharT) - 1;
  if (capacity > limit) throw std::bad_alloc();
  void* block = CSimpleMemoryManager::Malloc(static_cast<int>(sizeof(Rep) + (capacity + 1) * sizeof(CharT)));
  if (!block) throw std::bad_alloc();
  Rep* rep = new (block) Rep;
  rep->m_nRefs.store(1, std::memory_order_relaxed);
  rep->m_nLength = 0;
  rep->m_nCapacity = capacity;
  rep->Chars()[0] = CharT();
  return rep;
}

template <class CharT>
void BaseStringT<CharT>::Release(Rep* rep) noexcept {
  // fetch_sub returns the count before the drop, so 1 means this was the last owner; acq_rel makes
  // the other owners' writes visible before the block is freed.
  if (rep && rep->m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    rep->~Rep();
    CSimpleMemoryManager::Free(rep);
  }
}

template <class CharT>
BaseStringT<CharT>::BaseStringT(const CharT* text) : m_pRep(nullptr) {
  std::basic_string_view<CharT> v = SafeView(text);
  assign(v.data(), v.size());
}

template <class CharT>
BaseStringT<CharT>::BaseStringT(const CharT* text, size_type length) : m_pRep(nullptr) {
  assign(text, length);
}

template <class CharT>
BaseStringT<CharT>::BaseStringT(std::basic_string_view<CharT> text) : m_pRep(nullptr) {
  assign(text.data(), text.size());
}

template <class CharT>
BaseStringT<CharT>::BaseStringT(size_type count, CharT ch) : m_pRep(nullptr) {
  resize(count, ch);
}

template <class CharT>
BaseStringT<CharT>::BaseStringT(const BaseStringT& other) noexcept : m_pRep(other.m_pRep) {
  if (m_pRep) m_pRep->m_nRefs.fetch_add(1, std::memory_order_relaxed);
}

template <class CharT>
BaseStringT<CharT>::~BaseStringT() {
  Release(m_pRep);
}

template <class CharT>
BaseStringT<CharT>& BaseStringT<CharT>::operator=(const BaseStringT& other) noexcept {
  // Adding before releasing stops self-assignment, and assignment between two sharers of one Rep,
  // from freeing it.
  if (other.m_pRep) other.m_pRep->m_nRefs.fetch_add(1, std::memory_order_relaxed);
  Release(m_pRep);
  m_pRep = other.m_pRep;
  return *this;
}

template <class CharT>
BaseStringT<CharT>& BaseStringT<CharT>::operator=(BaseStringT&& other) noexcept {
  if (this != &other) {
    Release(m_pRep);
    m_pRep = other.m_pRep;
    other.m_pRep = nullptr;
  }
  return *this;
}

template <class CharT>
BaseStringT<CharT>& BaseStringT<CharT>::operator=(const CharT* text) {
  std::basic_string_view<CharT> v = SafeView(text);
  return assign(v.data(), v.size());
}

template <class CharT>
BaseStringT<CharT>& BaseStringT<CharT>::assign(const CharT* text, size_type length) {
  // Empty input drops the Rep instead of keeping an empty block.
  if (!text || length == 0) {
    clear();
    return *this;
  }
  // The source may lie inside this string's own buffer, so build the new text before letting go.
  Rep* rep = Allocate(length);
  std::memcpy(rep->Chars(), text, length * sizeof(CharT));
  rep->Chars()[length] = CharT();
  rep->m_nLength = length;
  Release(m_pRep);
  m_pRep = rep;
  return *this;
}

template <class CharT>
void BaseStringT<CharT>::Unshare(size_type capacity) {
  // Nothing to do when this string alone owns a large enough block; otherwise the text is copied
  // into a fresh block.
  if (m_pRep && m_pRep->m_nCapacity >= capacity && m_pRep->m_nRefs.load(std::memory_order_acquire) == 1) return;
  Rep* rep = Allocate(capacity);
  size_type keep = length() < capacity ? length() : capacity;
  if (keep) std::memcpy(rep->Chars(), c_str(), keep * sizeof(CharT));
  rep->Chars()[keep] = CharT();
  rep->m_nLength = keep;
  Release(m_pRep);
  m_pRep = rep;
}

template <class CharT>
CharT* BaseStringT<CharT>::mutable_data() {
  // On an empty string this allocates a zero-capacity block, so the pointer addresses only the
  // terminator.
  Unshare(m_pRep ? m_pRep->m_nCapacity : 0);
  return m_pRep->Chars();
}

template <class CharT>
void BaseStringT<CharT>::clear() noexcept {
  Release(m_pRep);
  m_pRep = nullptr;
}

template <class CharT>
void BaseStringT<CharT>::reserve(size_type capacity) {
  if (capacity == 0) return;
  if (capacity < length()) capacity = length();
  Unshare(capacity);
}

template <class CharT>
void BaseStringT<CharT>::resize(size_type newLength, CharT fill) {
  if (newLength == length()) return;
  if (newLength == 0) {
    clear();
    return;
  }
  // Shrinking keeps the current capacity and only moves the terminator; growing "ab" to 5 with 'x'
  // fills positions 2 to 4, giving "abxxx".
  Unshare(newLength > length() ? newLength : (m_pRep ? m_pRep->m_nCapacity : newLength));
  CharT* chars = m_pRep->Chars();
  for (size_type i = m_pRep->m_nLength; i < newLength; ++i) chars[i] = fill;
  chars[newLength] = CharT();
  m_pRep->m_nLength = newLength;
}

template <class CharT>
BaseStringT<CharT>& BaseStringT<CharT>::append(const CharT* text, size_type count) {
  if (!text || count == 0) return *this;
  size_type oldLength = length();
  // Refuses a sum that could overflow size_type or the later capacity doubling.
  if (count > npos / 2 - oldLength) throw std::bad_alloc();
  size_type needed = oldLength + count;
  bool unique = m_pRep && m_pRep->m_nRefs.load(std::memory_order_acquire) == 1;
  if (!unique || m_pRep->m_nCapacity < needed) {
    // Grow geometrically so that a run of appends stays linear.
    size_type capacity = needed;
    // A sole owner with capacity 10 and length 10 that appends 3 gets capacity 20, not 13; a
    // shared buffer is copied at exactly the needed size.
    if (unique && m_pRep->m_nCapacity * 2 > capacity) capacity = m_pRep->m_nCapacity * 2;
    Rep* rep = Allocate(capacity);
    if (oldLength) std::memcpy(rep->Chars(), c_str(), oldLength * sizeof(CharT));
    // The appended text may come from the old buffer: copy it before the old one goes.
    std::memcpy(rep->Chars() + oldLength, text, count * sizeof(CharT));
    rep->Chars()[needed] = CharT();
    rep->m_nLength = needed;
    Release(m_pRep);
    m_pRep = rep;
    return *this;
  }
  // memmove because the appended text may overlap this buffer.
  std::memmove(m_pRep->Chars() + oldLength, text, count * sizeof(CharT));
  m_pRep->Chars()[needed] = CharT();
  m_pRep->m_nLength = needed;
  return *this;
}

template <class CharT>
BaseStringT<CharT>& BaseStringT<CharT>::operator+=(const CharT* text) {
  std::basic_string_view<CharT> v = SafeView(text);
  return append(v.data(), v.size());
}

template <class CharT>
BaseStringT<CharT> BaseStringT<CharT>::substr(size_type pos, size_type count) const {
  size_type len = length();
  if (pos >= len) return BaseStringT();
  if (count > len - pos) count = len - pos;
  // The whole string comes back as a shared copy without allocating.
  if (pos == 0 && count == len) return *this;
  return BaseStringT(c_str() + pos, count);
}

template <class CharT>
BaseStringT<CharT> BaseStringT<CharT>::Concat(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) {
  BaseStringT result;
  // One allocation for both parts; when both are empty, reserve does nothing and the result stays
  // empty.
  result.reserve(a.size() + b.size());
  result.append(a.data(), a.size());
  result.append(b.data(), b.size());
  return result;
}

// The members are defined only in this file, so these two character types are the only ones that
// link.
template class BaseStringT<char>;
template class BaseStringT<char16_t>;
