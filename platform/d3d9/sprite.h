// The sprite batch's internals the font shares: drawing quads through a sprite's transform
// into the device's batch. Internal to the platform layer.
#pragma once

#include <memory>

#include "platform/d3d9/device.h"

namespace qvwin::d3d9 {

// Null when `sprite` is null or not between Begin and End.
class SpriteBatch {
 public:
  virtual ~SpriteBatch() = default;
  virtual Device* OwnerDevice() = 0;
  virtual const D3DXMATRIX& Transform() const = 0;
};
SpriteBatch* OpenSpriteBatch(ID3DXSprite* sprite);

// Appends a textured quad (x0, y0)-(x1, y1) with texture coordinates (u0, v0)-(u1, v1),
// transformed by `transform` (null: none), to the device's batch.
void AppendQuad(Device* device, const D3DXMATRIX* transform, backend::RenderTexture* texture,
                std::shared_ptr<void> keep, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                float v1, D3DCOLOR color);

}  // namespace qvwin::d3d9
