/*
 * Helpers the lobby views share for placing elements, loading pictures by name into the engine,
 * and styling text.
 */
#include "parlor/views/view_support.h"

#include <cstdio>

#include "engine/render/dx_engine.h"

namespace lobby_view {

void CenterInRender(NEngine::CDxElement& element, float xShift) {
  RECT render = {0, 0, 0, 0};
  // Without an engine the rectangle stays 0 × 0, so the element lands at negative coordinates.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  // With render right 800, width 300 and xShift 10.7: (800 − 300) / 2 = 250, plus 10 (xShift is
  // truncated on its own) gives 260.
  const int x = static_cast<int>((static_cast<float>(render.right) - element._GetWidth()) / 2) + static_cast<int>(xShift);
  const int y = static_cast<int>((static_cast<float>(render.bottom) - element._GetHeight()) / 2);
  element._SetPos(SPoint(static_cast<float>(x), static_cast<float>(y)));
}

void PreloadPicture(const char* name) {
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->LoadResource(name, NEngine::RES_PNG_FILE, false);
}

void PreloadFrames(const char* folder) {
  constexpr int kMostFramePictures = 32;
  for (int n = 1; n <= kMostFramePictures; ++n) {
    char name[300];
    // snprintf cuts off names longer than the buffer instead of overrunning it.
    std::snprintf(name, sizeof name, "%s\\%d.png", folder, n);
    NEngine::CDxImage probe;
    // Frames must be numbered without gaps: the first missing file stops the loop, so 1, 2, 4
    // loads only 1 and 2.
    if (!LoadPictureInto(probe, name)) break;
  }
}

void InitButton(NEngine::CButton& button, const char* picture, DWORD cells, bool stacked) {
  PreloadPicture(picture);
  button.Init(picture, cells, stacked ? NEngine::BTN_RES_VERTICAL : NEngine::BTN_RES_HORIZONTAL);
}

void UseSongFont(NEngine::CDxText& text, int height, DWORD colour) {
  text.SetFont(height, BaseString("宋体"));
  text.SetColor(colour);
}

void AddSongText(NEngine::CDxContainer& parent, NEngine::CDxText& text, const SPoint& at, DWORD colour) {
  UseSongFont(text, 12, colour);
  text._SetPos(at);
  parent.AddChild(&text);
}

}  // namespace lobby_view
