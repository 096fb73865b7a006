// GDI text measurement on the device context of a Direct3D font (ID3DXFont::GetDC).
//
// Implemented: GetTextExtentPoint32A (ANSI code page text), GetTextExtentPoint32W and
// GetTextExtentPointW (UTF-16). The width is the sum of the same glyph advances that DrawText lays
// out with (no kerning), so a measured prefix ends exactly where the drawn text does; the height is
// always the font's cell height, whatever the text.
// Not implemented: device contexts of windows or bitmaps (every other HDC fails), tab expansion,
// GetTextExtentExPointW.
#pragma once

#include "platform/win32/types.h"

// `count` code units of text (bytes for the A form); FALSE for an unknown device context, a null
// size, a negative count or a null text with a nonzero count.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointW(HDC dc, LPCWSTR text, int count, LPSIZE size);
