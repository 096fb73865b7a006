/*
 * Centres a dialog in the engine's render rectangle, then moves it 110 pixels right and lifts it
 * by raise; with no engine the rectangle stays zero.
 */
#include "tourney/views/dialog_place.h"

#include <cmath>

#include "engine/render/dx_engine.h"

void PlaceDialog(NEngine::CDxElement& dialog, int raise) {
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  const float x = std::floor((static_cast<float>(render.right) - dialog._GetWidth()) / 2) + 110;
  const float y = std::floor((static_cast<float>(render.bottom) - dialog._GetHeight()) / 2) - static_cast<float>(raise);
  dialog._SetPos(SPoint(x, y));
}
