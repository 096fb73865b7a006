#include "expand/picture_window.h"

#include "engine/render/render_system.h"

bool CPictureWindow::RenderAt(NEngine::CDxRenderManager* manager, SPoint at, const SRect& clip) {
  // Hidden, nothing is drawn and nothing need wait; after its first showing nothing is left.
  if (!m_bPicturesFinished && manager != nullptr && _GetVisiable()) {
    manager->GetLoader().FinishDeferredJobs();
    manager->GetLoader().FinishQueuedJobs();
    m_bPicturesFinished = true;
  }
  return NEngine::CDxContainer::RenderAt(manager, at, clip);
}
