// The records of a user-interface description: the values that place and dress one member of a
// screen (a picture, a picture strip, a button, a number, a text or a plain element) in one
// screen mode. A description holds one record per member and screen mode.
//
// Records are shared between the descriptions that hold them (copies of a description share
// them) and freed with the last holder. The destructor is virtual so that an element's
// initialisation can tell a record's kind before reading the fields of an extension.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/base_string.h"
#include "engine/base/geometry.h"

namespace NEngine {

// 1 selects the "max" value sets of a description; every other value the "min" ones.
typedef int32_t ScreenMode;

struct SInfoV2Base {
  virtual ~SInfoV2Base() = default;

  // The first point, when there is one, is the element's position.
  std::vector<SPoint> m_Points;
  // A grid of slots for callers that lay out rows of elements (numbers take their slot count
  // from it).
  SPoint m_GridBegin;
  int32_t m_nGridRows = 0;
  int32_t m_nGridCols = 0;
  SPoint m_RowStep;
  SPoint m_ColStep;
  SSize m_Size;
  float m_fRotation = 0;
  uint8_t m_byAlpha = 255;
};

struct SInfoV2Image : SInfoV2Base {
  BaseString m_strSrc = "Wrong";
};

struct SInfoV2Index : SInfoV2Image {
  int32_t m_nRow = 1;
  int32_t m_nCol = 1;
};

struct SInfoV2Button : SInfoV2Image {
  int32_t m_nCount = 1;
};

struct SInfoV2Text : SInfoV2Base {
  BaseString m_strContent = "Wrong";
  uint32_t m_dwColor = 0xff000000u;
  BaseString m_strFont = "宋体";
  int32_t m_nFontSize = 0;
};

// A nine-part picture: the middle rectangle (texture pixels: left, top, right, bottom) follows
// the source.
struct SInfoV2NineCut : SInfoV2Image {
  SRect m_rcMiddle;
};

}  // namespace NEngine
