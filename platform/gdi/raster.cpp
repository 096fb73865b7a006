// Filling, lines, pixels and block transfers between device contexts.
#include <algorithm>

#include "platform/gdi/clip.h"
#include "platform/gdi/gdi_state.h"
#include "platform/win32/kernel/handles.h"

namespace {

using qvwin::gdi::ArgbOf;
using qvwin::gdi::DeviceContext;
using qvwin::gdi::Picture;
using qvwin::gdi::VisibleParts;

// Wraps a coordinate into 0..size-1 so patterns tile. In C++ the % result keeps the sign of the
// dividend, so a negative remainder is shifted up: Wrap(-1, 8) gives -1 and then 7, and Wrap(9, 8)
// gives 1. size must not be 0.
int Wrap(int value, int size) {
  const int m = value % size;
  return m < 0 ? m + size : m;
}

// A one-bit picture keeps only black and white: anything not black is white.
uint32_t Store(const Picture& p, uint32_t argb) {
  // A colour picture keeps the pixel exactly as given, alpha included.
  if (!p.mono) return argb;
  // Only the RGB bits decide: 0xFF010000 has a non-zero red byte and is stored as white, while
  // 0x00000000 is stored as opaque black.
  return (argb & 0xFFFFFFu) ? 0xFFFFFFFFu : 0xFF000000u;
}

// Fills `rect` (DC coordinates) with the brush.
void FillWithBrush(DeviceContext& dc, const RECT& rect, const qvwin::gdi::BrushObject& brush) {
  // A hollow brush or a DC with no picture paints nothing. rect is shifted by the DC origin into
  // picture coordinates, and only the parts that VisibleParts returns are touched.
  if (brush.hollow || !dc.target) return;
  RECT at = rect;
  OffsetRect(&at, dc.origin.x, dc.origin.y);
  Picture& target = *dc.target;
  for (const RECT& part : VisibleParts(dc, at)) {
    for (int y = part.top; y < part.bottom; ++y) {
      uint32_t* row = target.Row(y);
      for (int x = part.left; x < part.right; ++x) {
        uint32_t colour = ArgbOf(brush.colour);
        if (brush.pattern) {
          Picture& pattern = *brush.pattern;
          // Pattern coordinates are taken back to DC space and then shifted by the brush origin,
          // so the tile lines up with brushOrigin rather than with the rectangle. With brushOrigin
          // 0 and a pattern 8 wide, DC x 10 reads pattern column 2.
          const int px = Wrap(x - dc.origin.x - dc.brushOrigin.x, pattern.width);
          const int py = Wrap(y - dc.origin.y - dc.brushOrigin.y, pattern.height);
          // Pattern pixels are forced opaque, whatever alpha they hold.
          colour = pattern.Row(py)[px] | 0xFF000000u;
        }
        row[x] = Store(target, colour);
      }
    }
  }
}

// Solid fill used by pens, SetPixel and the BLACKNESS and WHITENESS rops. It goes through the same
// clipping and the same one-bit rule as brush fills.
void FillSolid(DeviceContext& dc, const RECT& rect, COLORREF colour) {
  qvwin::gdi::BrushObject brush;
  brush.colour = colour;
  FillWithBrush(dc, rect, brush);
}

// The source pixel as the destination sees it: one bit to colour and colour to one bit.
uint32_t Convert(uint32_t source, const Picture& from, const DeviceContext& sourceDC, const Picture& to,
                 const DeviceContext& destDC) {
  // One-bit source onto a colour picture: set (non-black) bits take the destination DC's
  // background colour, and clear bits take its text colour.
  if (from.mono && !to.mono) {
    return (source & 0xFFFFFFu) ? ArgbOf(destDC.backColour) : ArgbOf(destDC.textColour);
  }
  // Colour onto one-bit: a pixel whose RGB equals the source DC's background colour becomes white,
  // and every other pixel becomes black. Alpha is left out of the comparison.
  if (!from.mono && to.mono) {
    return ((source & 0xFFFFFFu) == (ArgbOf(sourceDC.backColour) & 0xFFFFFFu)) ? 0xFFFFFFFFu : 0xFF000000u;
  }
  return source;
}

// SRCCOPY and any rop not listed return the source pixel as it is, alpha included. The other rops
// force alpha to 0xFF. Example: SRCINVERT with dest 0xFF00FF00 and source 0xFFFFFFFF gives
// 0xFFFF00FF.
uint32_t Combine(uint32_t dest, uint32_t source, DWORD rop) {
  switch (rop) {
    case SRCCOPY: return source;
    case SRCAND: return (dest & source) | 0xFF000000u;
    case SRCINVERT: return ((dest ^ source) & 0xFFFFFFu) | 0xFF000000u;
    case SRCPAINT: return (dest | source) | 0xFF000000u;
    case NOTSRCCOPY: return (~source & 0xFFFFFFu) | 0xFF000000u;
    default: return source;
  }
}

// Shared body of BitBlt and StretchBlt. Each destination pixel samples the source by
// nearest-neighbour scaling, is converted between one-bit and colour, is combined by rop and is
// then stored.
bool Transfer(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw, int sh,
              DWORD rop) {
  auto dest = qvwin::gdi::FindDC(destHandle);
  // Negative destination sizes fail. BLACKNESS, WHITENESS and PATCOPY need no source DC, so they
  // return before the source is looked up.
  if (!dest || width < 0 || height < 0) return false;
  if (rop == BLACKNESS || rop == WHITENESS) {
    FillSolid(*dest, {x, y, x + width, y + height}, rop == BLACKNESS ? 0 : 0xFFFFFF);
    return true;
  }
  if (rop == PATCOPY) {
    if (auto brush = qvwin::gdi::FindBrush(dest->brush)) FillWithBrush(*dest, {x, y, x + width, y + height}, *brush);
    return true;
  }
  auto source = qvwin::gdi::FindDC(sourceHandle);
  // When there is nothing to copy, the call still succeeds as long as the source DC exists, even
  // if it has no picture or the source size is not positive.
  if (!source || !source->target || !dest->target || sw <= 0 || sh <= 0) return source != nullptr;
  // Copied first, so a transfer within one picture reads what was there before.
  const Picture from = *source->target;
  Picture& to = *dest->target;
  // The destination rectangle in picture coordinates; writing is limited to the parts of it that
  // VisibleParts returns.
  RECT at{x + dest->origin.x, y + dest->origin.y, x + dest->origin.x + width, y + dest->origin.y + height};
  for (const RECT& part : VisibleParts(*dest, at)) {
    for (int ty = part.top; ty < part.bottom; ++ty) {
      // The source row comes from scaling the offset inside the destination: height 4 and sh 2 map
      // offsets 0, 1, 2, 3 to 0, 0, 1, 1. The product is computed in long long so that large sizes
      // cannot overflow int. Rows outside the source picture leave the destination unchanged.
      const int fy = sy + source->origin.y + static_cast<int>(static_cast<long long>(ty - at.top) * sh / height);
      if (fy < 0 || fy >= from.height) continue;
      uint32_t* row = to.Row(ty);
      const uint32_t* fromRow = const_cast<Picture&>(from).Row(fy);
      for (int tx = part.left; tx < part.right; ++tx) {
        // Columns use the same mapping. When sw equals width, as BitBlt passes it, fx is simply sx
        // plus the offset.
        const int fx = sx + source->origin.x + static_cast<int>(static_cast<long long>(tx - at.left) * sw / width);
        if (fx < 0 || fx >= from.width) continue;
        const uint32_t pixel = Convert(fromRow[fx], from, *source, to, *dest);
        row[tx] = Store(to, Combine(row[tx], pixel, rop));
      }
    }
  }
  return true;
}

uint8_t Channel(uint32_t v, int shift) { return static_cast<uint8_t>((v >> shift) & 0xFF); }

}  // namespace

// Returns 0 for an unknown DC or brush handle or for a null rect. rect is in DC coordinates.
int FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle) {
  auto found = qvwin::gdi::FindDC(dc);
  auto brush = qvwin::gdi::FindBrush(brushHandle);
  if (!found || !rect || !brush) return 0;
  FillWithBrush(*found, *rect, *brush);
  return 1;
}

// Draws four one-pixel strips along the inside edges of rect. The corners are painted twice, which
// changes nothing because each fill overwrites the pixel.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brushHandle) {
  auto found = qvwin::gdi::FindDC(dc);
  auto brush = qvwin::gdi::FindBrush(brushHandle);
  if (!found || !rect || !brush) return 0;
  const RECT& r = *rect;
  FillWithBrush(*found, {r.left, r.top, r.right, r.top + 1}, *brush);
  FillWithBrush(*found, {r.left, r.bottom - 1, r.right, r.bottom}, *brush);
  FillWithBrush(*found, {r.left, r.top, r.left + 1, r.bottom}, *brush);
  FillWithBrush(*found, {r.right - 1, r.top, r.right, r.bottom}, *brush);
  return 1;
}

// Fills with the DC's selected brush, then draws one-pixel strips of the pen colour over the
// edges. An unknown brush or pen handle just skips that step, and the call still succeeds.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found) return FALSE;
  if (auto brush = qvwin::gdi::FindBrush(found->brush)) FillWithBrush(*found, {left, top, right, bottom}, *brush);
  auto pen = qvwin::gdi::FindPen(found->pen);
  if (pen && !pen->hollow) {
    FillSolid(*found, {left, top, right, top + 1}, pen->colour);
    FillSolid(*found, {left, bottom - 1, right, bottom}, pen->colour);
    FillSolid(*found, {left, top, left + 1, bottom}, pen->colour);
    FillSolid(*found, {right - 1, top, right, bottom}, pen->colour);
  }
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found) return FALSE;
  // previous receives the old position only when it is not null.
  if (previous) *previous = found->penAt;
  found->penAt = {x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found) return FALSE;
  auto pen = qvwin::gdi::FindPen(found->pen);
  // The current position moves to (x, y) even when nothing is drawn, so the next LineTo starts
  // from here.
  const POINT from = found->penAt;
  found->penAt = {x, y};
  if (!pen || pen->hollow) return TRUE;
  // The end point is not drawn, as on Windows.
  if (from.y == y) {
    // Only horizontal and vertical lines are drawn; a diagonal move only updates the position.
    // Going right to left, both ends shift by one so the end point is left out and the start point
    // kept: x 10 to x 4 fills 5..10, and 4 to 10 fills 4..9.
    FillSolid(*found, {std::min<LONG>(from.x, x) + (x < from.x ? 1 : 0), y, std::max<LONG>(from.x, x) + (x < from.x ? 1 : 0), y + 1}, pen->colour);
  } else if (from.x == x) {
    FillSolid(*found, {x, std::min<LONG>(from.y, y) + (y < from.y ? 1 : 0), x + 1, std::max<LONG>(from.y, y) + (y < from.y ? 1 : 0)}, pen->colour);
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found || !rect || !found->target) return FALSE;
  // Every other pixel of the frame inverted.
  RECT at = *rect;
  OffsetRect(&at, found->origin.x, found->origin.y);
  // Only edge pixels whose x + y is even in picture coordinates are flipped, with alpha kept, so a
  // second call on the same rect restores the picture.
  for (const RECT& part : VisibleParts(*found, at)) {
    for (int y = part.top; y < part.bottom; ++y) {
      for (int x = part.left; x < part.right; ++x) {
        const bool edge = y == at.top || y == at.bottom - 1 || x == at.left || x == at.right - 1;
        if (edge && ((x + y) & 1) == 0) found->target->Row(y)[x] ^= 0x00FFFFFFu;
      }
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found) return CLR_INVALID;
  FillSolid(*found, {x, y, x + 1, y + 1}, colour);
  // Returns the colour that was asked for, not the one stored; on a one-bit picture the stored
  // pixel may be black or white instead.
  return colour;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto found = qvwin::gdi::FindDC(dc);
  if (!found || !found->target) return CLR_INVALID;
  x += found->origin.x;
  y += found->origin.y;
  // Coordinates outside the picture give CLR_INVALID instead of a pixel.
  if (x < 0 || y < 0 || x >= found->target->width || y >= found->target->height) return CLR_INVALID;
  return qvwin::gdi::ColourOf(found->target->Row(y)[x]);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  // No scaling: the destination size is passed as the source size too.
  return Transfer(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  return Transfer(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop) ? TRUE : FALSE;
}

BOOL AlphaBlend(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
  auto dest = qvwin::gdi::FindDC(destHandle);
  auto source = qvwin::gdi::FindDC(sourceHandle);
  // Unknown DCs, negative sizes or a BlendOp other than AC_SRC_OVER fail with
  // ERROR_INVALID_PARAMETER. A zero size or a DC without a picture succeeds without drawing.
  if (!dest || !source || width < 0 || height < 0 || sw < 0 || sh < 0 || blend.BlendOp != AC_SRC_OVER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!dest->target || !source->target || width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;
  Picture& from = *source->target;
  Picture& to = *dest->target;
  // The source must lie inside its bitmap, as on Windows.
  if (sx + source->origin.x < 0 || sy + source->origin.y < 0 || sx + source->origin.x + sw > from.width ||
      sy + source->origin.y + sh > from.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // When source and destination are the same picture, reads go to a copy so that freshly blended
  // pixels are not read back. Otherwise the source is read directly.
  const Picture copy = &from == &to ? from : Picture(0, 0, false, 0);
  Picture& read = &from == &to ? const_cast<Picture&>(copy) : from;
  const unsigned constant = blend.SourceConstantAlpha;
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  RECT at{x + dest->origin.x, y + dest->origin.y, x + dest->origin.x + width, y + dest->origin.y + height};
  for (const RECT& part : VisibleParts(*dest, at)) {
    for (int ty = part.top; ty < part.bottom; ++ty) {
      const int fy = sy + source->origin.y + static_cast<int>(static_cast<long long>(ty - at.top) * sh / height);
      const uint32_t* fromRow = read.Row(fy);
      uint32_t* row = to.Row(ty);
      for (int tx = part.left; tx < part.right; ++tx) {
        const int fx = sx + source->origin.x + static_cast<int>(static_cast<long long>(tx - at.left) * sw / width);
        const uint32_t s = fromRow[fx];
        const uint32_t d = row[tx];
        // Premultiplied source scaled by the constant alpha, over the destination.
        unsigned sa = perPixel ? Channel(s, 24) * constant / 255 : constant;
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          const unsigned sc = Channel(s, shift) * constant / 255;
          const unsigned dc = Channel(d, shift);
          // Per-pixel case: a pixel of alpha 128 under constant 255 gives sa 128, and channel 128
          // over destination 200 gives 128 + 200 * 127 / 255 = 227. Constant-only case: constant
          // 128 with source 255 over 0 gives 32640 / 255 = 128. The result is capped at 255 and is
          // always opaque.
          unsigned v = perPixel ? sc + dc * (255 - sa) / 255 : (Channel(s, shift) * constant + dc * (255 - constant)) / 255;
          out |= std::min(v, 255u) << shift;
        }
        row[tx] = Store(to, out);
      }
    }
  }
  return TRUE;
}

BOOL GdiAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  return AlphaBlend(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

// Reports success for any known DC and leaves its picture untouched.
BOOL DrawIcon(HDC dc, int, int, HICON) { return qvwin::gdi::FindDC(dc) ? TRUE : FALSE; }

