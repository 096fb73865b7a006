/*
 * Sends picture loads through the engine's render system: while a CQueuedPictureLoads lives,
 * PreloadPicture hands names to DeferPicture, and otherwise it loads the PNG resource at once.
 */
#include "expand/picture_loading.h"

#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"

namespace {

NEngine::CDxRenderSystem* RenderSystem() {
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  return engine != nullptr ? engine->GetRenderSystem() : nullptr;
}

}  // namespace

// The render system is kept so the destructor closes the deferral on the object that opened it;
// without an engine, neither call happens.
CQueuedPictureLoads::CQueuedPictureLoads() : m_pRenderSystem(RenderSystem()) {
  if (m_pRenderSystem != nullptr) m_pRenderSystem->OpenPictureDeferral();
}

CQueuedPictureLoads::~CQueuedPictureLoads() {
  if (m_pRenderSystem != nullptr) m_pRenderSystem->ClosePictureDeferral();
}

void PreloadPicture(const char* name) {
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  if (engine == nullptr) return;
  if (engine->GetRenderSystem() != nullptr && engine->GetRenderSystem()->DefersPictures()) {
    engine->GetRenderSystem()->DeferPicture(name);
  } else {
    engine->LoadResource(name, NEngine::RES_PNG_FILE, false);
  }
}

bool LoadPictureInto(NEngine::CDxImage& image, const char* name) {
  PreloadPicture(name);
  bool loaded = image.LoadResource(name);
  // Sizes the image to its resource even when the load failed, then reports the load's result.
  image._SetSize(image.GetResourceSize());
  return loaded;
}
