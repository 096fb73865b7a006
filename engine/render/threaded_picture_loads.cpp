/*
 * Opens the render manager's decode queue for as long as the object lives and closes it when the
 * object is destroyed; a null manager does neither.
 */
#include "engine/render/threaded_picture_loads.h"

#include "engine/render/render_system.h"

namespace NEngine {

CThreadedPictureLoads::CThreadedPictureLoads(CDxRenderManager* manager) : m_pManager(manager) {
  if (m_pManager != nullptr) m_pManager->OpenDecodeQueue();
}

CThreadedPictureLoads::~CThreadedPictureLoads() {
  if (m_pManager != nullptr) m_pManager->CloseDecodeQueue();
}

}  // namespace NEngine
