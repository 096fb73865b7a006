#include "platform/gdi/text_extent.h"

#include <vector>

#include "platform/d3d9/font.h"
#include "platform/d3d9/text_layout.h"
#include "platform/win32/codepage.h"

namespace {

BOOL MeasureWide(HDC dc, const char16_t* text, int count, LPSIZE size) {
  if (!size || count < 0 || (count > 0 && !text)) return FALSE;
  qvwin::d3d9::FontMetrics* metrics = qvwin::d3d9::FontMetricsOfDC(dc);
  if (!metrics) return FALSE;
  // Decoded the way the font draws, so a surrogate pair measures as its one character.
  std::u32string points = qvwin::d3d9::CodePointsOf(text, static_cast<size_t>(count));
  long long width = 0;
  for (char32_t c : points) width += metrics->Advance(c);
  size->cx = width > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(width);
  size->cy = metrics->CellHeight();
  return TRUE;
}

}  // namespace

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
  return MeasureWide(dc, text, count, size);
}

BOOL GetTextExtentPointW(HDC dc, LPCWSTR text, int count, LPSIZE size) { return MeasureWide(dc, text, count, size); }

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  if (!size || count < 0 || (count > 0 && !text)) return FALSE;
  if (!qvwin::d3d9::FontMetricsOfDC(dc)) return FALSE;
  if (count == 0) return MeasureWide(dc, u"", 0, size);
  int wideCount = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
  if (wideCount <= 0) return FALSE;
  std::vector<char16_t> wide(static_cast<size_t>(wideCount));
  if (MultiByteToWideChar(CP_ACP, 0, text, count, wide.data(), wideCount) != wideCount) return FALSE;
  return MeasureWide(dc, wide.data(), wideCount, size);
}
