// The engine's text strings: BaseString holds 8-bit text (the process's ANSI code page, GBK, or
// UTF-8 where a caller says so), BaseStringW holds UTF-16 text.
//
// Copies share one buffer until one of them is changed (copy on write); the sharing count is
// atomic, so copies may live on different threads. A single string object is not locked: it is
// used by one thread at a time. Storage comes from CSimpleMemoryManager, so a string made in one
// module may be released in another. Lengths are counted in code units, never in characters;
// comparison is by unsigned code unit, the order event names and map keys rely on. There is no
// locale anywhere in here.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

template <class CharT>
class BaseStringT {
 public:
  typedef CharT value_type;
  typedef size_t size_type;
  static constexpr size_type npos = static_cast<size_type>(-1);

  BaseStringT() noexcept : m_pRep(nullptr) {}
  BaseStringT(const CharT* text);  // null gives the empty string
  BaseStringT(const CharT* text, size_type length);
  explicit BaseStringT(std::basic_string_view<CharT> text);
  BaseStringT(size_type count, CharT ch);
  BaseStringT(const BaseStringT& other) noexcept;
  BaseStringT(BaseStringT&& other) noexcept : m_pRep(other.m_pRep) { other.m_pRep = nullptr; }
  ~BaseStringT();

  BaseStringT& operator=(const BaseStringT& other) noexcept;
  BaseStringT& operator=(BaseStringT&& other) noexcept;
  BaseStringT& operator=(const CharT* text);
  BaseStringT& assign(const CharT* text, size_type length);

  // Always terminated by a zero code unit; the text may hold further zeros before it.
  const CharT* c_str() const noexcept { return m_pRep ? m_pRep->Chars() : EmptyText(); }
  const CharT* data() const noexcept { return c_str(); }
  size_type length() const noexcept { return m_pRep ? m_pRep->m_nLength : 0; }
  size_type size() const noexcept { return length(); }
  bool empty() const noexcept { return length() == 0; }
  std::basic_string_view<CharT> view() const noexcept { return {c_str(), length()}; }

  // Reading past the end gives the terminating zero.
  CharT operator[](size_type index) const noexcept { return index < length() ? c_str()[index] : CharT(); }
  // Writable access to the length() code units (and the terminator) of this string alone: the
  // buffer is unshared first. Valid until the string is next changed or copied.
  CharT* mutable_data();

  void clear() noexcept;
  void reserve(size_type capacity);
  void resize(size_type length, CharT fill = CharT());
  BaseStringT& append(const CharT* text, size_type length);
  BaseStringT& append(const BaseStringT& text) { return append(text.c_str(), text.length()); }
  BaseStringT& operator+=(const BaseStringT& text) { return append(text); }
  BaseStringT& operator+=(const CharT* text);
  BaseStringT& operator+=(CharT ch) { return append(&ch, 1); }

  size_type find(CharT ch, size_type pos = 0) const noexcept { return view().find(ch, pos); }
  size_type find(const BaseStringT& text, size_type pos = 0) const noexcept { return view().find(text.view(), pos); }
  size_type find(const CharT* text, size_type pos = 0) const noexcept { return view().find(SafeView(text), pos); }
  size_type rfind(CharT ch, size_type pos = npos) const noexcept { return view().rfind(ch, pos); }
  size_type find_first_of(const BaseStringT& set, size_type pos = 0) const noexcept {
    return view().find_first_of(set.view(), pos);
  }
  size_type find_first_not_of(const BaseStringT& set, size_type pos = 0) const noexcept {
    return view().find_first_not_of(set.view(), pos);
  }
  size_type find_last_not_of(const BaseStringT& set, size_type pos = npos) const noexcept {
    return view().find_last_not_of(set.view(), pos);
  }
  // The code units from pos (clamped to the length) on, at most count of them.
  BaseStringT substr(size_type pos, size_type count = npos) const;

  // -1, 0 or 1 by unsigned code unit; a proper prefix sorts first.
  int compare(const BaseStringT& other) const noexcept { return Compare(view(), other.view()); }
  int compare(const CharT* other) const noexcept { return Compare(view(), SafeView(other)); }

  friend bool operator==(const BaseStringT& a, const BaseStringT& b) noexcept {
    return a.m_pRep == b.m_pRep || a.view() == b.view();
  }
  friend bool operator==(const BaseStringT& a, const CharT* b) noexcept { return a.view() == SafeView(b); }
  friend bool operator==(const CharT* a, const BaseStringT& b) noexcept { return b == a; }
  friend bool operator!=(const BaseStringT& a, const BaseStringT& b) noexcept { return !(a == b); }
  friend bool operator!=(const BaseStringT& a, const CharT* b) noexcept { return !(a == b); }
  friend bool operator!=(const CharT* a, const BaseStringT& b) noexcept { return !(b == a); }
  friend bool operator<(const BaseStringT& a, const BaseStringT& b) noexcept { return a.compare(b) < 0; }
  friend bool operator>(const BaseStringT& a, const BaseStringT& b) noexcept { return a.compare(b) > 0; }
  friend bool operator<=(const BaseStringT& a, const BaseStringT& b) noexcept { return a.compare(b) <= 0; }
  friend bool operator>=(const BaseStringT& a, const BaseStringT& b) noexcept { return a.compare(b) >= 0; }

  friend BaseStringT operator+(const BaseStringT& a, const BaseStringT& b) { return Concat(a.view(), b.view()); }
  friend BaseStringT operator+(const BaseStringT& a, const CharT* b) { return Concat(a.view(), SafeView(b)); }
  friend BaseStringT operator+(const CharT* a, const BaseStringT& b) { return Concat(SafeView(a), b.view()); }
  friend BaseStringT operator+(const BaseStringT& a, CharT b) { return Concat(a.view(), {&b, 1}); }

 private:
  // One heap block: this header followed by capacity + 1 code units.
  struct Rep {
    std::atomic<int> m_nRefs;
    size_type m_nLength;
    size_type m_nCapacity;
    CharT* Chars() noexcept { return reinterpret_cast<CharT*>(this + 1); }
  };

  static const CharT* EmptyText() noexcept;
  static std::basic_string_view<CharT> SafeView(const CharT* text) noexcept {
    return text ? std::basic_string_view<CharT>(text) : std::basic_string_view<CharT>();
  }
  static int Compare(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) noexcept {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  static BaseStringT Concat(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b);
  static Rep* Allocate(size_type capacity);
  static void Release(Rep* rep) noexcept;
  // Makes this string the only owner of a buffer of at least capacity code units, keeping the
  // text (cut to the capacity).
  void Unshare(size_type capacity);

  Rep* m_pRep;  // null for the empty string
};

extern template class BaseStringT<char>;
extern template class BaseStringT<char16_t>;

typedef BaseStringT<char> BaseString;
typedef BaseStringT<char16_t> BaseStringW;
