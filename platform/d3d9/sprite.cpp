// ID3DXSprite: quads in call order into the device's batch, which reaches the renderer at
// Flush and End (or when the texture changes), with the device's scissor state of that moment.
#include <new>

#include "platform/d3d9/com_object.h"
#include "platform/d3d9/sprite.h"

namespace qvwin::d3d9 {

// The corners go (x0,y0), (x1,y0), (x1,y1), (x0,y1), with texture coordinates in the same order.
// Only the matrix's 2D part is used (_11, _21, _41 for x; _12, _22, _42 for y), so z and w are
// ignored.
void AppendQuad(Device* device, const D3DXMATRIX* transform, backend::RenderTexture* texture,
                std::shared_ptr<void> keep, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                float v1, D3DCOLOR color) {
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  backend::RenderVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    float x = xs[i], y = ys[i];
    if (transform) {
      const D3DXMATRIX& m = *transform;
      float tx = x * m._11 + y * m._21 + m._41;
      float ty = x * m._12 + y * m._22 + m._42;
      x = tx, y = ty;
    }
    corners[i].x = x;
    corners[i].y = y;
    corners[i].u = us[i];
    corners[i].v = vs[i];
    SetVertexColor(&corners[i], color);
  }
  Batch& batch = device->SharedBatch();
  // `keep` is handed to the batch along with the texture; Sprite::Draw passes the texture's data
  // through it.
  batch.Use(texture, std::move(keep));
  batch.Quad(corners);
}

namespace {

class Sprite final : public DeviceChild<ID3DXSprite>, public SpriteBatch, public LossListener {
 public:
  explicit Sprite(Device* device) : DeviceChild(device) {
    D3DXMatrixIdentity(&transform_);
    device_->AddLossListener(this, false);
  }


  HRESULT GetTransform(D3DXMATRIX* transform) override {
    if (!transform) return D3DERR_INVALIDCALL;
    *transform = transform_;
    return D3D_OK;
  }
  HRESULT SetTransform(const D3DXMATRIX* transform) override {
    if (!transform) return D3DERR_INVALIDCALL;
    transform_ = *transform;
    return D3D_OK;
  }

  HRESULT Begin(DWORD) override {
    // Begin fails when the sprite is already open or when it is called off the render thread. Draw
    // requires open_, so it queues quads only after such a Begin.
    if (open_ || !device_->Core()->OnRenderThread()) return D3DERR_INVALIDCALL;
    open_ = true;
    return D3D_OK;
  }

  HRESULT Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR3* center,
               const D3DXVECTOR3* position, D3DCOLOR color) override {
    if (!open_ || !texture) return D3DERR_INVALIDCALL;
    std::shared_ptr<TextureData> data = DataOf(texture);
    // The source defaults to the whole texture. A device that cannot draw, or a texture that
    // Prepare gives no renderer handle, ends the call with success and nothing queued.
    RECT source{0, 0, data->width, data->height};
    if (sourceRect) source = *sourceRect;
    if (!device_->CanDraw()) return D3D_OK;
    backend::RenderTexture* handle = data->Prepare();
    if (!handle) return D3D_OK;
    // The quad's top left is position minus center (x and y only) and its size is the source
    // rectangle's. Example: position (100,50), center (8,8) and source (16,0)-(32,16) on a 64 x 32
    // texture give (92,42)-(108,58), with u from 0.25 to 0.5 and v from 0 to 0.5.
    float x0 = (position ? position->x : 0) - (center ? center->x : 0);
    float y0 = (position ? position->y : 0) - (center ? center->y : 0);
    float x1 = x0 + static_cast<float>(source.right - source.left);
    float y1 = y0 + static_cast<float>(source.bottom - source.top);
    float w = static_cast<float>(data->width), h = static_cast<float>(data->height);
    AppendQuad(device_, &transform_, handle, std::move(data), x0, y0, x1, y1, source.left / w, source.top / h,
               source.right / w, source.bottom / h, color);
    return D3D_OK;
  }

  // Submits the shared batch but leaves the sprite open for more Draw calls.
  HRESULT Flush() override {
    if (!open_) return D3DERR_INVALIDCALL;
    device_->SharedBatch().Submit();
    return D3D_OK;
  }

  HRESULT End() override {
    if (!open_) return D3DERR_INVALIDCALL;
    device_->SharedBatch().Submit();
    open_ = false;
    return D3D_OK;
  }

  HRESULT OnLostDevice() override {
    // Pending quads in the shared batch are dropped, not submitted, only when this sprite was
    // open. In either case the sprite closes and marks itself lost.
    if (open_) device_->SharedBatch().Discard();
    open_ = false;
    device_->SetListenerLost(this, true);
    return D3D_OK;
  }
  HRESULT OnResetDevice() override {
    device_->SetListenerLost(this, false);
    return D3D_OK;
  }

  Device* OwnerDevice() override { return device_; }
  const D3DXMATRIX& Transform() const override { return transform_; }
  bool IsOpen() const { return open_; }

 private:
  ~Sprite() override {
    device_->RemoveLossListener(this);
  }

  D3DXMATRIX transform_;
  bool open_ = false;
};

}  // namespace

// Returns the sprite as the font's SpriteBatch only between Begin and End. The static_cast takes
// every ID3DXSprite to be a Sprite.
SpriteBatch* OpenSpriteBatch(ID3DXSprite* sprite) {
  if (!sprite) return nullptr;
  auto* ours = static_cast<Sprite*>(sprite);
  return ours->IsOpen() ? ours : nullptr;
}

}  // namespace qvwin::d3d9

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
  // A failed allocation gives E_OUTOFMEMORY. A new sprite starts closed, with an identity
  // transform.
  if (!device || !sprite) return D3DERR_INVALIDCALL;
  *sprite = new (std::nothrow) qvwin::d3d9::Sprite(static_cast<qvwin::d3d9::Device*>(device));
  return *sprite ? D3D_OK : E_OUTOFMEMORY;
}
