/*
 * Lays out the scroll thumb's three pictures along one axis of the bar. Build cuts one picture
 * into a start cap, a middle and an end cap. SetLength stretches the middle and moves the end cap,
 * and SetPlace moves all three together. Both read positions from the start cap and the middle's
 * size, so each works from the other's last result. The direction stored by Build picks x or y
 * throughout.
 */
#include "engine/widgets/pinch_image.h"

#include <algorithm>
#include <cmath>

namespace NEngine {

// The thumb counts as vertical until Build stores a direction; the shown mark starts false.
CPinchImage::CPinchImage() : m_bShown(false), m_byDirection(2) {}

CPinchImage::~CPinchImage() {}

void CPinchImage::Attach(CDxContainer* bar) {
  bar->AddChild(&m_Start);
  bar->AddChild(&m_Middle);
  bar->AddChild(&m_End);
}

void CPinchImage::Build(CDxContainer* bar, const BaseString& picture, BYTE direction) {
  m_byDirection = direction;
  Attach(bar);
  CDxImage* parts[] = {&m_Start, &m_Middle, &m_End};
  // All three load the same picture; the clip rects below then keep 5-pixel caps at its two ends
  // along the direction and the middle between them.
  for (CDxImage* part : parts) part->LoadResource(picture);
  const SSize size = m_Start.GetResourceSize();
  const float w = size.width, h = size.height;
  if (Vertical()) {
    m_Start.SetCliperRect(SRect(0, 0, w, 5));
    m_Middle.SetCliperRect(SRect(0, 5, w, h - 10));
    m_End.SetCliperRect(SRect(0, h - 5, w, h));
  } else {
    m_Start.SetCliperRect(SRect(0, 0, 5, h));
    m_Middle.SetCliperRect(SRect(5, 0, w - 10, h));
    m_End.SetCliperRect(SRect(w - 5, 0, w, h));
  }
  // Build leaves the thumb shown.
  SetShown(true);
}

void CPinchImage::SetShown(bool shown) {
  m_bShown = shown;
  m_Start._SetVisiable(shown);
  m_Middle._SetVisiable(shown);
  m_End._SetVisiable(shown);
}

void CPinchImage::SetLength(float length) {
  // Whole pixels only; the clamp also keeps a NaN or a huge length out of the integer part.
  float whole = std::isfinite(length) ? std::trunc(length) : 10.0f;
  // The 10 floor keeps the middle at 0 or more. For example, 37.8 becomes 37, which gives a
  // 27-pixel middle and an end cap at the start cap plus 32.
  whole = std::max(whole, 10.0f);
  if (Vertical()) {
    m_Middle._SetHeight(whole - 10);
    // The end cap is placed from the start cap, not from the middle, so the thumb must already
    // have been placed.
    m_End._SetY(m_Start._GetY() + whole - 5);
  } else {
    m_Middle._SetWidth(whole - 10);
    m_End._SetX(m_Start._GetX() + whole - 5);
  }
}

// Adds back the two 5-pixel caps that SetLength took off the middle.
float CPinchImage::GetLength() { return (Vertical() ? m_Middle._GetHeight() : m_Middle._GetWidth()) + 10; }

void CPinchImage::SetPlace(float p) {
  if (Vertical()) {
    // A vertical thumb sits at x 1. The end cap follows the middle's current height, so the length
    // set earlier carries over.
    m_Start._SetPos(SPoint(1.0f, p));
    m_Middle._SetPos(SPoint(1.0f, p + 5));
    m_End._SetPos(SPoint(1.0f, m_Middle._GetY() + m_Middle._GetHeight()));
  } else {
    m_Start._SetX(p);
    m_Middle._SetX(p + 5);
    m_End._SetX(m_Middle._GetX() + m_Middle._GetWidth());
  }
}

float CPinchImage::GetPlace() { return Along(m_Start); }

bool CPinchImage::HitTest(float p, float& grab) {
  // grab is written even when p misses the thumb.
  grab = p - Along(m_Start);
  // Both edges are exclusive; the end cap's start plus its 5 pixels is the thumb's far edge.
  return p > Along(m_Start) && p < Along(m_End) + 5;
}

}  // namespace NEngine
