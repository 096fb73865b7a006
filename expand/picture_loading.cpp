#include "expand/picture_loading.h"

#include "engine/core/dx_engine.h"
#include "engine/core/render_system.h"

namespace {

// How many CQueuedPictureLoads live on this thread: loads queue while any does.
thread_local int t_queuedScopes = 0;

}  // namespace

CQueuedPictureLoads::CQueuedPictureLoads() { ++t_queuedScopes; }

CQueuedPictureLoads::~CQueuedPictureLoads() { --t_queuedScopes; }

void PreloadPicture(const char* name) {
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  if (engine == nullptr) return;
  if (t_queuedScopes > 0 && engine->GetRenderSystem() != nullptr) {
    engine->GetRenderSystem()->DeferPicture(name);
  } else {
    engine->LoadResource(name, NEngine::RES_PNG_FILE, false);
  }
}

bool LoadPictureInto(NEngine::CDxImage& image, const char* name) {
  PreloadPicture(name);
  bool loaded = image.LoadResource(name);
  image._SetSize(image.GetResourceSize());
  return loaded;
}
