// The measuring side of ID3DXFont::GetDC's device context: the text-extent functions of GDI
// measure with the same face and advances that DrawText lays out with. Internal to the
// platform layer.
#pragma once

#include "platform/win32/kernel/types.h"

namespace qvwin::d3d9 {

class FontMetrics {
 public:
  virtual int CellHeight() = 0;
  // Advance of one character in pixels; widths are sums of advances without kerning.
  virtual int Advance(char32_t c) = 0;

 protected:
  ~FontMetrics() = default;
};

// The font behind a device context from ID3DXFont::GetDC; null for any other value.
FontMetrics* FontMetricsOfDC(HDC dc);

}  // namespace qvwin::d3d9
