// ID3DXFont: glyphs rasterised once into atlas pages (white, coverage in alpha) and drawn as
// quads whose vertex colour is the text colour, through the sprite batch when one is given.
#include "platform/d3d9/font.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <unordered_map>

#include "platform/d3d9/com_object.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/sprite.h"
#include "platform/d3d9/text_layout.h"
#include "platform/win32/kernel/codepage.h"

namespace qvwin::d3d9 {

namespace {

class Font;

// Every Font from construction to destruction, guarded by the mutex, so FontMetricsOfDC can map a
// device-context value back to its font.
struct LiveFonts {
  std::mutex mutex;
  std::set<Font*> fonts;
};

LiveFonts& Live() {
  // Never deleted, so fonts destroyed late at exit still find the registry intact.
  static LiveFonts* live = new LiveFonts;  // used until the process ends
  return *live;
}

// Each atlas page is a square texture of this many texels; once kMaxPages are full the whole atlas
// is rebuilt.
constexpr int kPageSize = 512;
constexpr int kMaxPages = 8;

class Font final : public DeviceChild<ID3DXFont>, public LossListener, public FontMetrics {
 public:
  Font(Device* device, const D3DXFONT_DESCA& desc, std::unique_ptr<backend::FontFace> face)
      : DeviceChild(device), desc_(desc), face_(std::move(face)) {
    device_->AddLossListener(this, false);
    std::lock_guard<std::mutex> lock(Live().mutex);
    Live().fonts.insert(this);
  }


  HRESULT GetDescA(D3DXFONT_DESCA* desc) override {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
  }
  // The handle given out is this font's own FontMetrics address, which FontMetricsOfDC recognises
  // by comparing against the live fonts.
  HDC GetDC() override { return reinterpret_cast<HDC>(static_cast<FontMetrics*>(this)); }

  INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR color) override {
    if (!text || !rect) return 0;
    // A negative count means the string runs to its terminating zero.
    size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    std::u16string wide;
    if (length > 0) {
      // The first call sizes the UTF-16 result in the ANSI code page; if conversion fails nothing
      // is drawn and 0 is returned.
      int needed = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
      if (needed <= 0) return 0;
      wide.resize(static_cast<size_t>(needed));
      MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), wide.data(), needed);
    }
    return Draw(sprite, CodePointsOf(wide.data(), wide.size()), rect, format, color);
  }

  INT DrawTextW(ID3DXSprite* sprite, LPCWSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR color) override {
    if (!text || !rect) return 0;
    size_t length = 0;
    if (count < 0) {
      while (text[length]) ++length;
    } else {
      length = static_cast<size_t>(count);
    }
    return Draw(sprite, CodePointsOf(text, length), rect, format, color);
  }

  // Page textures are retired, but their pixels stay in memory, so PreparePage can create and
  // fully re-upload them after the device returns.
  HRESULT OnLostDevice() override {
    ReleasePages();
    device_->SetListenerLost(this, true);
    return D3D_OK;
  }
  HRESULT OnResetDevice() override {
    device_->SetListenerLost(this, false);
    return D3D_OK;
  }

  int CellHeight() override { return face_->CellHeight(); }
  // Advances are cached per character, so layout and GDI measuring ask the face only once per code
  // point.
  int Advance(char32_t c) override {
    auto it = advances_.find(c);
    if (it != advances_.end()) return it->second;
    int advance = face_->Advance(c);
    advances_.emplace(c, advance);
    return advance;
  }

 private:
  struct Glyph {
    int page = -1;  // -1: nothing to draw
    // x and y are the glyph's texel position in its page, and left is its horizontal offset from
    // the pen.
    int x = 0, y = 0, width = 0, height = 0, left = 0;
  };
  struct Page {
    // The texture is valid only while generation equals the renderer's; pixels holds the whole
    // page in memory as ARGB, and the shelf fields track the current row's left edge, top and
    // tallest glyph.
    backend::RenderTexture* handle = nullptr;
    uint64_t generation = 0;
    std::vector<uint32_t> pixels;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyTop = 0, dirtyBottom = 0;  // rows to upload
  };

  // Unregistering first means no DC lookup can reach a font part way through destruction.
  ~Font() override {
    {
      std::lock_guard<std::mutex> lock(Live().mutex);
      Live().fonts.erase(this);
    }
    // Quads of this font's pages may still wait in the batch.
    if (!pages_.empty()) device_->SharedBatch().Submit();
    for (Page& page : pages_) device_->Core()->Retire(page.handle, page.generation);
    device_->RemoveLossListener(this);
  }

  INT Draw(ID3DXSprite* sprite, const std::u32string& text, LPRECT rect, DWORD format, D3DCOLOR color) {
    if (text.empty()) {
      // Empty text with DT_CALCRECT collapses the rectangle to zero size at its top-left corner.
      if (format & DT_CALCRECT) rect->right = rect->left, rect->bottom = rect->top;
      return 0;
    }
    // Layout measures through this font's Advance, the same numbers GDI measuring gets through
    // FontMetrics.
    TextLayout layout = LayOutText(text, *rect, format, face_->CellHeight(), [this](char32_t c) { return Advance(c); });
    if (format & DT_CALCRECT) {
      rect->right = rect->left + layout.maxWidth;
      rect->bottom = rect->top + layout.height;
      return layout.result;
    }
    // When the device cannot draw, the laid-out result is still returned, though no quads are
    // queued.
    if (!device_->CanDraw()) return layout.result;
    SpriteBatch* batch = OpenSpriteBatch(sprite);
    // A sprite belonging to another device is ignored, and the text is then drawn and submitted on
    // its own.
    if (batch && batch->OwnerDevice() != device_) batch = nullptr;
    const D3DXMATRIX* transform = batch ? &batch->Transform() : nullptr;
    bool clip = !(format & DT_NOCLIP);
    const RECT bounds = *rect;
    for (const LayoutLine& line : layout.lines) {
      // Lines wholly above or below the rectangle are skipped before any of their glyphs is
      // rendered.
      if (clip && (line.y >= bounds.bottom || line.y + face_->CellHeight() <= bounds.top)) continue;
      int pen = line.x;
      for (char32_t c : line.text) {
        const Glyph& glyph = GlyphOf(c);
        int advance = Advance(c);
        if (glyph.page >= 0) {
          float x0 = static_cast<float>(pen + glyph.left), y0 = static_cast<float>(line.y);
          float x1 = x0 + glyph.width, y1 = y0 + glyph.height;
          float u0 = static_cast<float>(glyph.x), v0 = static_cast<float>(glyph.y);
          float u1 = u0 + glyph.width, v1 = v0 + glyph.height;
          bool visible = true;
          if (clip) {
            // Cut the quad and its texels together, so clipped glyphs keep their scale.
            if (x0 < bounds.left) u0 += bounds.left - x0, x0 = static_cast<float>(bounds.left);
            if (y0 < bounds.top) v0 += bounds.top - y0, y0 = static_cast<float>(bounds.top);
            if (x1 > bounds.right) u1 -= x1 - bounds.right, x1 = static_cast<float>(bounds.right);
            if (y1 > bounds.bottom) v1 -= y1 - bounds.bottom, y1 = static_cast<float>(bounds.bottom);
            visible = x0 < x1 && y0 < y1;
          }
          if (visible) {
            // Any rows placed since the last upload are sent to the texture before the quad that
            // samples them is queued.
            backend::RenderTexture* handle = PreparePage(glyph.page);
            if (handle)
              AppendQuad(device_, transform, handle, nullptr, x0, y0, x1, y1, u0 / kPageSize, v0 / kPageSize,
                         u1 / kPageSize, v1 / kPageSize, color);
          }
        }
        // The pen moves on for every character, including those with nothing to draw, such as
        // spaces.
        pen += advance;
      }
    }
    // Without a sprite the text is drawn at once, as by a sprite of its own.
    if (!batch) device_->SharedBatch().Submit();
    return layout.result;
  }

  // Each character is rendered at most once; glyphs that fail to render or are too large for a
  // page are cached with page -1 so they are not retried.
  const Glyph& GlyphOf(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    backend::GlyphBitmap bitmap;
    // The size limit leaves room for the one-texel gap that Place adds.
    if (face_->Render(c, &bitmap) && bitmap.width > 0 && bitmap.height > 0 && bitmap.width <= kPageSize - 2 &&
        bitmap.height <= kPageSize - 2) {
      Place(bitmap, &glyph);
    }
    return glyphs_.emplace(c, glyph).first->second;
  }

  void Place(const backend::GlyphBitmap& bitmap, Glyph* glyph) {
    int w = bitmap.width + 1, h = bitmap.height + 1;  // a transparent gap against bleeding
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    // Shelf packing: a glyph too wide for what is left of the row opens a new row below the
    // tallest glyph of the current one.
    if (page && page->shelfX + w > kPageSize) {
      page->shelfY += page->shelfHeight;
      page->shelfX = 0;
      page->shelfHeight = 0;
    }
    // A new page is started when there is none yet or the new row would pass the page's bottom.
    if (!page || page->shelfY + h > kPageSize) {
      if (static_cast<int>(pages_.size()) == kMaxPages) {
        // Full: start again. What the batch holds of the old pages is drawn first.
        device_->SharedBatch().Submit();
        for (Page& old : pages_) device_->Core()->Retire(old.handle, old.generation);
        pages_.clear();
        // Clearing the glyph cache makes every character render again into the fresh pages on its
        // next use.
        glyphs_.clear();
      }
      pages_.emplace_back();
      page = &pages_.back();
      // Alpha 0 with white colour, so the gaps and unused texels draw nothing.
      page->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0x00FFFFFFu);
      // dirtyTop above dirtyBottom marks no rows pending; the first Place narrows the range to its
      // glyph.
      page->dirtyTop = kPageSize;
      page->dirtyBottom = 0;
    }
    glyph->page = static_cast<int>(pages_.size()) - 1;
    glyph->x = page->shelfX;
    glyph->y = page->shelfY;
    glyph->width = bitmap.width;
    glyph->height = bitmap.height;
    glyph->left = bitmap.left;
    for (int y = 0; y < bitmap.height; ++y) {
      uint32_t* row = page->pixels.data() + static_cast<size_t>(glyph->y + y) * kPageSize + glyph->x;
      const uint8_t* coverage = bitmap.coverage.data() + static_cast<size_t>(y) * bitmap.width;
      // For example, coverage 128 becomes 0x80FFFFFF, so the vertex colour is modulated by half.
      for (int x = 0; x < bitmap.width; ++x) row[x] = (static_cast<uint32_t>(coverage[x]) << 24) | 0x00FFFFFFu;
    }
    page->shelfX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    page->dirtyTop = std::min(page->dirtyTop, glyph->y);
    page->dirtyBottom = std::max(page->dirtyBottom, glyph->y + glyph->height);
  }

  backend::RenderTexture* PreparePage(int index) {
    Page& page = pages_[static_cast<size_t>(index)];
    backend::Renderer* renderer = device_->Core()->renderer.get();
    if (!renderer) return nullptr;
    // A handle from an older renderer generation is treated as gone; it is dropped here rather
    // than destroyed.
    if (page.handle && page.generation != renderer->Generation()) page.handle = nullptr;
    if (!page.handle) {
      page.handle = renderer->CreateTexture(kPageSize, kPageSize);
      page.generation = renderer->Generation();
      if (!page.handle) return nullptr;
      // Glyph edges stay crisp when the text is not stretched.
      renderer->SetTextureLinear(page.handle, false);
      // A new texture starts empty, so the whole page is marked for upload.
      page.dirtyTop = 0;
      page.dirtyBottom = kPageSize;
    }
    if (page.dirtyTop < page.dirtyBottom) {
      backend::RenderRect rows{0, page.dirtyTop, kPageSize, page.dirtyBottom - page.dirtyTop};
      // The row pitch is a full page width of 4-byte pixels, starting at the first dirty row.
      renderer->UpdateTexture(page.handle, rows, page.pixels.data() + static_cast<size_t>(page.dirtyTop) * kPageSize,
                              kPageSize * 4);
      page.dirtyTop = kPageSize;
      page.dirtyBottom = 0;
    }
    return page.handle;
  }

  void ReleasePages() {
    // Quads already batched would sample textures about to be retired, so they are dropped rather
    // than drawn.
    device_->SharedBatch().Discard();
    for (Page& page : pages_) {
      device_->Core()->Retire(page.handle, page.generation);
      page.handle = nullptr;
    }
  }

  D3DXFONT_DESCA desc_;
  std::unique_ptr<backend::FontFace> face_;
  std::unordered_map<char32_t, int> advances_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<Page> pages_;
};

}  // namespace

// A linear search under the registry lock; any value that is not a live font's handle yields null.
FontMetrics* FontMetricsOfDC(HDC dc) {
  if (!dc) return nullptr;
  std::lock_guard<std::mutex> lock(Live().mutex);
  for (Font* font : Live().fonts)
    if (reinterpret_cast<HDC>(static_cast<FontMetrics*>(font)) == dc) return font;
  return nullptr;
}

}  // namespace qvwin::d3d9

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font) {
  if (!font) return D3DERR_INVALIDCALL;
  *font = nullptr;
  // Heights beyond 4096 pixels either way are rejected.
  if (!device || !desc || desc->Height > 4096 || desc->Height < -4096) return D3DERR_INVALIDCALL;
  // One byte larger than the field and zeroed, so the copied name is always terminated.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, desc->FaceName, LF_FACESIZE);  // need not be terminated within the field
  qvwin::backend::FontRequest request;
  // The face name is decoded as GBK into UTF-8 for the backend.
  request.face = qvwin::detail::GbkToUtf8Lossy(face);
  request.height = desc->Height;
  request.weight = static_cast<int>(desc->Weight);
  request.italic = desc->Italic != 0;
  // The cell is the height's magnitude, or 12 when it is 0; for example Height -14 gives 14, so
  // default quality stays unsmoothed, while Height 20 gives 20 and is antialiased.
  int cell = desc->Height > 0 ? desc->Height : (desc->Height < 0 ? -desc->Height : 12);
  // Unsmoothed small text, as Windows draws its Chinese faces at 12 to 16 pixels.
  request.antialiased = desc->Quality == ANTIALIASED_QUALITY || desc->Quality == CLEARTYPE_QUALITY ||
                        (desc->Quality != NONANTIALIASED_QUALITY && cell > 16);
  std::unique_ptr<qvwin::backend::FontFace> opened = qvwin::backend::FontFace::Open(request);
  if (!opened) return D3DERR_NOTAVAILABLE;
  *font = new (std::nothrow) qvwin::d3d9::Font(static_cast<qvwin::d3d9::Device*>(device), *desc, std::move(opened));
  return *font ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName,
                        ID3DXFont** font) {
  D3DXFONT_DESCA desc;
  // Zeroing leaves every field not set below at zero, including the rest of the face name.
  std::memset(&desc, 0, sizeof desc);
  desc.Height = height;
  desc.Width = width;
  desc.Weight = weight;
  desc.MipLevels = mipLevels;
  desc.Italic = italic;
  desc.CharSet = static_cast<BYTE>(charSet);
  desc.OutputPrecision = static_cast<BYTE>(outputPrecision);
  desc.Quality = static_cast<BYTE>(quality);
  desc.PitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most LF_FACESIZE - 1 bytes are copied, so the field's last byte stays zero.
  if (faceName) std::strncpy(desc.FaceName, faceName, LF_FACESIZE - 1);
  return D3DXCreateFontIndirectA(device, &desc, font);
}
