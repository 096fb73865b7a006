// The drawing objects that elements take from the render manager: the sprite batch, the line
// drawer and the device. Internal to the element tree.
//
// Reading them checks no dynamic type: these are plain pointer fields of the device holder, read
// on every draw of every element, and the read must not tie the element tree's code to the run
// time type information of the render system's classes.
#pragma once

#include "engine/render/render_system.h"

namespace NEngine::detail {

__attribute__((no_sanitize("vptr"))) inline ID3DXSprite* SpriteOf(CDxRenderManager* manager) {
  return manager ? manager->m_pSprite : nullptr;
}

__attribute__((no_sanitize("vptr"))) inline IDirect3DDevice9* DeviceOf(CDxRenderManager* manager) {
  return manager ? manager->m_pD3DDevice : nullptr;
}

// The process's render system, as a manager (null when there is none).
__attribute__((no_sanitize("vptr"))) inline CDxRenderManager* RenderSystemManager() {
  CDxRenderSystem* system = CSingleton<CDxRenderSystem>::SingletonPtr();
  return system;
}

__attribute__((no_sanitize("vptr"))) inline ID3DXLine* LineOf(CDxRenderManager* manager) {
  return manager ? manager->m_pLine : nullptr;
}

}  // namespace NEngine::detail
