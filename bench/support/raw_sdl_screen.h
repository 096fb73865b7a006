// Raw SDL drawing set up as the device sets up its own renderer: a hidden window, a back buffer
// and a front copy as target textures, and two pictures to draw from (a 256 x 256 atlas sampled
// smoothly, as the device samples sprites, and a 512 x 512 glyph sheet sampled exactly, as the
// font samples its pages). The baseline side of the frame benchmarks.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace qvbench {

class RawSdlScreen {
 public:
  RawSdlScreen(int width, int height) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    window_ = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer_) return;
    back_ = Target(width, height);
    front_ = Target(width, height);
    atlas = Picture(256, SDL_ScaleModeLinear);
    glyphs = Picture(512, SDL_ScaleModeNearest);
  }
  ~RawSdlScreen() {
    for (SDL_Texture* texture : {glyphs, atlas, front_, back_})
      if (texture) SDL_DestroyTexture(texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  RawSdlScreen(const RawSdlScreen&) = delete;
  RawSdlScreen& operator=(const RawSdlScreen&) = delete;

  bool Ready() const { return back_ && front_ && atlas && glyphs; }

  // Draws into the back buffer from here, cleared to white with zero alpha, nothing clipped.
  void BeginFrame() {
    SDL_SetRenderTarget(renderer_, back_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
  }
  void Clip(const SDL_Rect* rect) { SDL_RenderSetClipRect(renderer_, rect); }
  void Quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, SDL_Color color) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{x, y}, color, {u0, v0}});
    vertices_.push_back({{x + w, y}, color, {u1, v0}});
    vertices_.push_back({{x + w, y + h}, color, {u1, v1}});
    vertices_.push_back({{x, y + h}, color, {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  // The quads so far, drawn from `texture` in one call.
  void Submit(SDL_Texture* texture) {
    if (!indices_.empty())
      SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
  }
  // The back buffer copied to the front copy, that to the window, and shown.
  void Present() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, front_);
    SDL_RenderCopy(renderer_, back_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, front_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // A picture of ARGB pixels to draw from, sampled smoothly as the device samples sprites; the
  // caller destroys it.
  SDL_Texture* PictureOf(const uint32_t* pixels, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
  }

  SDL_Texture* atlas = nullptr;
  SDL_Texture* glyphs = nullptr;

 private:
  SDL_Texture* Target(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
  }
  SDL_Texture* Picture(int size, SDL_ScaleMode scale) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 3 ? 0xFF000000u : 0u) | 0xFFFFFFu;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, scale);
    return texture;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* back_ = nullptr;
  SDL_Texture* front_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace qvbench
