/*
 * Measures text on a device context by summing each character's glyph advance from a FontMetrics,
 * found first as a Direct3D font's DC and then as a GDI window or memory DC. The W forms go
 * straight to MeasureWide, the A form converts ANSI code page text to UTF-16 first, and the Ex
 * form walks the text one character at a time to report partial extents and a fit count. Widths
 * add up in 64 bits and are clamped to the largest LONG.
 */
#include "platform/gdi/text_extent.h"

#include <vector>

#include "platform/d3d9/font.h"
#include "platform/d3d9/text_layout.h"
#include "platform/gdi/text.h"
#include "platform/win32/kernel/codepage.h"

namespace {

// A Direct3D font's DC, or a window or memory DC of GDI.
qvwin::d3d9::FontMetrics* MetricsOf(HDC dc) {
  if (qvwin::d3d9::FontMetrics* metrics = qvwin::d3d9::FontMetricsOfDC(dc)) return metrics;
  return qvwin::gdi::MetricsOfDC(dc);
}

BOOL MeasureWide(HDC dc, const char16_t* text, int count, LPSIZE size) {
  if (!size || count < 0 || (count > 0 && !text)) return FALSE;
  qvwin::d3d9::FontMetrics* metrics = MetricsOf(dc);
  if (!metrics) return FALSE;
  // Decoded the way the font draws, so a surrogate pair measures as its one character.
  std::u32string points = qvwin::d3d9::CodePointsOf(text, static_cast<size_t>(count));
  long long width = 0;
  for (char32_t c : points) width += metrics->Advance(c);
  // A sum past 2^31-1 reports 0x7FFFFFFF instead of wrapping negative.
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
  // Checked before converting, so an unknown DC fails without any conversion work.
  if (!MetricsOf(dc)) return FALSE;
  // A zero count is handled here because the conversion call below would return 0 for it and fail;
  // this gives width 0 and the cell height.
  if (count == 0) return MeasureWide(dc, u"", 0, size);
  // With no buffer, this call only returns how many UTF-16 units the conversion needs.
  int wideCount = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
  if (wideCount <= 0) return FALSE;
  std::vector<char16_t> wide(static_cast<size_t>(wideCount));
  if (MultiByteToWideChar(CP_ACP, 0, text, count, wide.data(), wideCount) != wideCount) return FALSE;
  return MeasureWide(dc, wide.data(), wideCount, size);
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, LPSIZE size) {
  if (!size || count < 0 || (count > 0 && !text)) return FALSE;
  qvwin::d3d9::FontMetrics* metrics = MetricsOf(dc);
  if (!metrics) return FALSE;
  long long width = 0;
  int fitting = 0;
  for (int i = 0; i < count;) {
    int units = 1;
    // A high surrogate in the last unit, or one not followed by a low surrogate, is measured
    // alone.
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      units = 2;
    // Decoded the way the font draws, so a lone surrogate measures as its replacement.
    std::u32string point = qvwin::d3d9::CodePointsOf(text + i, static_cast<size_t>(units));
    for (char32_t c : point) width += metrics->Advance(c);
    int clamped = width > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(width);
    for (int k = 0; k < units; ++k) {
      if (dx) dx[i + k] = clamped;
    }
    // A character counts only while every earlier one fit. With maxExtent 10 and advances 4, 4 and
    // 4, dx is 4, 8 and 12, and fit is 2.
    if (fitting == i && clamped <= maxExtent) fitting = i + units;
    i += units;
  }
  if (fit) *fit = fitting;
  size->cx = width > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(width);
  size->cy = metrics->CellHeight();
  return TRUE;
}
