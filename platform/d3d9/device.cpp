// IDirect3DDevice9 over the backend renderer.
#include "platform/d3d9/device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <unistd.h>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/user/display/window_display.h"

namespace qvwin::d3d9 {

namespace {

// Registry of every started device, guarded by its own mutex. Start inserts a device only once it
// has a renderer, the destructor erases it, and LoseAllDevices and DeviceForWindow walk it.
struct LiveDevices {
  std::mutex mutex;
  std::set<Device*> devices;
};

LiveDevices& Live() {
  // The registry is never deleted, so no static destructor can tear down the set or its mutex
  // while a device is still being destroyed.
  static LiveDevices* live = new LiveDevices;  // used until the process ends
  return *live;
}

// Gives the number of the Present call that forces a loss. Unset or empty gives 0, meaning never.
// A positive number gives itself. Anything else, such as "abc" or "-3", gives 1, so the first
// Present loses the device.
int LoseAtPresentFromEnvironment() {
  const char* value = std::getenv("QV_FORCE_DEVICE_LOST");
  if (!value || !*value) return 0;
  int n = std::atoi(value);
  return n > 0 ? n : 1;
}

// Converts an edge-based RECT to an origin plus a size. For example, {10, 20, 30, 60} becomes x
// 10, y 20, width 20, height 40. An inverted RECT gives a negative size.
backend::RenderRect ToRenderRect(const RECT& r) {
  return backend::RenderRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

// On the render thread the texture is destroyed at once, but only if its generation matches the
// renderer's current one; a texture from an older generation is dropped without a destroy call.
// From any other thread it is queued under the mutex for DestroyRetired.
void DeviceCore::Retire(backend::RenderTexture* texture, uint64_t generation) {
  if (!texture) return;
  if (OnRenderThread()) {
    if (renderer && generation == renderer->Generation()) renderer->DestroyTexture(texture);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  retired_.emplace_back(texture, generation);
}

// The queue is swapped out under the lock and destroyed outside it, so Retire callers never wait
// on the renderer. Entries of another generation are dropped, and so is every entry once the
// renderer is gone.
void DeviceCore::DestroyRetired() {
  std::vector<std::pair<backend::RenderTexture*, uint64_t>> retired;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    retired.swap(retired_);
  }
  for (auto& [texture, generation] : retired)
    if (renderer && generation == renderer->Generation()) renderer->DestroyTexture(texture);
}

// A change of texture flushes the pending run first, so each DrawTriangles call uses one texture.
// An empty run is only retargeted. `keep` is replaced in every case, which releases the previous
// owner.
void Batch::Use(backend::RenderTexture* texture, std::shared_ptr<void> keep) {
  if (texture != texture_ && !indices_.empty()) Submit();
  texture_ = texture;
  keep_ = std::move(keep);
}

// Indices count from the start of the whole batch; `base` offsets the triangles 0-1-2 and 0-2-3.
// For example, the second quad of a run has base 4 and indices 4,5,6,4,6,7.
void Batch::Quad(const backend::RenderVertex (&corners)[4]) {
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) indices_.push_back(base + i);
}

// Vertices are not shared: each triangle appends three vertices and three consecutive indices.
void Batch::Triangle(const backend::RenderVertex& a, const backend::RenderVertex& b, const backend::RenderVertex& c) {
  int base = static_cast<int>(vertices_.size());
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  for (int i = 0; i < 3; ++i) indices_.push_back(base + i);
}

// When the device cannot draw, the collected geometry is thrown away rather than kept for later.
// The clip is applied just before the draw, so the scissor state at flush time wins. `texture_` is
// kept, so later quads continue the same run without another Use.
void Batch::Submit() {
  if (!indices_.empty() && device_->CanDraw()) {
    device_->ApplyClip();
    device_->Core()->renderer->DrawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                                             indices_.data(), static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
  keep_.reset();
}

// Drops everything without drawing and also forgets the texture. It is used on loss, on Reset and
// on destruction.
void Batch::Discard() {
  vertices_.clear();
  indices_.clear();
  keep_.reset();
  texture_ = nullptr;
}

// The core is shared so that textures can still reach it after the device goes. The constructing
// thread becomes the render thread, the only one that may draw, present or reset.
Device::Device(HWND window, const D3DPRESENT_PARAMETERS& parameters)
    : window_(window), parameters_(parameters), core_(std::make_shared<DeviceCore>()), batch_(this) {
  core_->device = this;
  core_->renderThread = std::this_thread::get_id();
  loseAtPresent_ = LoseAtPresentFromEnvironment();
}

// Acquires the backend window first, then the renderer. If the renderer fails, the window is
// released again. ResetStates runs once the renderer exists, so the default scissor covers the
// back buffer.
bool Device::Start() {
  int width = static_cast<int>(parameters_.BackBufferWidth);
  int height = static_cast<int>(parameters_.BackBufferHeight);
  void* backendWindow = backend::AcquireRenderWindow(window_, width, height);
  if (!backendWindow) return false;
  std::unique_ptr<backend::Renderer> renderer = backend::Renderer::Create(backendWindow, width, height);
  if (!renderer) {
    backend::ReleaseRenderWindow(window_);
    return false;
  }
  // `frames` is read before the move because the unique_ptr is empty afterwards. The core then
  // owns the recorder through `renderer` and also points at it through `frames`.
  auto frames = std::make_unique<FrameRecorder>(std::move(renderer));
  core_->frames = frames.get();
  core_->renderer = std::move(frames);
  ResetStates();
  std::lock_guard<std::mutex> lock(Live().mutex);
  Live().devices.insert(this);
  return true;
}

// Unregistering first keeps LoseAllDevices and DeviceForWindow from reaching a half-destroyed
// device. Clearing `device` tells surviving textures it is gone. The retired queue is drained
// while the renderer still exists. `frames` is nulled before the renderer is freed, and the window
// is released only if Start made a renderer.
Device::~Device() {
  {
    std::lock_guard<std::mutex> lock(Live().mutex);
    Live().devices.erase(this);
  }
  batch_.Discard();
  if (declaration_) declaration_->Release();
  if (stageTexture_) stageTexture_->Release();
  core_->device = nullptr;
  core_->DestroyRetired();
  bool hadRenderer = core_->renderer != nullptr;
  core_->frames = nullptr;
  core_->renderer.reset();
  if (hadRenderer) backend::ReleaseRenderWindow(window_);
}

// Answers every IID with the device interface and adds a reference.
HRESULT Device::QueryInterface(REFIID, void** object) {
  if (!object) return E_POINTER;
  AddRef();
  *object = static_cast<IDirect3DDevice9*>(this);
  return S_OK;
}

ULONG Device::AddRef() { return ++refs_; }

// The destructor is private, so reaching zero here is the only way a device is deleted.
ULONG Device::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Loss is sticky. Once the renderer reports it, or MarkLost or the test switch sets it, it stays
// until Reset clears `forcedLost_`.
bool Device::IsLost() {
  if (forcedLost_) return true;
  if (core_->renderer && core_->renderer->Lost()) forcedLost_ = true;
  return forcedLost_;
}

// Draw calls that fail this check return success without drawing; Clear and DrawPrimitiveUP both
// do so.
bool Device::CanDraw() { return core_->renderer && core_->OnRenderThread() && !IsLost(); }

// With the scissor test on, the stored rectangle is used as it is; otherwise the clip is removed.
void Device::ApplyClip() {
  if (!core_->renderer) return;
  if (scissorTest_) {
    backend::RenderRect clip = ToRenderRect(scissor_);
    core_->renderer->SetClip(&clip);
  } else {
    core_->renderer->SetClip(nullptr);
  }
}

// Restores the Direct3D 9 defaults for the states this device keeps. Stage 0 modulates colour and
// takes alpha from the texture, and every other stage is disabled. The blend fields and their
// render-state slots are kept in step. Without a renderer the scissor is 0×0.
void Device::ResetStates() {
  std::memset(renderStates_, 0, sizeof renderStates_);
  std::memset(stageStates_, 0, sizeof stageStates_);
  scissorTest_ = false;
  alphaBlend_ = false;
  srcBlend_ = D3DBLEND_ONE;
  destBlend_ = D3DBLEND_ZERO;
  renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates_[D3DRS_ZENABLE] = TRUE;
  renderStates_[D3DRS_LIGHTING] = TRUE;
  for (auto& stage : stageStates_) {
    stage[D3DTSS_COLOROP] = D3DTOP_DISABLE;
    stage[D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
    stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  }
  stageStates_[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
  stageStates_[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
  int width = core_->renderer ? core_->renderer->BackBufferWidth() : 0;
  int height = core_->renderer ? core_->renderer->BackBufferHeight() : 0;
  scissor_ = RECT{0, 0, width, height};
  fvf_ = 0;
}

// A lost device always reports D3DERR_DEVICENOTRESET, never D3DERR_DEVICELOST, so callers can go
// straight to Reset.
HRESULT Device::TestCooperativeLevel() { return IsLost() ? D3DERR_DEVICENOTRESET : D3D_OK; }

// Each call creates a new IDirect3D9 object that the caller must Release.
HRESULT Device::GetDirect3D(IDirect3D9** direct3d) {
  if (!direct3d) return D3DERR_INVALIDCALL;
  *direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  return *direct3d ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// Caps always come from the default adapter's HAL device; the temporary object is released before
// returning.
HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
  IDirect3D9* direct3d = nullptr;
  HRESULT result = GetDirect3D(&direct3d);
  if (FAILED(result)) return result;
  result = direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps);
  direct3d->Release();
  return result;
}

// Only swap chain 0 exists; the mode is the default adapter's current one.
HRESULT Device::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
  IDirect3D9* direct3d = nullptr;
  HRESULT result = GetDirect3D(&direct3d);
  if (FAILED(result)) return result;
  result = direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, mode);
  direct3d->Release();
  return result;
}

// Registering the same listener twice makes two entries; RemoveLossListener removes both and
// SetListenerLost updates both.
void Device::AddLossListener(LossListener* listener, bool lost) {
  std::lock_guard<std::mutex> lock(listenersMutex_);
  listeners_.emplace_back(listener, lost);
}

void Device::RemoveLossListener(LossListener* listener) {
  std::lock_guard<std::mutex> lock(listenersMutex_);
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [listener](const auto& entry) { return entry.first == listener; }),
                   listeners_.end());
}

void Device::SetListenerLost(LossListener* listener, bool lost) {
  std::lock_guard<std::mutex> lock(listenersMutex_);
  for (auto& entry : listeners_)
    if (entry.first == listener) entry.second = lost;
}

// Allowed only on the render thread with a renderer. It refuses while any listener is not lost,
// before anything changes. A width or height of 0 keeps the current size. If Rebuild fails, the
// parameters, lost flag and states stay as before and the call reports DEVICELOST.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters || !core_->OnRenderThread() || !core_->renderer) return D3DERR_INVALIDCALL;
  {
    // As on Windows: objects holding renderer resources must have let them go first.
    std::lock_guard<std::mutex> lock(listenersMutex_);
    for (const auto& entry : listeners_)
      if (!entry.second) return D3DERR_INVALIDCALL;
  }
  D3DPRESENT_PARAMETERS next = *parameters;
  if (next.BackBufferWidth == 0) next.BackBufferWidth = static_cast<UINT>(core_->renderer->BackBufferWidth());
  if (next.BackBufferHeight == 0) next.BackBufferHeight = static_cast<UINT>(core_->renderer->BackBufferHeight());
  // Pending geometry and retired textures are disposed of before Rebuild, against the renderer
  // that made them.
  batch_.Discard();
  core_->DestroyRetired();
  if (!core_->renderer->Rebuild(static_cast<int>(next.BackBufferWidth), static_cast<int>(next.BackBufferHeight)))
    return D3DERR_DEVICELOST;
  parameters_ = next;
  forcedLost_ = false;
  inScene_ = false;
  ResetStates();
  return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND, const RGNDATA*) {
  if (!core_->OnRenderThread() || !core_->renderer) return D3DERR_INVALIDCALL;
  // Presents are counted only while the switch is armed. For example, QV_FORCE_DEVICE_LOST=3 loses
  // the device at the third Present and then disarms, so the loss happens once.
  if (loseAtPresent_ > 0 && ++presentCount_ == loseAtPresent_) {
    loseAtPresent_ = 0;
    forcedLost_ = true;
  }
  // A lost Present throws away the pending geometry and the recorded frame. It keeps reporting
  // DEVICELOST until Reset.
  if (IsLost()) {
    batch_.Discard();
    core_->frames->DiscardFrame();
    return D3DERR_DEVICELOST;
  }
  // The pending batch is flushed so its geometry is part of the frame shown.
  batch_.Submit();
  core_->DestroyRetired();
  backend::RenderRect source, dest;
  if (sourceRect) source = ToRenderRect(*sourceRect);
  if (destRect) dest = ToRenderRect(*destRect);
  // The recorder's count is compared before and after presenting; an unchanged count means no new
  // frame, and nothing is saved.
  const uint64_t presentedBefore = core_->frames->PresentedFrames();
  if (!core_->renderer->Present(sourceRect ? &source : nullptr, destRect ? &dest : nullptr))
    return D3DERR_DRIVERINTERNALERROR;
  // Test switch: every presented picture replaces the file, so the last one stays for a test
  // that runs a whole program. Only frames really drawn are saved: one equal to the last is
  // skipped, and saving it would cost an idle window a whole picture per tick.
  // The picture is written beside the file and renamed over it, so another process reading the
  // file always finds one whole frame. A minimised window's pictures are on no screen and are not
  // saved: a program it started and that inherited the switch then fills the file alone.
  const char* const lastFrame = std::getenv("QV_LAST_FRAME_PNG");
  if (lastFrame && *lastFrame && core_->frames->PresentedFrames() != presentedBefore && !IsIconic(window_)) {
    const std::string written = std::string(lastFrame) + ".part";
    // The history link is made only after the rename succeeds, so it names a whole frame. A failed
    // save or rename leaves the previous file in place.
    if (SaveScreenshot(written) && std::rename(written.c_str(), lastFrame) == 0) KeepInHistory(lastFrame);
  }
  return D3D_OK;
}

// Test switch QV_FRAME_HISTORY=<folder>: each saved frame is also kept there, as
// "<process>-<device>-<frame number>.png" (a second name of the saved file, so nothing more is
// written), the last kFramesKept of a device, so a test finds a picture that showed only briefly
// however late it looks.
void Device::KeepInHistory(const char* lastFrame) {
  const char* const history = std::getenv("QV_FRAME_HISTORY");
  if (!history || !*history) return;
  // Each frame added removes the link made 200 frames earlier. For example, frame 250 links name
  // 250 and unlinks name 50.
  constexpr uint64_t kFramesKept = 200;
  const uint64_t number = core_->frames->PresentedFrames();
  // The process id, device address and frame number together keep names apart when several
  // processes and devices share the folder.
  auto name = [&](uint64_t frame) {
    char text[96];
    std::snprintf(text, sizeof text, "/%d-%p-%llu.png", static_cast<int>(getpid()), static_cast<void*>(this),
                  static_cast<unsigned long long>(frame));
    return std::string(history) + text;
  };
  // A hard link gives the saved file a second name. The next save renames a new file over
  // `lastFrame` instead of rewriting it, so this name keeps the old picture.
  link(lastFrame, name(number).c_str());
  if (number > kFramesKept) unlink(name(number - kFramesKept).c_str());
}

// Sides must be 1 to 16384, with at most one level (0 is accepted) and no shared handle. Usage and
// pool are ignored.
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT format, D3DPOOL,
                              IDirect3DTexture9** texture, HANDLE* sharedHandle) {
  if (!texture || sharedHandle || width == 0 || height == 0 || width > 16384 || height > 16384 || levels > 1)
    return D3DERR_INVALIDCALL;
  return MakeTexture(this, static_cast<int>(width), static_cast<int>(height), format, texture, nullptr);
}

// Scenes do not nest. Each scene starts by destroying the textures retired since the last one.
HRESULT Device::BeginScene() {
  if (!core_->OnRenderThread() || inScene_) return D3DERR_INVALIDCALL;
  core_->DestroyRetired();
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!core_->OnRenderThread() || !inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

// Only the colour target is cleared; depth and stencil values are ignored, and a call without
// D3DCLEAR_TARGET succeeds doing nothing. With no rectangles, the fill covers the scissor
// rectangle when the test is on, or else the whole target.
HRESULT Device::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
  if (!core_->OnRenderThread() || (count > 0 && !rects)) return D3DERR_INVALIDCALL;
  if (!(flags & D3DCLEAR_TARGET) || !CanDraw()) return D3D_OK;
  core_->DestroyRetired();
  ApplyClip();
  backend::Renderer& renderer = *core_->renderer;
  if (count == 0) {
    if (scissorTest_) {
      backend::RenderRect area = ToRenderRect(scissor_);
      renderer.Fill(&area, color);
    } else {
      renderer.Fill(nullptr, color);
    }
    return D3D_OK;
  }
  for (DWORD i = 0; i < count; ++i) {
    // Empty or inverted rectangles are skipped rather than failing the call.
    if (rects[i].right <= rects[i].left || rects[i].bottom <= rects[i].top) continue;
    backend::RenderRect area = ToRenderRect(rects[i]);
    renderer.Fill(&area, color);
  }
  return D3D_OK;
}

// Types of 256 and up are rejected. Every accepted value is stored for GetRenderState, and four of
// them are also mirrored into fields.
HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (static_cast<DWORD>(state) >= 256) return D3DERR_INVALIDCALL;
  renderStates_[state] = value;
  switch (state) {
    case D3DRS_SCISSORTESTENABLE: scissorTest_ = value != 0; break;
    case D3DRS_ALPHABLENDENABLE: alphaBlend_ = value != 0; break;
    case D3DRS_SRCBLEND: srcBlend_ = value; break;
    case D3DRS_DESTBLEND: destBlend_ = value; break;
    default: break;
  }
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (static_cast<DWORD>(state) >= 256 || !value) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

// Only stage 0 is kept; the texture is returned with an added reference.
HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (stage != 0 || !texture) return D3DERR_INVALIDCALL;
  *texture = stageTexture_;
  if (stageTexture_) stageTexture_->AddRef();
  return D3D_OK;
}

// AddRef comes before Release, so setting the texture already bound cannot free it.
HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  if (stage != 0) return D3DERR_INVALIDCALL;
  if (texture) texture->AddRef();
  if (stageTexture_) stageTexture_->Release();
  stageTexture_ = texture;
  return D3D_OK;
}

// Covers 8 stages by the first 8 state types; anything outside is rejected rather than indexed.
HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= 8 || static_cast<DWORD>(type) >= 8 || !value) return D3DERR_INVALIDCALL;
  *value = stageStates_[stage][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= 8 || static_cast<DWORD>(type) >= 8) return D3DERR_INVALIDCALL;
  stageStates_[stage][type] = value;
  return D3D_OK;
}

// Stored without checks; it takes effect only while the scissor test is on.
HRESULT Device::SetScissorRect(const RECT* rect) {
  if (!rect) return D3DERR_INVALIDCALL;
  scissor_ = *rect;
  return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
  if (!rect) return D3DERR_INVALIDCALL;
  *rect = scissor_;
  return D3D_OK;
}

// Only pre-transformed XYZRHW vertices are drawn; any other FVF is rejected.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
  if (!vertices || primitiveCount == 0 || !(fvf_ & D3DFVF_XYZRHW)) return D3DERR_INVALIDCALL;
  // Pre-transformed vertices: x, y, z, rhw, then the colour and texture coordinates the FVF has.
  size_t colorOffset = 16;
  // For example, XYZRHW|DIFFUSE|TEX1 puts the colour at 16 and uv at 20 and needs a stride of at
  // least 28. Specular bytes are skipped.
  size_t uvOffset = 16 + ((fvf_ & D3DFVF_DIFFUSE) ? 4 : 0) + ((fvf_ & D3DFVF_SPECULAR) ? 4 : 0);
  size_t needed = uvOffset + ((fvf_ & D3DFVF_TEX1) ? 8 : 0);
  if (stride < needed) return D3DERR_INVALIDCALL;
  // For example, 4 strip triangles take 6 vertices and 4 line-list segments take 8.
  UINT vertexCount = 0;
  switch (type) {
    case D3DPT_POINTLIST: vertexCount = primitiveCount; break;
    case D3DPT_LINELIST: vertexCount = primitiveCount * 2; break;
    case D3DPT_LINESTRIP: vertexCount = primitiveCount + 1; break;
    case D3DPT_TRIANGLELIST: vertexCount = primitiveCount * 3; break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: vertexCount = primitiveCount + 2; break;
    default: return D3DERR_INVALIDCALL;
  }
  // The cap of 1,048,576 vertices is checked before CanDraw, so bad calls fail even on a lost
  // device.
  if (vertexCount > (1u << 20)) return D3DERR_INVALIDCALL;
  if (!CanDraw()) return D3D_OK;

  // The texture takes part only when stage 0 uses it.
  std::shared_ptr<TextureData> texture;
  // Colour comes from the texture unless stage 0 is disabled or selects diffuse alone; the alpha
  // op is not consulted.
  bool colorFromTexture = stageStates_[0][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
                          !(stageStates_[0][D3DTSS_COLOROP] == D3DTOP_SELECTARG1 &&
                            stageStates_[0][D3DTSS_COLORARG1] == D3DTA_DIFFUSE);
  // A texture is used only if the FVF has coordinates, stage 0 uses it and it is one of ours. If
  // Prepare returns null, the geometry is drawn untextured.
  if ((fvf_ & D3DFVF_TEX1) && colorFromTexture && stageTexture_) texture = DataOf(stageTexture_);
  backend::RenderTexture* handle = texture ? texture->Prepare() : nullptr;

  const auto* bytes = static_cast<const uint8_t*>(vertices);
  // z and rhw are read past and ignored, and a vertex without diffuse is opaque white.
  std::vector<backend::RenderVertex> points(vertexCount);
  for (UINT i = 0; i < vertexCount; ++i) {
    const uint8_t* v = bytes + static_cast<size_t>(i) * stride;
    float xy[2];
    std::memcpy(xy, v, sizeof xy);
    D3DCOLOR color = 0xFFFFFFFFu;
    if (fvf_ & D3DFVF_DIFFUSE) std::memcpy(&color, v + colorOffset, 4);
    float uv[2] = {0, 0};
    if (fvf_ & D3DFVF_TEX1) std::memcpy(uv, v + uvOffset, sizeof uv);
    // Direct3D 9 puts pixel centres on integer coordinates; the renderer puts pixel edges there.
    points[i].x = xy[0] + 0.5f;
    points[i].y = xy[1] + 0.5f;
    SetVertexColor(&points[i], color);
    points[i].u = uv[0];
    points[i].v = uv[1];
  }

  // A batch local to this call holds the texture data alive and is drawn when the call ends.
  Batch batch(this);
  batch.Use(handle, texture);
  auto line = [&](const backend::RenderVertex& a, const backend::RenderVertex& b) {
    // A one-pixel-wide quad along the segment, which like Direct3D leaves out the last pixel.
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    // The normal is half a pixel long. Centres (0.5, 0.5) to (10.5, 0.5) give a quad from y 0 to 1
    // and x 0.5 to 10.5. Zero-length segments draw nothing.
    float nx = -dy / length * 0.5f, ny = dx / length * 0.5f;
    backend::RenderVertex corners[4] = {a, b, b, a};
    corners[0].x += nx, corners[0].y += ny;
    corners[1].x += nx, corners[1].y += ny;
    corners[2].x -= nx, corners[2].y -= ny;
    corners[3].x -= nx, corners[3].y -= ny;
    batch.Quad(corners);
  };
  switch (type) {
    case D3DPT_POINTLIST:
      // Each point fills the pixel containing its centre. For example, (3, 7) becomes (3.5, 7.5)
      // and fills the square 3..4 by 7..8.
      for (const auto& p : points) {
        backend::RenderVertex corners[4] = {p, p, p, p};
        float x = std::floor(p.x), y = std::floor(p.y);
        corners[0].x = x, corners[0].y = y;
        corners[1].x = x + 1, corners[1].y = y;
        corners[2].x = x + 1, corners[2].y = y + 1;
        corners[3].x = x, corners[3].y = y + 1;
        batch.Quad(corners);
      }
      break;
    case D3DPT_LINELIST:
      for (UINT i = 0; i + 1 < vertexCount; i += 2) line(points[i], points[i + 1]);
      break;
    case D3DPT_LINESTRIP:
      for (UINT i = 0; i + 1 < vertexCount; ++i) line(points[i], points[i + 1]);
      break;
    case D3DPT_TRIANGLELIST:
      for (UINT i = 0; i + 2 < vertexCount; i += 3) batch.Triangle(points[i], points[i + 1], points[i + 2]);
      break;
    case D3DPT_TRIANGLESTRIP:
      // Winding alternates along the strip; it is not swapped back.
      for (UINT i = 0; i + 2 < vertexCount; ++i) batch.Triangle(points[i], points[i + 1], points[i + 2]);
      break;
    case D3DPT_TRIANGLEFAN:
      // Every triangle of the fan shares vertex 0.
      for (UINT i = 1; i + 1 < vertexCount; ++i) batch.Triangle(points[0], points[i], points[i + 1]);
      break;
    default: break;
  }
  batch.Submit();
  return D3D_OK;
}

// AddRef before Release, as in SetTexture. The declaration is only stored; drawing reads the FVF
// alone.
HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  if (declaration) declaration->AddRef();
  if (declaration_) declaration_->Release();
  declaration_ = declaration;
  return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = declaration_;
  if (declaration_) declaration_->AddRef();
  return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
  fvf_ = fvf;
  return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

// Reads the picture last presented, not the back buffer in progress, and fails off the render
// thread.
bool Device::SaveScreenshot(const std::string& hostPath) {
  if (!core_->OnRenderThread() || !core_->renderer) return false;
  backend::Image image;
  if (!core_->renderer->ReadPresented(&image)) return false;
  return backend::SavePng(image, hostPath);
}

// MarkLost only sets an atomic flag, so this may run on any thread; each device sees the loss at
// its next IsLost.
void LoseAllDevices() {
  std::lock_guard<std::mutex> lock(Live().mutex);
  for (Device* device : Live().devices) device->MarkLost();
}

// Returns the first device registered for the window, without adding a reference.
Device* DeviceForWindow(HWND window) {
  std::lock_guard<std::mutex> lock(Live().mutex);
  for (Device* device : Live().devices)
    if (device->Window() == window) return device;
  return nullptr;
}

}  // namespace qvwin::d3d9

namespace qvwin {

// The device must be one created by this layer, since it is cast without a check. The Windows path
// is converted to a host path.
bool SaveScreenshotPNG(IDirect3DDevice9* device, const char* windowsPath) {
  if (!device || !windowsPath || !*windowsPath) return false;
  return static_cast<d3d9::Device*>(device)->SaveScreenshot(HostPath(windowsPath));
}

// Returns false when no live device draws to the window.
bool SaveScreenshotPNG(HWND window, const char* windowsPath) {
  if (!windowsPath || !*windowsPath) return false;
  d3d9::Device* device = d3d9::DeviceForWindow(window);
  return device && device->SaveScreenshot(HostPath(windowsPath));
}

}  // namespace qvwin
