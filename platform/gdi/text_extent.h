// GDI text measurement on the device context of a Direct3D font (ID3DXFont::GetDC).
//
// Implemented: GetTextExtentPoint32A (ANSI code page text), GetTextExtentPoint32W,
// GetTextExtentPointW and GetTextExtentExPointW (UTF-16). The width is the sum of the same glyph advances that DrawText lays
// out with (no kerning), so a measured prefix ends exactly where the drawn text does; the height is
// always the font's cell height, whatever the text.
// Also on the window and memory DCs of GDI (wingdi.h), with their selected font.
// Not implemented: tab expansion.
#pragma once

#include "platform/win32/kernel/types.h"

// `count` code units of text (bytes for the A form); FALSE for an unknown device context, a null
// size, a negative count or a null text with a nonzero count.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointW(HDC dc, LPCWSTR text, int count, LPSIZE size);

// The partial extents of `count` UTF-16 units: dx[k] is the width of units 0..k, one entry per
// unit. Both units of a surrogate pair report the width up to the end of their character, so no
// prefix ends inside one. With `fit`, it receives how many units fit in maxExtent pixels (a
// surrogate pair fits whole or not at all); dx (optional) is filled for every unit either way.
// FALSE as for GetTextExtentPoint32W.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, LPSIZE size);
