// A nine-part picture: a container of nine image parts cut from one texture so that the corners
// keep their size, the edges stretch along their side and the middle stretches both ways.
//
// The parts are members, children of the picture in column-major order (part = column x 3 +
// row): 0 top-left, 1 left edge, 2 bottom-left, 3 top edge, 4 centre, 5 bottom edge, 6 top-right,
// 7 right edge, 8 bottom-right. Other children added by a caller are not owned. A copy has its
// own parts, and registers them as its children when the source's parts were laid out.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"

namespace NEngine {

class CNineCutImage : public CDxContainer {
 public:
  static const int kPartCount = 9;

  CNineCutImage();
  ~CNineCutImage() override;
  CNineCutImage(const CNineCutImage& other);
  CNineCutImage& operator=(const CNineCutImage& other);

  // The outer size; the two border columns (rows) keep their size and the middle takes the rest.
  // _SetSize sets the height first, then the width.
  void _SetWidth(float width) override;
  void _SetHeight(float height) override;
  void _SetSize(const SSize& size) override;

  // Lays the nine parts out around the middle rectangle (texture pixels); always true.
  bool LoadResource(const BaseString& name, const SRect& middle);
  // The middle is the one pixel at point, or at the centre of the picture for null.
  bool LoadResource(const BaseString& name, const SPoint* point);

  SRect& GetRealMidRect() { return m_rcMiddle; }
  void SetMidWidth(float width);
  void SetMidHeight(float height);
  void SetMidSize(const SSize& size);

  float GetMidWidth() const { return m_fMidWidth; }
  float GetMidHeight() const { return m_fMidHeight; }
  CDxImage& GetPart(int index) { return m_Parts[index]; }

 private:
  // The outer size is the sum of the top row's widths and the left column's heights.
  void SumSize();
  bool PartsLaidOut() const;

  SRect m_rcMiddle;
  float m_fTexX;
  float m_fTexY;
  float m_fTexWidth;
  float m_fTexHeight;
  float m_fMidWidth;
  float m_fMidHeight;
  CDxImage m_Parts[kPartCount];
};

}  // namespace NEngine
