// Top-level window pictures, window device contexts and showing the pictures.
#include "platform/gdi/window_surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/display.h"
#include "platform/backend/renderer.h"
#include "platform/gdi/clip.h"
#include "platform/gdi/layered.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window.h"

namespace qvwin::gdi {

namespace {

// What a window that has never been painted shows: the dialog face colour.
constexpr uint32_t kUnpainted = 0xFFF0F0F0u;

struct Presenter {
  std::unique_ptr<backend::Renderer> renderer;
  backend::RenderTexture* texture = nullptr;
  int width = 0;
  int height = 0;
  // What the display window was told last of its shape and opacity.
  bool shaped = false;
  std::vector<uint8_t> shape;
  float opacity = 1.0f;
  // The picture made opaque for the renderer, kept between presents: a progress bar presents
  // many times a second, and a new buffer of the whole window each time only churns the heap.
  std::vector<uint32_t> opaque;
  std::vector<uint8_t> shapeScratch;
};

struct Surfaces {
  std::mutex mutex;
  std::map<HWND, std::shared_ptr<Picture>> pictures;
  std::map<HWND, Presenter> presenters;
};

Surfaces& State() {
  static Surfaces* state = new Surfaces;
  return *state;
}

bool IsChildWindow(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0; }

// The picture of a top-level window at its current client size, made or resized on demand
// (what was drawn stays where it fits).
std::shared_ptr<Picture> PictureOf(HWND top) {
  RECT client{};
  if (!GetClientRect(top, &client)) return nullptr;
  const int width = std::max<int>(client.right, 1);
  const int height = std::max<int>(client.bottom, 1);
  Surfaces& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::shared_ptr<Picture>& picture = state.pictures[top];
  if (picture && picture->width == width && picture->height == height) return picture;
  auto made = std::make_shared<Picture>(width, height, false, kUnpainted);
  if (picture) {
    for (int y = 0; y < std::min(height, picture->height); ++y) {
      std::copy_n(picture->Row(y), std::min(width, picture->width), made->Row(y));
    }
  }
  picture = made;
  return picture;
}

// Tells the display window which pixels the desktop shows, when that changed: the holes of a
// layered window (alpha 0) and its constant alpha.
// Test switch: with QV_WINDOW_PICTURES naming a folder, each shown top-level window's picture (its
// shape applied) is saved there whenever it is presented, as "<caption>.png" (the caption in UTF-8,
// a '/' as '_'), so a test can look at a window of a program it runs. Written beside the file and
// renamed over it, as the device's last-frame switch does.
void SaveWindowPictureFile(HWND top) {
  const char* const folder = std::getenv("QV_WINDOW_PICTURES");
  if (!folder || !*folder || !top || !IsWindowVisible(top) || IsIconic(top)) return;
  char caption[256] = {};
  if (GetWindowTextA(top, caption, sizeof caption) <= 0) return;
  WCHAR wide[256] = {};
  const int units = MultiByteToWideChar(CP_ACP, 0, caption, -1, wide, 256);
  char name[768] = {};
  if (units <= 0 || WideCharToMultiByte(CP_UTF8, 0, wide, -1, name, sizeof name, nullptr, nullptr) <= 0) return;
  for (char* c = name; *c; ++c) {
    if (*c == '/') *c = '_';
  }
  backend::Image picture;
  if (!ReadComposedWindowPicture(top, &picture)) return;
  const std::string file = std::string(folder) + "/" + name + ".png";
  const std::string written = file + ".part";
  if (backend::SavePng(picture, written)) std::rename(written.c_str(), file.c_str());
}

void ShowShape(HWND top, void* backendWindow, Presenter& presenter, std::vector<uint32_t>& pixels, int w, int h) {
  const bool shaped = ApplyWindowShape(top, pixels, w, h);
  if (!shaped && !presenter.shaped) return;
  // Worked out in a buffer kept between presents, and sent only when it changed.
  std::vector<uint8_t>& opaque = presenter.shapeScratch;
  opaque.clear();
  float opacity = 1.0f;
  if (shaped) {
    opaque.resize(pixels.size());
    bool holes = false;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const unsigned alpha = pixels[i] >> 24;
      opaque[i] = alpha != 0;
      holes = holes || alpha == 0;
    }
    if (!holes) opaque.clear();
    // A window of one alpha all over is shown at that opacity.
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(top, &key, &alpha, &flags) && (flags & LWA_ALPHA)) opacity = alpha / 255.0f;
  }
  if (opaque != presenter.shape || shaped != presenter.shaped) {
    backend::WindowShape shape;
    if (!opaque.empty()) {
      shape.width = w;
      shape.height = h;
      shape.opaque = opaque;
    }
    backend::SetDisplayWindowShape(backendWindow, shape);
    presenter.shape.swap(opaque);
  }
  if (opacity != presenter.opacity) {
    backend::SetDisplayWindowOpacity(backendWindow, opacity);
    presenter.opacity = opacity;
  }
  presenter.shaped = shaped;
}

}  // namespace

HWND TopLevelWindowOf(HWND window) {
  HWND at = window;
  while (at && IsChildWindow(at)) {
    HWND up = GetParent(at);
    if (!up) break;
    at = up;
  }
  return at;
}

bool AttachWindowDC(DeviceContext& dc, HWND window, const RECT* limit) {
  if (!IsWindow(window)) return false;
  const HWND top = TopLevelWindowOf(window);
  std::shared_ptr<Picture> picture = PictureOf(top);
  if (!picture) return false;
  POINT topOrigin{}, origin{};
  SIZE size{};
  qvwin::detail::ClientOrigin(top, &topOrigin, nullptr);
  qvwin::detail::ClientOrigin(window, &origin, &size);
  dc.target = picture;
  dc.window = window;
  dc.origin = {origin.x - topOrigin.x, origin.y - topOrigin.y};
  RECT area{dc.origin.x, dc.origin.y, dc.origin.x + size.cx, dc.origin.y + size.cy};
  if (limit) {
    RECT cut = *limit;
    OffsetRect(&cut, dc.origin.x, dc.origin.y);
    IntersectRect(&area, &area, &cut);
  }
  bool shown = true;
  for (HWND at = window; at != top && at; at = GetParent(at)) {
    if (!(GetWindowLongA(at, GWL_STYLE) & WS_VISIBLE)) shown = false;
    HWND up = GetParent(at);
    POINT upOrigin{};
    SIZE upSize{};
    if (!up || !qvwin::detail::ClientOrigin(up, &upOrigin, &upSize)) break;
    RECT upArea{upOrigin.x - topOrigin.x, upOrigin.y - topOrigin.y, upOrigin.x - topOrigin.x + upSize.cx,
                upOrigin.y - topOrigin.y + upSize.cy};
    IntersectRect(&area, &area, &upArea);
  }
  dc.clipped = true;
  dc.clip.clear();
  if (!shown || IsRectEmpty(&area)) return true;
  dc.clip.push_back(area);
  // With WS_CLIPCHILDREN the window's drawing leaves its children alone; without it, it draws
  // under them too, and a child that paints no background of its own shows it, as on Windows.
  if (!(GetWindowLongA(window, GWL_STYLE) & WS_CLIPCHILDREN)) return true;
  for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(window, child, nullptr, nullptr)) {
    if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
    POINT childOrigin{};
    SIZE childSize{};
    if (!qvwin::detail::ClientOrigin(child, &childOrigin, &childSize)) continue;
    RECT childArea{childOrigin.x - topOrigin.x, childOrigin.y - topOrigin.y,
                   childOrigin.x - topOrigin.x + childSize.cx, childOrigin.y - topOrigin.y + childSize.cy};
    SubtractRect(&dc.clip, childArea);
  }
  return true;
}

void PresentWindow(HWND window) {
  SaveWindowPictureFile(TopLevelWindowOf(window));
  // Headless nobody sees the screen: the window's picture is what screenshots read, and a
  // renderer per dialog would only cost time.
  if (backend::IsHeadless()) return;
  const HWND top = TopLevelWindowOf(window);
  void* backendWindow = qvwin::detail::BackendOf(top);
  if (!backendWindow) return;
  std::shared_ptr<Picture> picture;
  {
    Surfaces& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.pictures.find(top);
    if (it == state.pictures.end()) return;
    picture = it->second;
  }
  Surfaces& state = State();
  Presenter* presenter = nullptr;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    presenter = &state.presenters[top];
  }
  const int w = picture->width, h = picture->height;
  if (!presenter->renderer) {
    // A window's picture is drawn by the program and only copied here: no GPU renderer for that.
    presenter->renderer = backend::Renderer::Create(backendWindow, w, h, true);
    if (!presenter->renderer) return;
  }
  backend::Renderer& renderer = *presenter->renderer;
  if (presenter->width != w || presenter->height != h || renderer.Lost()) {
    if (!renderer.Rebuild(w, h)) return;
    presenter->texture = nullptr;
  }
  if (!presenter->texture) {
    presenter->texture = renderer.CreateTexture(w, h);
    if (!presenter->texture) return;
    presenter->width = w;
    presenter->height = h;
  }
  std::vector<uint32_t>& opaque = presenter->opaque;
  opaque.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = picture->Row(y);
    for (int x = 0; x < w; ++x) opaque[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = row[x] | 0xFF000000u;
  }
  renderer.UpdateTexture(presenter->texture, backend::RenderRect{0, 0, w, h}, opaque.data(), w * 4);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const backend::RenderVertex quad[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                         {fw, 0, 255, 255, 255, 255, 1, 0},
                                         {fw, fh, 255, 255, 255, 255, 1, 1},
                                         {0, fh, 255, 255, 255, 255, 0, 1}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  renderer.Fill(nullptr, 0xFF000000u);
  renderer.DrawTriangles(presenter->texture, quad, 4, indices, 6);
  renderer.Present(nullptr, nullptr);
  ShowShape(top, backendWindow, *presenter, opaque, w, h);
}

void ForgetWindowPicture(HWND window) {
  ForgetWindowShape(window);
  Surfaces& state = State();
  std::unique_ptr<backend::Renderer> renderer;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pictures.erase(window);
    auto it = state.presenters.find(window);
    if (it == state.presenters.end()) return;
    renderer = std::move(it->second.renderer);
    state.presenters.erase(it);
  }
}

bool ReadWindowPicture(HWND window, backend::Image* out) {
  const HWND top = TopLevelWindowOf(window);
  Surfaces& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto it = state.pictures.find(top);
  if (it == state.pictures.end() || !out) return false;
  Picture& picture = *it->second;
  out->width = picture.width;
  out->height = picture.height;
  out->pixels.resize(picture.pixels.size());
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* row = picture.Row(y);
    for (int x = 0; x < picture.width; ++x) {
      out->pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] = row[x] | 0xFF000000u;
    }
  }
  return true;
}


bool ReadComposedWindowPicture(HWND window, backend::Image* out) {
  if (!ReadWindowPicture(window, out)) return false;
  ApplyWindowShape(TopLevelWindowOf(window), out->pixels, out->width, out->height);
  return true;
}

}  // namespace qvwin::gdi
