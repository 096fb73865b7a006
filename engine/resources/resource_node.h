// One drawable region of one texture, the leaf of the image resource map. Nodes live in separate
// heap blocks of the map and never move until the render manager releases everything, so elements
// may keep a pointer to one.
#pragma once

#include "engine/base/base_string.h"
#include "platform/d3d9/d3d9.h"

namespace NEngine {

struct SVeinNodeV2 {
  // Where the node was registered.
  BaseString m_strPack;
  BaseString m_strFolder;
  BaseString m_strItem;
  // The region inside the texture, in texels.
  float m_fLeft = 0.0f;
  float m_fTop = 0.0f;
  float m_fWidth = 0.0f;
  float m_fHeight = 0.0f;
  // Where the region is drawn relative to the picture's own origin (nonzero for a cut region).
  float m_fOffsetX = 0.0f;
  float m_fOffsetY = 0.0f;
  // The size of the whole picture the region belongs to: an image element's resource size.
  float m_fFullWidth = 0.0f;
  float m_fFullHeight = 0.0f;
  // Null until the texture exists. All nodes of a folder share it; the folder's "default" node
  // owns the reference.
  IDirect3DTexture9* m_pTexture = nullptr;
};

}  // namespace NEngine
