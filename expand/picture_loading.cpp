#include "expand/picture_loading.h"

#include "engine/core/dx_engine.h"

void PreloadPicture(const char* name) {
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) {
    engine->LoadResource(name, NEngine::RES_PNG_FILE, false);
  }
}

bool LoadPictureInto(NEngine::CDxImage& image, const char* name) {
  PreloadPicture(name);
  bool loaded = image.LoadResource(name);
  image._SetSize(image.GetResourceSize());
  return loaded;
}
