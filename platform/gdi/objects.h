// GDI objects: the stock objects and DeleteObject.
//
// Implemented: GetStockObject (the brushes WHITE_BRUSH..NULL_BRUSH, the pens and the stock
// fonts, as handles that name nothing drawable yet), DeleteObject (regions are freed; stock
// objects are left alone and the call succeeds, as on Windows; anything else fails).
// DeleteObject also frees the bitmaps, brushes, pens and fonts of wingdi.h.
#pragma once

#include "platform/win32/kernel/types.h"

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);

namespace qvwin::detail {

// Whether a handle is one of GetStockObject's.
bool IsStockObject(HGDIOBJ object);

}  // namespace qvwin::detail
