// Renderer over SDL_Renderer: the back buffer is a target texture of the size the device asked
// for. What was last shown is read from a second target texture, the size of the window, because
// reading the window after SDL_RenderPresent is not reliable on every driver; the software
// renderer's window picture is plain memory that keeps what was shown, so there the window's own
// picture serves and each present copies one window-sized picture instead of two.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/backend/backend.h"
#include "platform/backend/renderer.h"

namespace qvwin::backend {

class RenderTexture {
 public:
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool linear = true;
};

namespace {

class SdlRenderer;

// Renderers alive in the process, so that the toolkit's reset events reach each of them. The
// event watch runs on whichever thread pumps events.
struct LiveRenderers {
  std::mutex mutex;
  std::set<SdlRenderer*> renderers;
  bool watching = false;
};

LiveRenderers& Live() {
  static LiveRenderers* live = new LiveRenderers;  // used until the process ends
  return *live;
}

int WatchResets(void*, SDL_Event* event);

// Window events after which the window's picture has to be shown again.
bool AsksForPicture(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
    default: return false;
  }
}

SDL_Color ColorOf(uint32_t argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                   static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(SDL_Window* window, bool software) : window_(window), software_(software) {}

  ~SdlRenderer() override {
    {
      std::lock_guard<std::mutex> lock(Live().mutex);
      Live().renderers.erase(this);
    }
    for (RenderTexture* texture : textures_) delete texture;
    textures_.clear();
    DestroyRenderer();
  }

  bool Build(int width, int height) {
    // Batching is safe: nothing else draws through this renderer behind our back.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // A software renderer's window picture needs no GPU renderer of its own behind it.
    PreferNativeWindowSurfaces();
    // Headless, an accelerated renderer is a software one behind OpenGL (llvmpipe): slower,
    // with threads and memory of its own. SDL_RENDER_DRIVER still chooses another.
    if (IsHeadless()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_TARGETTEXTURE | (software_ ? SDL_RENDERER_SOFTWARE : 0));
    // Whichever kind the window cannot have, the other one.
    if (!renderer_ && software_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    back_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    frontWidth_ = std::max(1, windowWidth);
    frontHeight_ = std::max(1, windowHeight);
    if (!IsSoftware()) {
      front_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frontWidth_,
                                 frontHeight_);
    }
    if (!back_ || (!front_ && !IsSoftware())) {
      DestroyRenderer();
      return false;
    }
    SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);
    if (front_) SDL_SetTextureBlendMode(front_, SDL_BLENDMODE_NONE);
    // Both start black. The software renderer's back buffer and window picture are zero-filled
    // when made, which is black wherever shown (the window and the pictures read back take no
    // alpha): a second pass would only write every pixel again. Other renderers promise nothing
    // about a new target's contents.
    if (!IsSoftware()) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_SetRenderTarget(renderer_, front_);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, back_);
      SDL_RenderClear(renderer_);
    }
    SDL_SetRenderTarget(renderer_, back_);
    presented_ = false;
    lost_ = false;
    redraw_ = true;
    return true;
  }

  void Register() {
    std::lock_guard<std::mutex> lock(Live().mutex);
    Live().renderers.insert(this);
    if (!Live().watching) {
      Live().watching = true;
      SDL_AddEventWatch(WatchResets, nullptr);
    }
  }

  int BackBufferWidth() const override { return width_; }
  int BackBufferHeight() const override { return height_; }
  bool Lost() const override { return lost_.load(); }
  void MarkLost() override { lost_ = true; }
  uint64_t Generation() const override { return generation_; }
  bool TakeRedrawRequest() override { return redraw_.exchange(false); }
  std::string DriverName() const override {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return std::string();
    return info.name;
  }
  void RequestRedraw() { redraw_ = true; }
  bool Shows(Uint32 windowId) const { return SDL_GetWindowID(window_) == windowId; }

  bool Rebuild(int width, int height) override {
    for (RenderTexture* texture : textures_) {
      if (texture->texture) SDL_DestroyTexture(texture->texture);
      texture->texture = nullptr;
    }
    DestroyRenderer();
    ++generation_;
    if (!Build(width, height)) return false;
    for (RenderTexture* texture : textures_) MakeToolkitTexture(texture);
    return true;
  }

  void SetClip(const RenderRect* rect) override {
    if (!renderer_) return;
    if (!rect) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipped_ = false;
      return;
    }
    clip_ = SDL_Rect{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    clipped_ = true;
    if (clip_.w == 0 || clip_.h == 0) {
      // SDL treats an empty clip as "no clip"; an empty scissor clips everything.
      SDL_Rect outside{-2, -2, 1, 1};
      SDL_RenderSetClipRect(renderer_, &outside);
    } else {
      SDL_RenderSetClipRect(renderer_, &clip_);
    }
  }

  void Fill(const RenderRect* rect, uint32_t argb) override {
    if (!renderer_) return;
    SDL_Rect area{0, 0, width_, height_};
    if (rect) area = SDL_Rect{rect->x, rect->y, rect->w, rect->h};
    SDL_Color color = ColorOf(argb);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (CoversBackBuffer(area)) {
      // A clear of the whole target: the toolkit's fast path rather than a rasterised rectangle.
      SDL_RenderClear(renderer_);
    } else {
      SDL_RenderFillRect(renderer_, &area);
    }
  }

  RenderTexture* CreateTexture(int width, int height) override {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new RenderTexture;
    texture->width = width;
    texture->height = height;
    if (renderer_ && !MakeToolkitTexture(texture)) {
      delete texture;
      return nullptr;
    }
    textures_.insert(texture);
    return texture;
  }

  bool UpdateTexture(RenderTexture* texture, const RenderRect& rect, const uint32_t* pixels,
                     int pitchBytes) override {
    if (!texture || !texture->texture) return false;
    SDL_Rect area{rect.x, rect.y, rect.w, rect.h};
    return SDL_UpdateTexture(texture->texture, &area, pixels, pitchBytes) == 0;
  }

  void DestroyTexture(RenderTexture* texture) override {
    if (!texture || !textures_.erase(texture)) return;
    if (texture->texture) SDL_DestroyTexture(texture->texture);
    delete texture;
  }

  void SetTextureLinear(RenderTexture* texture, bool linear) override {
    if (!texture || texture->linear == linear) return;
    texture->linear = linear;
    if (texture->texture)
      SDL_SetTextureScaleMode(texture->texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }

  void DrawTriangles(RenderTexture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override {
    if (!renderer_ || vertexCount <= 0 || indexCount <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture ? texture->texture : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
  }

  void DrawLines(const float* xy, int pointCount, uint32_t argb) override {
    if (!renderer_ || pointCount <= 0) return;
    SetDrawColor(argb);
    if (pointCount == 1) {
      SDL_RenderDrawPointF(renderer_, xy[0], xy[1]);
      return;
    }
    SDL_RenderDrawLinesF(renderer_, reinterpret_cast<const SDL_FPoint*>(xy), pointCount);
  }

  void DrawPoints(const float* xy, int pointCount, uint32_t argb) override {
    if (!renderer_ || pointCount <= 0) return;
    SetDrawColor(argb);
    SDL_RenderDrawPointsF(renderer_, reinterpret_cast<const SDL_FPoint*>(xy), pointCount);
  }

  bool Present(const RenderRect* source, const RenderRect* dest) override { return PresentPart(source, dest, nullptr); }

  bool PresentPart(const RenderRect* source, const RenderRect* dest, const RenderRect* part) override {
    if (!renderer_) return false;
    SDL_Rect from{0, 0, width_, height_};
    if (source) from = SDL_Rect{source->x, source->y, source->w, source->h};
    SDL_Rect to{0, 0, from.w, from.h};
    if (dest) to = SDL_Rect{dest->x, dest->y, dest->w, dest->h};
    if (part && from.w == to.w && from.h == to.h) {
      // Unscaled: the part lands at the same offset from the destination's corner.
      SDL_Rect cut{part->x, part->y, part->w, part->h};
      if (!SDL_IntersectRect(&cut, &from, &cut)) cut = SDL_Rect{from.x, from.y, 0, 0};
      to = SDL_Rect{to.x + cut.x - from.x, to.y + cut.y - from.y, cut.w, cut.h};
      from = cut;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without a front texture the window's own picture keeps what was shown (see the top).
    SDL_SetRenderTarget(renderer_, front_);
    if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) SDL_RenderCopy(renderer_, back_, &from, &to);
    if (front_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, front_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, back_);
    if (clipped_) SetClip(reinterpret_cast<const RenderRect*>(&clip_));
    presented_ = true;
    return true;
  }

  bool ReadPresented(Image* out) override {
    if (!renderer_ || !presented_) return false;
    return ReadTarget(front_, frontWidth_, frontHeight_, out);
  }

  bool ReadBackBuffer(Image* out) override {
    if (!renderer_) return false;
    return ReadTarget(back_, width_, height_, out);
  }

 private:
  bool IsSoftware() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  // Whether `area`, cut to the clip, is the whole back buffer.
  bool CoversBackBuffer(SDL_Rect area) const {
    if (clipped_ && !SDL_IntersectRect(&area, &clip_, &area)) return false;
    return area.x <= 0 && area.y <= 0 && area.x + area.w >= width_ && area.y + area.h >= height_;
  }

  void SetDrawColor(uint32_t argb) {
    SDL_Color color = ColorOf(argb);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  }

  bool MakeToolkitTexture(RenderTexture* texture) {
    texture->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         texture->width, texture->height);
    if (!texture->texture) return false;
    SDL_SetTextureBlendMode(texture->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture->texture, texture->linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return true;
  }

  bool ReadTarget(SDL_Texture* target, int width, int height, Image* out) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels.data(),
                                   width * 4) == 0;
    SDL_SetRenderTarget(renderer_, back_);
    if (clipped_) SetClip(reinterpret_cast<const RenderRect*>(&clip_));
    // The window shows no alpha: the back buffer is an X8R8G8B8 surface.
    for (uint32_t& pixel : out->pixels) pixel |= 0xFF000000u;
    return ok;
  }

  void DestroyRenderer() {
    if (back_) SDL_DestroyTexture(back_);
    if (front_) SDL_DestroyTexture(front_);
    back_ = front_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }

  SDL_Window* window_;
  bool software_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* back_ = nullptr;
  SDL_Texture* front_ = nullptr;
  int width_ = 0, height_ = 0;
  int frontWidth_ = 0, frontHeight_ = 0;
  SDL_Rect clip_{};
  bool clipped_ = false;
  bool presented_ = false;
  std::atomic<bool> lost_{false};
  std::atomic<bool> redraw_{true};
  uint64_t generation_ = 1;
  std::set<RenderTexture*> textures_;

  friend int WatchResets(void*, SDL_Event*);
};

static_assert(sizeof(SDL_Rect) == sizeof(RenderRect), "rectangles share a layout");

int WatchResets(void*, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    std::lock_guard<std::mutex> lock(Live().mutex);
    for (SdlRenderer* renderer : Live().renderers) {
      renderer->MarkLost();
      renderer->RequestRedraw();
    }
  } else if (event->type == SDL_WINDOWEVENT && AsksForPicture(event->window.event)) {
    std::lock_guard<std::mutex> lock(Live().mutex);
    for (SdlRenderer* renderer : Live().renderers)
      if (renderer->Shows(event->window.windowID)) renderer->RequestRedraw();
  }
  return 0;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(void* window, int width, int height, bool software) {
  if (!window || width <= 0 || height <= 0) return nullptr;
  auto renderer = std::make_unique<SdlRenderer>(static_cast<SDL_Window*>(window), software);
  if (!renderer->Build(width, height)) return nullptr;
  renderer->Register();
  return renderer;
}

}  // namespace qvwin::backend
