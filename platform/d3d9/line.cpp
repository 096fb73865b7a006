// ID3DXLine: polylines as quads of the line's width, drawn at once. Coordinates are screen
// pixels with Direct3D's pixel centres on integers, so a line ends before its last point.
#include <cmath>
#include <new>

#include "platform/d3d9/com_object.h"
#include "platform/d3d9/device.h"

namespace qvwin::d3d9 {

namespace {

// Draws each Draw call's polyline as one quad per segment, all in a single batch. Begin and End
// only toggle open_, which OnLostDevice also clears.
class Line final : public DeviceChild<ID3DXLine>, public LossListener {
 public:
  explicit Line(Device* device) : DeviceChild(device) {
    device_->AddLossListener(this, false);
  }


  HRESULT Begin() override {
    if (open_) return D3DERR_INVALIDCALL;
    open_ = true;
    return D3D_OK;
  }
  HRESULT Draw(const D3DXVECTOR2* vertices, DWORD count, D3DCOLOR color) override {
    // Null input, fewer than two points or more than 1 << 20 points fail. A width of zero or less,
    // or a device that cannot draw, returns success with nothing drawn.
    if (!vertices || count < 2 || count > (1u << 20)) return D3DERR_INVALIDCALL;
    if (!device_->CanDraw() || width_ <= 0) return D3D_OK;
    Batch batch(device_);
    batch.Use(nullptr, nullptr);
    // Each segment's ends move by half a pixel to reach pixel centres, and the quad extends `half`
    // to each side along the unit normal (-dy, dx). For (0,0)-(10,0) at width 2 the ends are
    // (0.5,0.5)-(10.5,0.5), the offset is (0,1) and the corners are (0.5,1.5), (10.5,1.5),
    // (10.5,-0.5), (0.5,-0.5).
    float half = width_ / 2;
    for (DWORD i = 0; i + 1 < count; ++i) {
      float ax = vertices[i].x + 0.5f, ay = vertices[i].y + 0.5f;
      float bx = vertices[i + 1].x + 0.5f, by = vertices[i + 1].y + 0.5f;
      float dx = bx - ax, dy = by - ay;
      float length = std::sqrt(dx * dx + dy * dy);
      // Repeated points give a segment of zero length with no direction; it is skipped rather than
      // divided by zero.
      if (length <= 0) continue;
      float nx = -dy / length * half, ny = dx / length * half;
      backend::RenderVertex corners[4] = {};
      corners[0].x = ax + nx, corners[0].y = ay + ny;
      corners[1].x = bx + nx, corners[1].y = by + ny;
      corners[2].x = bx - nx, corners[2].y = by - ny;
      corners[3].x = ax - nx, corners[3].y = ay - ny;
      for (auto& corner : corners) SetVertexColor(&corner, color);
      batch.Quad(corners);
    }
    batch.Submit();
    return D3D_OK;
  }
  HRESULT End() override {
    if (!open_) return D3DERR_INVALIDCALL;
    open_ = false;
    return D3D_OK;
  }
  HRESULT SetWidth(float width) override {
    width_ = width;
    return D3D_OK;
  }
  float GetWidth() override { return width_; }
  HRESULT SetAntialias(BOOL antialias) override {
    antialias_ = antialias;
    return D3D_OK;
  }
  BOOL GetAntialias() override { return antialias_; }
  HRESULT OnLostDevice() override {
    open_ = false;
    device_->SetListenerLost(this, true);
    return D3D_OK;
  }
  HRESULT OnResetDevice() override {
    device_->SetListenerLost(this, false);
    return D3D_OK;
  }

 private:
  ~Line() override {
    device_->RemoveLossListener(this);
  }

  float width_ = 1.0f;
  BOOL antialias_ = FALSE;
  bool open_ = false;
};

}  // namespace

}  // namespace qvwin::d3d9

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line) {
  // The device pointer is taken as this layer's Device, and a failed allocation gives
  // E_OUTOFMEMORY instead of throwing.
  if (!device || !line) return D3DERR_INVALIDCALL;
  *line = new (std::nothrow) qvwin::d3d9::Line(static_cast<qvwin::d3d9::Device*>(device));
  return *line ? D3D_OK : E_OUTOFMEMORY;
}
