// A window of Expand whose pictures may not be decoded yet when it is first shown (they were
// left for later while it was built hidden, see CQueuedPictureLoads): before it draws, it has
// every such load finished, so it never shows a picture missing.
#pragma once

#include "engine/elements/container.h"

class CPictureWindow : public NEngine::CDxContainer {
 public:
  bool RenderAt(NEngine::CDxRenderManager* manager, SPoint at, const SRect& clip) override;

 private:
  // Set once the first visible draw has had every load finished: later pictures of the window
  // are decoded when they are loaded, so later frames need not wait on the loader.
  bool m_bPicturesFinished = false;
};
