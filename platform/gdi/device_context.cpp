// Device contexts of windows and memory, and the state they carry.
#include "platform/gdi/device_context.h"

#include "platform/gdi/gdi_state.h"
#include "platform/win32/kernel/handles.h"
#include "platform/gdi/window_surface.h"

namespace {

using qvwin::gdi::DeviceContext;
using qvwin::gdi::FindDC;

// Every new DC starts with the stock white brush, black pen and system font selected, so drawing
// works before the caller selects anything.
std::shared_ptr<DeviceContext> WithDefaults(std::shared_ptr<DeviceContext> dc) {
  dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  return dc;
}

// When the DC cannot be attached, it is dropped without ever entering the handle table, so no
// handle leaks. The paint flag marks DCs that only EndPaintDC may free.
HDC WindowDC(HWND window, const RECT* limit, bool paint) {
  auto dc = WithDefaults(std::make_shared<DeviceContext>());
  if (!qvwin::gdi::AttachWindowDC(*dc, window, limit)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  dc->paint = paint;
  return qvwin::gdi::AddDC(std::move(dc));
}

}  // namespace

namespace qvwin::gdi {

// The paint rectangle becomes the attach limit, so drawing through this DC stays inside it.
HDC BeginPaintDC(HWND window, const RECT& paint) { return WindowDC(window, &paint, true); }

// The DC's handle stops being valid first, then the window's picture is presented with whatever
// was drawn through it.
void EndPaintDC(HWND window, HDC dc) {
  RemoveDC(dc);
  PresentWindow(window);
}

}  // namespace qvwin::gdi

// Attached with no limit, so only the window's own clipping applies.
HDC GetDC(HWND window) { return WindowDC(window, nullptr, false); }
// Takes exactly the same path as GetDC, so both give the same kind of DC.
HDC GetWindowDC(HWND window) { return WindowDC(window, nullptr, false); }

// Returns 0 and frees nothing for an unknown handle, a memory DC (no window) or a BeginPaint DC,
// which EndPaintDC frees instead. A null window argument presents the DC's own window.
int ReleaseDC(HWND window, HDC dc) {
  auto found = FindDC(dc);
  if (!found || !found->window || found->paint) return 0;
  qvwin::gdi::RemoveDC(dc);
  qvwin::gdi::PresentWindow(window ? window : found->window);
  return 1;
}

// The argument is ignored: the result is always a memory DC.
HDC CreateCompatibleDC(HDC) {
  auto dc = WithDefaults(std::make_shared<DeviceContext>());
  // A new memory DC holds a one-pixel one-bit bitmap, as on Windows.
  dc->defaultBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
  dc->bitmap = dc->defaultBitmap;
  // The DC's target shares the bitmap's picture, so drawing into the DC writes straight into the
  // bitmap.
  dc->target = qvwin::gdi::FindBitmap(dc->bitmap)->picture;
  return qvwin::gdi::AddDC(std::move(dc));
}

BOOL DeleteDC(HDC dc) {
  auto found = FindDC(dc);
  // Window DCs are refused here because ReleaseDC frees them. Only the DC's own one-pixel bitmap
  // is deleted; a bitmap the caller selected is left alone.
  if (!found || found->window) return FALSE;
  if (found->defaultBitmap) DeleteObject(found->defaultBitmap);
  return qvwin::gdi::RemoveDC(dc) ? TRUE : FALSE;
}

// Each object kind is tried in turn. The result is the previously selected object of the same
// kind. It is null for a null or unknown handle, and for a bitmap offered to a window DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto found = FindDC(dc);
  if (!found || !object) return nullptr;
  if (auto bitmap = qvwin::gdi::FindBitmap(object)) {
    if (found->window) return nullptr;
    HGDIOBJ previous = found->bitmap;
    found->bitmap = static_cast<HBITMAP>(object);
    // Retargeting the DC makes later drawing land in the newly selected bitmap.
    found->target = bitmap->picture;
    return previous;
  }
  if (qvwin::gdi::FindBrush(object)) {
    HGDIOBJ previous = found->brush;
    found->brush = static_cast<HBRUSH>(object);
    return previous;
  }
  if (qvwin::gdi::FindPen(object)) {
    HGDIOBJ previous = found->pen;
    found->pen = static_cast<HPEN>(object);
    return previous;
  }
  if (qvwin::gdi::FindFont(object)) {
    HGDIOBJ previous = found->font;
    found->font = static_cast<HFONT>(object);
    return previous;
  }
  return nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  auto found = FindDC(dc);
  if (!found) return CLR_INVALID;
  COLORREF previous = found->textColour;
  // Only the low 24 bits are kept, so 0x01FF0000 is stored as 0x00FF0000.
  found->textColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  auto found = FindDC(dc);
  return found ? found->textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  auto found = FindDC(dc);
  if (!found) return CLR_INVALID;
  COLORREF previous = found->backColour;
  found->backColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  auto found = FindDC(dc);
  return found ? found->backColour : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  auto found = FindDC(dc);
  // Any mode other than the two is refused with 0, and the DC keeps its mode.
  if (!found || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = found->backMode;
  found->backMode = mode;
  return previous;
}

int GetBkMode(HDC dc) {
  auto found = FindDC(dc);
  return found ? found->backMode : 0;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  auto found = FindDC(dc);
  if (!found) return FALSE;
  // The old origin is written out before it is replaced.
  if (previous) *previous = found->brushOrigin;
  found->brushOrigin = {x, y};
  return TRUE;
}

// Only the logical pixels per inch are answered, 96 on both axes. Other indexes and unknown DCs
// give 0.
int GetDeviceCaps(HDC dc, int index) {
  if (!FindDC(dc)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

// Null for memory DCs and unknown handles.
HWND WindowFromDC(HDC dc) {
  auto found = FindDC(dc);
  return found ? found->window : nullptr;
}
