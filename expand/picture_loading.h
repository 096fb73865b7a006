// Pictures of the windows: loaded from the program folder when the engine runs, and the image
// sized to them. Without an engine (or a missing file) the image stays empty and 0 x 0.
#pragma once

#include "engine/core/image.h"

bool LoadPictureInto(NEngine::CDxImage& image, const char* name);
