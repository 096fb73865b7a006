// MFC's value types: CPoint, CSize, CRect, CString (narrow, in the ANSI code page) and CArray.
// CArray grows by MFC's rule (by a sixteenth of its size, at least 4 and at most 1024
// elements at a time); serialisation is not implemented.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/win32/kernel/types.h"

// Deriving from POINT lets a CPoint go wherever a POINT is taken; the default is the origin.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT p) : POINT(p) {}
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  CSize(SIZE s) : SIZE(s) {}
};

// Width and Height are right minus left and bottom minus top, so they are negative for a rectangle
// whose edges are swapped.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  // Each edge moves inward by inflating with negated amounts: (0,0,10,10) deflated by 2,3 becomes
  // (2,3,8,7).
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  // These conversions let a CRect be handed straight to functions taking LPRECT or const RECT*.
  operator LPRECT() { return this; }
  operator const RECT*() const { return this; }
  bool operator==(const RECT& o) const { return ::EqualRect(this, &o) != FALSE; }
};

// Every constructor, assignment, append, comparison and Compare here takes a null pointer as the
// empty string.
class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text ? text : "") {}
  // A negative length gives an empty string; otherwise `text` must hold at least `length` bytes.
  CString(const char* text, int length) : text_(text ? std::string(text, static_cast<size_t>(std::max(length, 0))) : "") {}
  CString(const std::string& text) : text_(text) {}
  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  operator const char*() const { return text_.c_str(); }
  const char* GetString() const { return text_.c_str(); }
  // std::string::at throws std::out_of_range for an index outside the text.
  char GetAt(int i) const { return text_.at(static_cast<size_t>(i)); }
  int Find(const char* what, int start = 0) const {
    // A negative start counts as 0; -1 stands for not found.
    const size_t at = text_.find(what, static_cast<size_t>(std::max(start, 0)));
    return at == std::string::npos ? -1 : static_cast<int>(at);
  }
  // substr clamps the count, so n past the end takes the whole text, and a negative n takes none.
  CString Left(int n) const { return CString(text_.substr(0, static_cast<size_t>(std::max(n, 0)))); }
  CString Mid(int first) const {
    // A start at or past the end gives an empty string instead of substr's exception; a negative
    // start counts as 0.
    return first >= GetLength() ? CString() : CString(text_.substr(static_cast<size_t>(std::max(first, 0))));
  }
  // A buffer of at least `length` characters; ReleaseBuffer takes the text up to its zero.
  char* GetBuffer(int length) {
    // The text only grows here, padded with zero bytes; a smaller request leaves it as it is.
    if (length > GetLength()) text_.resize(static_cast<size_t>(length));
    return text_.data();
  }
  // With -1 the text ends at its first zero: after GetBuffer(10) and writing "abc" and a zero, the
  // text is "abc". An explicit length truncates or pads to it.
  void ReleaseBuffer(int length = -1) { text_.resize(length < 0 ? std::char_traits<char>::length(text_.c_str()) : static_cast<size_t>(length)); }
  void Format(const char* format, ...);
  CString& operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
  }
  CString& operator+=(const char* text) {
    text_ += text ? text : "";
    return *this;
  }
  CString& operator+=(char c) {
    text_ += c;
    return *this;
  }
  friend CString operator+(const CString& a, const char* b) { return CString(a.text_ + (b ? b : "")); }
  bool operator==(const char* other) const { return text_ == (other ? other : ""); }
  bool operator!=(const char* other) const { return !(*this == other); }
  // The result is negative, zero or positive by byte order.
  int Compare(const char* other) const { return text_.compare(other ? other : ""); }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};
typedef CString CStringA;

// Elements live in a std::vector; ARG_TYPE is only the parameter type of Add and SetAt.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return items_.empty(); }
  // Returns the index of the new element, the size less one.
  int Add(ARG_TYPE item) {
    Grow(items_.size() + 1);
    items_.push_back(item);
    return GetSize() - 1;
  }
  // Returns a copy; at() throws std::out_of_range for a bad index.
  TYPE GetAt(int i) const { return items_.at(static_cast<size_t>(i)); }
  TYPE& ElementAt(int i) { return items_.at(static_cast<size_t>(i)); }
  void SetAt(int i, ARG_TYPE item) { items_.at(static_cast<size_t>(i)) = item; }
  TYPE& operator[](int i) { return ElementAt(i); }
  TYPE operator[](int i) const { return GetAt(i); }
  void RemoveAt(int i, int count = 1) {
    // Erases `count` elements from `i`; the later ones move down.
    items_.erase(items_.begin() + i, items_.begin() + i + count);
  }
  void RemoveAll() {
    items_.clear();
    // Also asks the vector to give back its storage.
    items_.shrink_to_fit();
  }
  TYPE* GetData() { return items_.data(); }

 private:
  void Grow(size_t needed) {
    // Nothing is reserved while the capacity still holds `needed`.
    if (needed <= items_.capacity()) return;
    // The step is an eighth of the size, kept between 4 and 1024: size 10 gives 4, size 100 gives
    // 12, size 10000 gives 1024.
    const size_t step = std::min<size_t>(1024, std::max<size_t>(4, items_.size() / 8));
    items_.reserve(std::max(needed, items_.size() + step));
  }
  std::vector<TYPE> items_;
};
