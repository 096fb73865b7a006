// The geometry records of element and widget signatures, and the font record.
// Coordinates are floats; y grows downwards.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"

struct SPoint {
  SPoint() : x(0), y(0) {}
  SPoint(float x_, float y_) : x(x_), y(y_) {}

  void Set(float x_, float y_) {
    x = x_;
    y = y_;
  }
  SPoint operator+(const SPoint& o) const { return SPoint(x + o.x, y + o.y); }
  SPoint operator-(const SPoint& o) const { return SPoint(x - o.x, y - o.y); }
  SPoint operator*(float f) const { return SPoint(x * f, y * f); }
  SPoint operator/(float f) const { return SPoint(x / f, y / f); }
  SPoint& operator+=(const SPoint& o) { return *this = *this + o; }
  SPoint& operator-=(const SPoint& o) { return *this = *this - o; }
  SPoint& operator*=(float f) { return *this = *this * f; }
  SPoint& operator/=(float f) { return *this = *this / f; }
  bool operator==(const SPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const SPoint& o) const { return !(*this == o); }

  float x;
  float y;
};

struct SSize {
  SSize() : width(0), height(0) {}
  SSize(float width_, float height_) : width(width_), height(height_) {}

  void Set(float width_, float height_) {
    width = width_;
    height = height_;
  }
  SSize operator+(const SSize& o) const { return SSize(width + o.width, height + o.height); }
  SSize operator-(const SSize& o) const { return SSize(width - o.width, height - o.height); }
  SSize operator*(float f) const { return SSize(width * f, height * f); }
  SSize operator/(float f) const { return SSize(width / f, height / f); }
  SSize& operator+=(const SSize& o) { return *this = *this + o; }
  SSize& operator-=(const SSize& o) { return *this = *this - o; }
  SSize& operator*=(float f) { return *this = *this * f; }
  SSize& operator/=(float f) { return *this = *this / f; }
  bool operator==(const SSize& o) const { return width == o.width && height == o.height; }
  bool operator!=(const SSize& o) const { return !(*this == o); }

  float width;
  float height;
};

struct SRect {
  SRect() : left(0), top(0), right(0), bottom(0) {}
  SRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

  void Set(float l, float t, float r, float b);
  // Not absolute values: an inverted rectangle has a negative size.
  float GetWidth() const { return right - left; }
  float GetHeight() const { return bottom - top; }
  // All four edges are inside.
  bool IsInside(float x, float y) const;
  bool IsInside(const SPoint& p) const { return IsInside(p.x, p.y); }
  // Rectangles that only touch along an edge or at a corner intersect.
  bool IsIntersect(const SRect& o) const;
  // Not normalised: with no overlap the result is inverted.
  SRect Intersect(const SRect& o) const;
  void Inflate(float dx, float dy);
  void Offset(float dx, float dy);
  void Offset(const SPoint& p) { Offset(p.x, p.y); }
  SRect operator+(const SRect& o) const { return SRect(left + o.left, top + o.top, right + o.right, bottom + o.bottom); }
  SRect operator-(const SRect& o) const { return SRect(left - o.left, top - o.top, right - o.right, bottom - o.bottom); }
  SRect operator/(float f) const { return SRect(left / f, top / f, right / f, bottom / f); }
  bool operator==(const SRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const SRect& o) const { return !(*this == o); }

  float left;
  float top;
  float right;
  float bottom;
};

namespace NEngine {

// A font record kept for the interface; no engine operation reads it, and the meaning of the
// second integer and of the three bytes is not settled.
struct SFont {
  SFont() : m_nSize(12), m_nExtent(24), m_bFlag(false), m_byReserved{0, 0, 0}, m_strFace("Arial") {}
  SFont(int32_t size, bool flag, const BaseString& face)
      : m_nSize(size), m_nExtent(24), m_bFlag(flag), m_byReserved{0, 0, 0}, m_strFace(face) {}

  int32_t m_nSize;
  int32_t m_nExtent;
  bool m_bFlag;
  uint8_t m_byReserved[3];
  BaseString m_strFace;
};

}  // namespace NEngine
