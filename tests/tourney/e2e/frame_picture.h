// Saves what the match hall's frame shows: one frame drawn on the software renderer, cut to the
// window's render rectangle (the screen shot holds the whole back buffer).
#pragma once

#include <string>

#include "engine/render/render_system.h"
#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "tourney/app/circus_frame.h"

namespace qvtest {

inline bool SaveFramePicture(CCircusFrame& frame, const std::string& path) {
  NEngine::CDxRenderSystem* system = NEngine::CDxRenderSystem::SingletonPtr();
  if (!system || !system->m_pD3DDevice) return false;
  system->RenderFrame(nullptr);
  if (!qvwin::SaveScreenshotPNG(system->m_pD3DDevice, path.c_str())) return false;
  RECT render = {0, 0, 0, 0};
  frame.GetRenderRect(&render);
  qvwin::backend::Image image;
  if (!qvwin::backend::DecodeImageFile(path, &image, nullptr)) return false;
  if (render.bottom <= 0 || render.bottom >= image.height) return true;
  image.height = render.bottom;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  return qvwin::backend::SavePng(image, path);
}

}  // namespace qvtest
