// The device behind IDirect3DDevice9 and what the D3DX objects share with it: the backend
// renderer, the geometry batch every sprite, line and font draws through, and managed texture
// data. Internal to the platform layer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/d3d9/frame_recorder.h"

namespace qvwin::d3d9 {

class Device;

// What outlives the COM device for the textures that still point at it. The renderer belongs
// to the thread that created the device.
class DeviceCore {
 public:
  // The frame recorder in front of the backend renderer; `frames` is the same object.
  std::unique_ptr<backend::Renderer> renderer;
  FrameRecorder* frames = nullptr;
  std::thread::id renderThread;
  Device* device = nullptr;  // cleared when the device goes

  bool OnRenderThread() const { return std::this_thread::get_id() == renderThread; }
  // The renderer's generation, or 0 once the renderer is gone.
  uint64_t Generation() const { return renderer ? renderer->Generation() : 0; }
  // A backend texture whose owner went away; destroyed now on the render thread, otherwise at
  // the next frame call.
  void Retire(backend::RenderTexture* texture, uint64_t generation);
  void DestroyRetired();

 private:
  std::mutex mutex_;
  std::vector<std::pair<backend::RenderTexture*, uint64_t>> retired_;
};

// Pixels of a managed texture. Written by the thread that creates or locks it; uploaded to the
// renderer on the render thread when first drawn and after each unlock.
class TextureData {
 public:
  TextureData(std::shared_ptr<DeviceCore> core, int width, int height, D3DFORMAT format);
  // Takes over texels already in place (width × height of them), so a decoded picture is not
  // copied once more.
  TextureData(std::shared_ptr<DeviceCore> core, int width, int height, D3DFORMAT format,
              std::vector<uint32_t>&& texels);
  ~TextureData();

  const int width;
  const int height;
  const D3DFORMAT format;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, `width` apart

  // LockRect/UnlockRect: while locked, only the locking thread touches `pixels`.
  bool Lock();
  void Unlock();
  // Render thread: the backend texture with the current pixels (the previous upload while a
  // lock is open), or null when there is none.
  backend::RenderTexture* Prepare();

 private:
  std::shared_ptr<DeviceCore> core_;
  std::mutex mutex_;
  bool locked_ = false;
  uint64_t version_ = 1;
  // Render thread only.
  backend::RenderTexture* handle_ = nullptr;
  uint64_t handleGeneration_ = 0;
  uint64_t uploadedVersion_ = 0;
};

class Texture;
// The TextureData behind one of our textures; null for anything else.
std::shared_ptr<TextureData> DataOf(IDirect3DBaseTexture9* texture);
HRESULT MakeTexture(Device* device, int width, int height, D3DFORMAT format, IDirect3DTexture9** out,
                    std::shared_ptr<TextureData>* data);

// Quads and triangles collected in call order; consecutive ones of the same texture go to the
// renderer as one call. Coordinates are the renderer's (pixel edges at integers).
class Batch {
 public:
  explicit Batch(Device* device) : device_(device) {}
  // Starts a run for `texture` (null: untextured), submitting the previous run when it differs.
  // `keep` holds the texture's owner alive until the run is submitted.
  void Use(backend::RenderTexture* texture, std::shared_ptr<void> keep);
  // A quad: corners in order top-left, top-right, bottom-right, bottom-left.
  void Quad(const backend::RenderVertex (&corners)[4]);
  void Triangle(const backend::RenderVertex& a, const backend::RenderVertex& b, const backend::RenderVertex& c);
  void Submit();
  void Discard();
  bool Empty() const { return indices_.empty(); }

 private:
  Device* device_;
  backend::RenderTexture* texture_ = nullptr;
  std::shared_ptr<void> keep_;
  std::vector<backend::RenderVertex> vertices_;
  std::vector<int> indices_;
};

// The D3DX objects that hold renderer resources and must be told of a loss before Reset.
class LossListener {
 public:
  virtual ~LossListener() = default;
};

class Device final : public IDirect3DDevice9 {
 public:
  Device(HWND window, const D3DPRESENT_PARAMETERS& parameters);
  bool Start();

  // IUnknown
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // IDirect3DDevice9
  HRESULT TestCooperativeLevel() override;
  HRESULT GetDirect3D(IDirect3D9** direct3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const RGNDATA* dirtyRegion) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT GetScissorRect(RECT* rect) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;

  // For the D3DX objects and the platform's own callers.
  const std::shared_ptr<DeviceCore>& Core() const { return core_; }
  Batch& SharedBatch() { return batch_; }
  // True while frames may draw: the render thread, a renderer, not lost.
  bool CanDraw();
  bool IsLost();
  void MarkLost() { forcedLost_ = true; }
  HWND Window() const { return window_; }
  // Applies the scissor state to the renderer; called before anything reaches it.
  void ApplyClip();
  // D3DX objects holding renderer resources register here; Reset needs each of them lost.
  void AddLossListener(LossListener* listener, bool lost);
  void RemoveLossListener(LossListener* listener);
  void SetListenerLost(LossListener* listener, bool lost);
  bool SaveScreenshot(const std::string& hostPath);

 private:
  ~Device();
  // Keeps the frame just saved to lastFrame in the QV_FRAME_HISTORY folder, if named.
  void KeepInHistory(const char* lastFrame);
  void ResetStates();

  std::atomic<ULONG> refs_{1};
  HWND window_;
  D3DPRESENT_PARAMETERS parameters_;
  std::shared_ptr<DeviceCore> core_;
  Batch batch_;
  std::atomic<bool> forcedLost_{false};
  int presentCount_ = 0;
  int loseAtPresent_ = 0;  // QV_FORCE_DEVICE_LOST: 0 none
  bool inScene_ = false;

  bool scissorTest_ = false;
  RECT scissor_{};
  bool alphaBlend_ = false;
  DWORD srcBlend_ = D3DBLEND_ONE;
  DWORD destBlend_ = D3DBLEND_ZERO;
  DWORD renderStates_[256] = {};
  DWORD stageStates_[8][8] = {};
  DWORD fvf_ = 0;
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  IDirect3DBaseTexture9* stageTexture_ = nullptr;

  std::mutex listenersMutex_;
  std::vector<std::pair<LossListener*, bool>> listeners_;
};

// Devices alive in the process, for the loss test switch and window screenshots.
void LoseAllDevices();
Device* DeviceForWindow(HWND window);

// Converts a D3D colour to the renderer's vertex colour bytes.
inline void SetVertexColor(backend::RenderVertex* v, D3DCOLOR c) {
  v->r = static_cast<uint8_t>(c >> 16);
  v->g = static_cast<uint8_t>(c >> 8);
  v->b = static_cast<uint8_t>(c);
  v->a = static_cast<uint8_t>(c >> 24);
}

}  // namespace qvwin::d3d9
