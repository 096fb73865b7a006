// The measuring side of GDI device contexts, for the text-extent functions. Internal to the
// platform layer; DrawText and TextOut are declared in wingdi.h.
#pragma once

#include "platform/d3d9/font.h"
#include "platform/gdi/wingdi.h"

namespace qvwin::gdi {

// The font of a window or memory DC as metrics (good until the next call on this thread); null
// for any other value.
qvwin::d3d9::FontMetrics* MetricsOfDC(HDC dc);

}  // namespace qvwin::gdi
