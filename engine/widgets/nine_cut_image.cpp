/*
 * Draws one texture as a nine-part stretchable picture. LoadResource cuts the texture around a
 * middle rectangle in texture pixels and places the nine member parts, column by column, as part =
 * column x 3 + row. SetMidWidth and SetMidHeight then stretch the middle column or row and shift
 * the far column or row after it. SumSize recomputes the outer box from the top row and the left
 * column. The outer setters turn a wanted outer size into a middle size by subtracting the two
 * fixed borders.
 */
#include "engine/widgets/nine_cut_image.h"

namespace NEngine {

CNineCutImage::CNineCutImage()
    : CDxContainer(DX_ELE_CONTAINER),
      m_fTexX(0),
      m_fTexY(0),
      m_fTexWidth(0),
      m_fTexHeight(0),
      m_fMidWidth(0),
      m_fMidHeight(0) {}

// The parts are removed before they are destroyed, so no list keeps a pointer to them.
CNineCutImage::~CNineCutImage() {
  for (CDxImage& part : m_Parts)
    if (part._GetParent() == this) RemoveChild(&part);
}

CNineCutImage::CNineCutImage(const CNineCutImage& other)
    : CDxContainer(other),
      m_rcMiddle(other.m_rcMiddle),
      m_fTexX(other.m_fTexX),
      m_fTexY(other.m_fTexY),
      m_fTexWidth(other.m_fTexWidth),
      m_fTexHeight(other.m_fTexHeight),
      m_fMidWidth(other.m_fMidWidth),
      m_fMidHeight(other.m_fMidHeight) {
  // Parts are copied by assignment; being children of this picture is registered separately below.
  for (int i = 0; i < kPartCount; ++i) m_Parts[i] = other.m_Parts[i];
  // The copy draws its own parts, never the source's.
  if (other.PartsLaidOut())
    for (CDxImage& part : m_Parts) AddChild(&part);
}

CNineCutImage& CNineCutImage::operator=(const CNineCutImage& other) {
  if (this == &other) return *this;
  CDxContainer::operator=(other);
  m_rcMiddle = other.m_rcMiddle;
  m_fTexX = other.m_fTexX;
  m_fTexY = other.m_fTexY;
  m_fTexWidth = other.m_fTexWidth;
  m_fTexHeight = other.m_fTexHeight;
  m_fMidWidth = other.m_fMidWidth;
  m_fMidHeight = other.m_fMidHeight;
  for (int i = 0; i < kPartCount; ++i) m_Parts[i] = other.m_Parts[i];
  // Parts already registered here are not added a second time.
  if (other.PartsLaidOut() && !PartsLaidOut())
    for (CDxImage& part : m_Parts) AddChild(&part);
  return *this;
}

// Part 0 stands for all nine, since they are always added together.
bool CNineCutImage::PartsLaidOut() const { return m_Parts[0]._GetParent() == this; }

bool CNineCutImage::LoadResource(const BaseString& name, const SRect& middle) {
  const float l = middle.left, t = middle.top, r = middle.right, b = middle.bottom;
  m_rcMiddle = middle;
  m_fMidWidth = r - l;
  m_fMidHeight = b - t;
  // A second layout reuses the parts in place instead of listing them twice.
  const bool listed = PartsLaidOut();
  for (CDxImage& part : m_Parts) {
    if (!listed) AddChild(&part);
    part.LoadResource(name);
  }
  m_fTexX = 0;
  m_fTexY = 0;
  // The texture size comes from part 0 after loading; every part has loaded the same picture.
  const SSize& real = m_Parts[0].GetRealSize();
  m_fTexWidth = real.width;
  m_fTexHeight = real.height;
  const float x0 = m_fTexX, y0 = m_fTexY, W = m_fTexWidth, H = m_fTexHeight;
  const float lefts[3] = {x0, l, r}, rights[3] = {l, r, W};
  const float tops[3] = {y0, t, b}, bottoms[3] = {t, b, H};
  // Example: texture 40 x 40 with middle (10, 10, 30, 30) cuts the columns at 0..10, 10..30 and
  // 30..40 and places them at x 0, 10 and 30; rows follow the same pattern.
  const float xs[3] = {0, l - x0, r - x0}, ys[3] = {0, t - y0, b - y0};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) {
      CDxImage& part = m_Parts[c * 3 + k];
      part._SetPos(SPoint(xs[c], ys[k]));
      part.SetCliperRect(SRect(lefts[c], tops[k], rights[c], bottoms[k]));
    }
  SumSize();
  return true;
}

bool CNineCutImage::LoadResource(const BaseString& name, const SPoint* point) {
  SRect middle;
  if (point) {
    // A one-pixel middle keeps the borders at nearly the full picture and stretches a single
    // pixel.
    middle = SRect(point->x, point->y, point->x + 1, point->y + 1);
  } else {
    // A throwaway image is loaded only to read the picture's size; a 64 x 32 picture gives the
    // middle (32, 16, 33, 17).
    CDxImage probe;
    probe.LoadResource(name);
    const SSize& size = probe.GetResourceSize();
    const float x = size.width * 0.5f, y = size.height * 0.5f;
    middle = SRect(x, y, x + 1, y + 1);
  }
  return LoadResource(name, middle);
}

void CNineCutImage::SumSize() {
  // Set the fields directly: going through the virtual setters would stretch the middle again.
  CDxContainer::_SetSize(SSize(m_Parts[3]._GetWidth() + m_Parts[0]._GetWidth() + m_Parts[6]._GetWidth(),
                               m_Parts[1]._GetHeight() + m_Parts[0]._GetHeight() + m_Parts[2]._GetHeight()));
}

void CNineCutImage::SetMidWidth(float width) {
  m_fMidWidth = width;
  for (int part : {3, 4, 5}) m_Parts[part]._SetWidth(width);
  // The right column starts right after the left border plus the new middle width.
  for (int part : {6, 7, 8}) m_Parts[part]._SetX((m_rcMiddle.left - m_fTexX) + width);
  SumSize();
}

void CNineCutImage::SetMidHeight(float height) {
  m_fMidHeight = height;
  for (int part : {1, 4, 7}) m_Parts[part]._SetHeight(height);
  for (int part : {2, 5, 8}) m_Parts[part]._SetY((m_rcMiddle.top - m_fTexY) + height);
  SumSize();
}

void CNineCutImage::SetMidSize(const SSize& size) {
  m_fMidWidth = size.width;
  m_fMidHeight = size.height;
  SetMidWidth(m_fMidWidth);
  SetMidHeight(m_fMidHeight);
}

void CNineCutImage::_SetWidth(float width) {
  // Example: texture width 40 with middle 10..30 keeps borders of 10 and 10, so an outer width of
  // 100 gives a middle of 80.
  SetMidWidth(width - (m_fTexWidth - m_rcMiddle.right) - (m_rcMiddle.left - m_fTexX));
}

void CNineCutImage::_SetHeight(float height) {
  SetMidHeight(height - (m_fTexHeight - m_rcMiddle.bottom) - (m_rcMiddle.top - m_fTexY));
}

void CNineCutImage::_SetSize(const SSize& size) {
  _SetHeight(size.height);
  _SetWidth(size.width);
}

}  // namespace NEngine
