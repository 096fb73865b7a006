// The backend's drawing side: a window's renderer with an offscreen back buffer, textures,
// pictures decoded to ARGB pixels, PNG files, and text faces. Plain C++ types only, so the
// Direct3D layer above never sees SDL. Internal to the platform layer.
//
// Threading: a Renderer and its textures belong to the thread that created the Renderer (SDL's
// renderers are single-threaded). DecodeImage*, SavePng and FontFace may be used on any thread;
// one FontFace is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvwin::backend {

// Same layout as the toolkit's vertex: position, colour bytes r, g, b, a, texture coordinates.
struct RenderVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};
static_assert(sizeof(RenderVertex) == 20, "RenderVertex matches the toolkit's vertex");

struct RenderRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// A picture in memory: 32-bit pixels 0xAARRGGBB, rows `width` pixels apart.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

enum class ImageKind { kUnknown, kBmp, kJpeg, kTga, kPng, kGif, kOther };

class RenderTexture;  // owned by its Renderer

class Renderer {
 public:
  // A renderer on `window` (an opaque backend window, see RenderWindowFor) with a back buffer of
  // width x height. Null when the toolkit cannot make one. No vertical-blank wait. `software`
  // asks for the toolkit's software renderer whatever the display offers: for windows that show
  // still pictures, where an accelerated renderer (on machines without a GPU driver, OpenGL over
  // Mesa's llvmpipe: its compiler, a thread a core and a hundred MB) buys nothing.
  static std::unique_ptr<Renderer> Create(void* window, int width, int height, bool software = false);
  virtual ~Renderer() = default;

  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;
  // True once the toolkit reported that its render targets or device were lost; stays true
  // until the renderer is rebuilt.
  virtual bool Lost() const = 0;
  virtual void MarkLost() = 0;
  // Rebuilds the toolkit renderer and the back buffer with a new size. Every texture made
  // before is gone (their handles stay valid objects and report a new generation).
  virtual bool Rebuild(int width, int height) = 0;
  // Counts rebuilds, so texture holders know when to upload again.
  virtual uint64_t Generation() const = 0;
  // True once after the window asked for its picture again (exposed, shown, restored, resized)
  // or the renderer was built or reset: the next frame must be presented even if unchanged.
  virtual bool TakeRedrawRequest() = 0;
  // The toolkit's name for the renderer in use ("software", "opengl", ...), for diagnostics.
  virtual std::string DriverName() const = 0;

  // Clip for drawing and clearing; null: none.
  virtual void SetClip(const RenderRect* rect) = 0;
  // Fills the clip (or the whole back buffer) with the colour, replacing alpha too.
  virtual void Fill(const RenderRect* rect, uint32_t argb) = 0;

  // Textures hold 0xAARRGGBB pixels and blend as straight (not premultiplied) alpha.
  virtual RenderTexture* CreateTexture(int width, int height) = 0;
  virtual bool UpdateTexture(RenderTexture* texture, const RenderRect& rect, const uint32_t* pixels,
                             int pitchBytes) = 0;
  virtual void DestroyTexture(RenderTexture* texture) = 0;
  // Smooth (linear) or exact (nearest) sampling when the texture is stretched.
  virtual void SetTextureLinear(RenderTexture* texture, bool linear) = 0;

  // Triangles, every three indices one; blended. texture null: vertex colours only.
  virtual void DrawTriangles(RenderTexture* texture, const RenderVertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;
  virtual void DrawLines(const float* xy, int pointCount, uint32_t argb) = 0;
  virtual void DrawPoints(const float* xy, int pointCount, uint32_t argb) = 0;

  // Copies `source` of the back buffer to `dest` of the window and shows it. Null rectangles
  // mean the whole back buffer / the window.
  virtual bool Present(const RenderRect* source, const RenderRect* dest) = 0;
  // As Present, but copies only `part` of the source (back-buffer coordinates) where source and
  // destination are the same size: the rest of the window keeps what it showed. Null: all.
  virtual bool PresentPart(const RenderRect* source, const RenderRect* dest, const RenderRect* part) = 0;
  // What the last Present showed, as the window holds it (opaque pixels). False before the
  // first Present.
  virtual bool ReadPresented(Image* out) = 0;
  // The back buffer as drawn so far (opaque pixels).
  virtual bool ReadBackBuffer(Image* out) = 0;
};

// The backend window a renderer draws into for the window handle value `key`, made hidden at
// width x height on first use and kept until every user released it. A window the display side
// attached to the handle (qvwin::detail::GetBackendWindow) is used as it stands. Null when video
// cannot start.
void* AcquireRenderWindow(void* key, int width, int height);
void ReleaseRenderWindow(void* key);

// Decodes a picture (PNG, JPEG, BMP, TGA, GIF, ...) to 0xAARRGGBB; any thread.
bool DecodeImage(const void* data, size_t size, Image* out, ImageKind* kind);
bool DecodeImageFile(const std::string& hostPath, Image* out, ImageKind* kind);
// Decodes through SDL_image whatever the kind, PNG too (DecodeImage decodes PNG with libpng
// directly): the texels the PNG decoder is checked against.
bool DecodeImageThroughToolkit(const void* data, size_t size, Image* out);
// Writes a PNG file; any thread.
bool SavePng(const Image& image, const std::string& hostPath);

// A text face matched by name and rasterised per glyph.
struct FontRequest {
  std::string face;  // UTF-8 family name as the caller gave it
  int height = 0;    // > 0: cell height in pixels; < 0: em height; 0: default
  int weight = 0;    // >= 600: bold
  bool italic = false;
  bool antialiased = true;
};

struct GlyphBitmap {
  int advance = 0;  // pen advance in pixels
  int left = 0;     // bitmap's left edge relative to the pen
  int width = 0;
  int height = 0;   // the bitmap spans the line's cell: its top is the cell's top
  std::vector<uint8_t> coverage;  // width x height, 0..255
};

class FontFace {
 public:
  static std::unique_ptr<FontFace> Open(const FontRequest& request);
  virtual ~FontFace() = default;
  virtual int CellHeight() const = 0;
  // Advance of a character (0 for one no face can draw, except the replacement).
  virtual int Advance(char32_t c) = 0;
  virtual bool Render(char32_t c, GlyphBitmap* out) = 0;
  // The file and family fontconfig chose, for diagnostics and tests.
  virtual std::string Description() const = 0;
};

// SDL_ttf faces open now. Font faces of the same file, size, style and smoothing share one, and
// it closes with the last of them. For tests.
int OpenTtfFontCount();

}  // namespace qvwin::backend

namespace qvwin::backend {
// The desktop's size in pixels (starts video); false when there is no display to ask.
bool DisplaySize(int* width, int* height);
}  // namespace qvwin::backend
