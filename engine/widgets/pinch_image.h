// The thumb of the stepped scroll bar: three pictures cut from one thumb picture, two fixed
// 5-pixel end caps and a middle stretched between them. The pictures are children of the bar,
// not of the thumb; the thumb only places them.
#pragma once

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/visuals/image.h"

namespace NEngine {

class CPinchImage {
 public:
  CPinchImage();
  virtual ~CPinchImage();
  CPinchImage(const CPinchImage& other) = default;
  CPinchImage& operator=(const CPinchImage& other) = default;

  // Adds the three pictures to bar (start cap, middle, end cap), loads them from the picture
  // and cuts each to its part along direction (1 horizontal, 2 vertical).
  void Build(CDxContainer* bar, const BaseString& picture, BYTE direction);
  // Makes the three pictures children of bar again (for a copied bar).
  void Attach(CDxContainer* bar);
  // The shown mark and the three pictures' visibility.
  void SetShown(bool shown);
  bool IsShown() const { return m_bShown; }
  // The whole part of length, at least 10: the middle takes all but the caps.
  void SetLength(float length);
  float GetLength();
  // Places the start of the thumb at p along the bar.
  void SetPlace(float p);
  // The start cap's position along the bar.
  float GetPlace();
  // grab becomes p less the thumb's start; true when p lies strictly inside the thumb.
  bool HitTest(float p, float& grab);

  CDxImage& GetStart() { return m_Start; }
  CDxImage& GetMiddle() { return m_Middle; }
  CDxImage& GetEnd() { return m_End; }

 private:
  bool Vertical() const { return m_byDirection != 1; }
  float Along(CDxElement& e) { return Vertical() ? e._GetY() : e._GetX(); }

  bool m_bShown;
  BYTE m_byDirection;
  CDxImage m_Start;
  CDxImage m_Middle;
  CDxImage m_End;
};

}  // namespace NEngine
