// Pictures of the windows: loaded from the program folder when the engine runs, and the image
// sized to them. Without an engine (or a missing file) the image stays empty and 0 x 0.
#pragma once

#include "engine/visuals/image.h"

namespace NEngine {
class CDxRenderSystem;
}

// Registers a picture of the program folder with the engine's loader, for widgets that find
// their pictures by name; nothing without an engine.
void PreloadPicture(const char* name);
bool LoadPictureInto(NEngine::CDxImage& image, const char* name);

// While one lives (it opens a deferral on the engine's render system), the two above register each picture at once (its size
// comes from the file's header) and leave its decoding for later. For windows built hidden at
// start, which may not be shown for a long time: a CPictureWindow decodes those pictures before
// it first draws.
class CQueuedPictureLoads {
 public:
  CQueuedPictureLoads();
  ~CQueuedPictureLoads();
  CQueuedPictureLoads(const CQueuedPictureLoads&) = delete;
  CQueuedPictureLoads& operator=(const CQueuedPictureLoads&) = delete;

 private:
  NEngine::CDxRenderSystem* m_pRenderSystem;
};
