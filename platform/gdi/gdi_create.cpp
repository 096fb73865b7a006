// Making bitmaps, brushes, pens and fonts, and asking about them.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_state.h"
#include "platform/win32/kernel/handles.h"

namespace {

using qvwin::gdi::BitmapObject;
using qvwin::gdi::Picture;

// Bitmaps larger than this many pixels are refused rather than allocated.
constexpr long long kMaxPixels = 1LL << 26;

// The product is taken in 64 bits, so 50000 by 50000 (2.5e9 pixels) cannot overflow and is refused
// against the 2^26 limit. Every new picture starts opaque black. The mono flag only marks the
// picture; its pixels are still 32-bit.
HBITMAP MakeBitmap(int width, int height, bool mono, bool bottomUp) {
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->picture = std::make_shared<Picture>(width, height, mono, 0xFF000000u);
  bitmap->picture->bottomUp = bottomUp;
  return static_cast<HBITMAP>(qvwin::gdi::AddObject(std::move(bitmap)));
}

}  // namespace

// A window DC always gives a colour bitmap. A memory DC gives a mono one only while its selected
// bitmap is mono. For example, a fresh CreateCompatibleDC, which still holds its 1x1 one-bit
// bitmap, gives a mono bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found) return nullptr;
  // Compatible with a memory DC means the format of the bitmap it holds, as on Windows.
  const bool mono = !found->window && found->target && found->target->mono;
  return MakeBitmap(width, height, mono, false);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP made = MakeBitmap(width, height, bitsPerPixel == 1, false);
  // Without bits, the bitmap stays opaque black.
  if (!made || !bits) return made;
  Picture& p = *qvwin::gdi::FindBitmap(made)->picture;
  if (bitsPerPixel == 32) {
    // The caller must supply width*height 32-bit pixels, which are copied unchanged in the
    // picture's own pixel order.
    std::memcpy(p.pixels.data(), bits, p.pixels.size() * 4);
  } else {
    // Rows of one-bit pixels padded to 16 bits, most significant bit first.
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // Each row is rounded up to whole 16-bit words. A width of 20 gives (35/16)*2 = 4 bytes per
    // row. Set bits become white and clear bits become black.
    const int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool on = bytes[y * stride + x / 8] & (0x80 >> (x % 8));
        p.Row(y)[x] = on ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  }
  return made;
}

// Only 32-bit uncompressed RGB with a nonzero height is accepted; the width is checked by
// MakeBitmap. Any failure leaves *bits null.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB ||
      info->bmiHeader.biHeight == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const LONG height = info->bmiHeader.biHeight;
  // A positive height is a bottom-up DIB and a negative one top-down, so a biHeight of -100 gives
  // 100 rows, top first.
  HBITMAP made = MakeBitmap(info->bmiHeader.biWidth, height < 0 ? -height : height, false, height > 0);
  if (!made) return nullptr;
  Picture& p = *qvwin::gdi::FindBitmap(made)->picture;
  // Unlike the other bitmaps, a DIB section starts with every pixel zero, alpha included.
  std::fill(p.pixels.begin(), p.pixels.end(), 0u);
  // The caller gets the picture's own pixel storage, so its writes appear in the bitmap with no
  // copy step.
  if (bits) *bits = p.pixels.data();
  return made;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto brush = std::make_shared<qvwin::gdi::BrushObject>();
  brush->colour = colour & 0xFFFFFF;
  return static_cast<HBRUSH>(qvwin::gdi::AddObject(std::move(brush)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = qvwin::gdi::FindBitmap(bitmap);
  if (!source) return nullptr;
  auto brush = std::make_shared<qvwin::gdi::BrushObject>();
  // The picture is copied, so later drawing into or deleting the bitmap does not reach the brush.
  brush->pattern = std::make_shared<Picture>(*source->picture);
  return static_cast<HBRUSH>(qvwin::gdi::AddObject(std::move(brush)));
}

// The width is ignored, and every style except PS_NULL draws as a plain solid pen.
HPEN CreatePen(int style, int, COLORREF colour) {
  auto pen = std::make_shared<qvwin::gdi::PenObject>();
  pen->hollow = style == PS_NULL;
  pen->colour = colour & 0xFFFFFF;
  return static_cast<HPEN>(qvwin::gdi::AddObject(std::move(pen)));
}

HFONT CreateFontIndirectA(const LOGFONTA* log) {
  if (!log) return nullptr;
  auto font = std::make_shared<qvwin::gdi::FontObject>();
  font->log = *log;
  // The face name is forced to end within the array, even when the caller's name fills it.
  font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(qvwin::gdi::AddObject(std::move(font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most LF_FACESIZE-1 bytes are copied, and the zeroed last byte of log ends the name.
  if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&log);
}

// A null out buffer returns the size needed, and too small a buffer returns 0. Any handle that is
// not a bitmap or font also gives 0. Mono bitmaps report the same 16-bit-padded row width that
// CreateBitmap reads, but no bits pointer, since their pixels are not stored as bits.
int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  if (auto bitmap = qvwin::gdi::FindBitmap(object)) {
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    Picture& p = *bitmap->picture;
    BITMAP info{};
    info.bmWidth = p.width;
    info.bmHeight = p.height;
    info.bmPlanes = 1;
    info.bmBitsPixel = p.mono ? 1 : 32;
    info.bmWidthBytes = p.mono ? ((p.width + 15) / 16) * 2 : p.width * 4;
    info.bmBits = p.mono ? nullptr : p.pixels.data();
    std::memcpy(out, &info, sizeof info);
    return sizeof(BITMAP);
  }
  if (auto font = qvwin::gdi::FindFont(object)) {
    if (!out) return sizeof(LOGFONTA);
    if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
    std::memcpy(out, &font->log, sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
  }
  return 0;
}

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found || !metrics) return FALSE;
  qvwin::backend::FontFace* face = qvwin::gdi::FaceOf(*found);
  TEXTMETRICA m{};
  // The fallbacks 12, 6 and 12 apply only when no face could be opened.
  const int cell = face ? face->CellHeight() : 12;
  m.tmHeight = cell;
  // Integer division: a 12-pixel cell gives an ascent of 48/5 = 9 and a descent of 3.
  m.tmAscent = cell * 4 / 5;
  m.tmDescent = cell - m.tmAscent;
  m.tmAveCharWidth = face ? face->Advance(U'x') : 6;
  m.tmMaxCharWidth = face ? face->Advance(U'\x6C49') : 12;
  m.tmWeight = FW_NORMAL;
  m.tmCharSet = GB2312_CHARSET;
  *metrics = m;
  return TRUE;
}

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    // Any index not listed takes the button face grey.
    default: return RGB(240, 240, 240);
  }
}

HBRUSH GetSysColorBrush(int index) {
  // The system brushes are their colour index + 1, as class backgrounds name them.
  if (index < 0 || index > 30) return nullptr;
  // For example, COLOR_BTNFACE (15) becomes handle 16, which FindBrush turns back into
  // GetSysColor(15).
  return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1));
}
