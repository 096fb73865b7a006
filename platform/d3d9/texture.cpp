// Managed textures and the D3DX texture makers. Pictures decode on the calling thread (the
// resource loader's threads); the pixels reach the renderer on the thread that draws.
#include <algorithm>
#include <new>

#include "platform/d3d9/com_object.h"
#include "platform/d3d9/device.h"
#include "platform/win32/kernel/files/paths.h"

namespace qvwin::d3d9 {

// Fills width x height texels, counted in size_t, with opaque black for X8R8G8B8 and transparent
// black otherwise. A bad_alloc from the vector reaches MakeTextureOf.
TextureData::TextureData(std::shared_ptr<DeviceCore> core, int width_, int height_, D3DFORMAT format_)
    : width(width_), height(height_), format(format_),
      pixels(static_cast<size_t>(width_) * height_, format_ == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u),
      core_(std::move(core)) {}

// Takes over `texels` without checking their number; FromImage passes them only when they hold
// exactly width x height.
TextureData::TextureData(std::shared_ptr<DeviceCore> core, int width_, int height_, D3DFORMAT format_,
                         std::vector<uint32_t>&& texels)
    : width(width_), height(height_), format(format_), pixels(std::move(texels)), core_(std::move(core)) {}

// Hands the renderer texture and the generation it was made in to the core. Prepare may have left
// the handle null.
TextureData::~TextureData() { core_->Retire(handle_, handleGeneration_); }

// Only one lock is allowed at a time: a second Lock before Unlock returns false, which LockRect
// turns into D3DERR_INVALIDCALL.
bool TextureData::Lock() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (locked_) return false;
  locked_ = true;
  return true;
}

// Every unlock counts as a change: the new version makes the next Prepare upload the whole texture
// again.
void TextureData::Unlock() {
  std::lock_guard<std::mutex> lock(mutex_);
  locked_ = false;
  ++version_;
}

// Gives the renderer texture for drawing, creating and uploading it as needed. Off the render
// thread, or with no renderer, it returns null. The generation check reads handle_ before the
// mutex is taken.
backend::RenderTexture* TextureData::Prepare() {
  backend::Renderer* renderer = core_->renderer.get();
  if (!renderer || !core_->OnRenderThread()) return nullptr;
  // Forgetting the handle and resetting uploadedVersion_ makes the steps below create and fill a
  // new one.
  if (handle_ && handleGeneration_ != renderer->Generation()) {
    handle_ = nullptr;  // the renderer was rebuilt and took its textures with it
    uploadedVersion_ = 0;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // While a lock is held the texels may be half written, so the last upload (or null if there was
  // none) is drawn. An unchanged version also reuses the handle.
  if (locked_ || (handle_ && uploadedVersion_ == version_)) return handle_;
  if (!handle_) {
    handle_ = renderer->CreateTexture(width, height);
    handleGeneration_ = renderer->Generation();
    if (!handle_) return nullptr;
  }
  backend::RenderRect all{0, 0, width, height};
  if (format == D3DFMT_X8R8G8B8) {
    // The alpha byte of an X8 texel means nothing: draw it opaque.
    std::vector<uint32_t> opaque(pixels);
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    renderer->UpdateTexture(handle_, all, opaque.data(), width * 4);
  } else {
    renderer->UpdateTexture(handle_, all, pixels.data(), width * 4);
  }
  // The whole texture is uploaded at a pitch of width * 4 bytes. Recording the version stops
  // further uploads until the next Unlock.
  uploadedVersion_ = version_;
  return handle_;
}

// The COM object over a shared TextureData. DataOf hands the same data to drawing code, so the
// data can outlive this object.
class Texture final : public ComObject<IDirect3DTexture9> {
 public:
  Texture(Device* device, std::shared_ptr<TextureData> data) : core_(device->Core()), data_(std::move(data)) {}


  // Returns the core's device with a reference added, or fails when the core holds none.
  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = core_->device;
    if (!*device) return D3DERR_INVALIDCALL;
    (*device)->AddRef();
    return D3D_OK;
  }
  DWORD GetLevelCount() override { return 1; }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }

  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
    // Only level 0 exists. The description reports the managed pool and the texture's own format
    // and size.
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{data_->format, D3DRTYPE_SURFACE, 0, D3DPOOL_MANAGED, D3DMULTISAMPLE_NONE, 0,
                            static_cast<UINT>(data_->width), static_cast<UINT>(data_->height)};
    return D3D_OK;
  }

  // A managed texture's lock reads and writes the kept copy, so even D3DLOCK_DISCARD returns
  // the current texels (the record loader writes only the alpha bytes).
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) override {
    if (level != 0 || !locked) return D3DERR_INVALIDCALL;
    RECT area{0, 0, data_->width, data_->height};
    if (rect) {
      // The rectangle must be non-empty and lie inside the texture.
      if (rect->left < 0 || rect->top < 0 || rect->right > data_->width || rect->bottom > data_->height ||
          rect->left >= rect->right || rect->top >= rect->bottom)
        return D3DERR_INVALIDCALL;
      area = *rect;
    }
    if (!data_->Lock()) return D3DERR_INVALIDCALL;
    locked->Pitch = data_->width * 4;
    // pBits points at the rectangle's first texel inside the full buffer, and the pitch is a full
    // row. Example: width 64 and a rectangle from (8, 4) give 4 * 64 + 8 = 264 texels in, at a
    // pitch of 256 bytes.
    locked->pBits = data_->pixels.data() + static_cast<size_t>(area.top) * data_->width + area.left;
    return D3D_OK;
  }

  HRESULT UnlockRect(UINT level) override {
    if (level != 0) return D3DERR_INVALIDCALL;
    data_->Unlock();
    return D3D_OK;
  }

  const std::shared_ptr<TextureData>& Data() const { return data_; }

 private:
  ~Texture() = default;
  std::shared_ptr<DeviceCore> core_;
  std::shared_ptr<TextureData> data_;
};

std::shared_ptr<TextureData> DataOf(IDirect3DBaseTexture9* texture) {
  // Every texture a caller can hold was made here.
  if (!texture) return nullptr;
  // Casts twice: from base texture to IDirect3DTexture9, then to Texture.
  return static_cast<Texture*>(static_cast<IDirect3DTexture9*>(texture))->Data();
}

namespace {

// Both D3DFMT_UNKNOWN and D3DX_DEFAULT mean A8R8G8B8.
D3DFORMAT TextureFormat(D3DFORMAT format) {
  return format == D3DFMT_UNKNOWN || format == static_cast<D3DFORMAT>(D3DX_DEFAULT) ? D3DFMT_A8R8G8B8 : format;
}

// texels: null for a texture of transparent black (opaque black for X8R8G8B8), or width × height
// texels to take over.
HRESULT MakeTextureOf(Device* device, int width, int height, D3DFORMAT format, std::vector<uint32_t>* texels,
                      IDirect3DTexture9** out, std::shared_ptr<TextureData>* data) {
  // *out is set to null only once device and out are known to be non-null; after that, every
  // failure leaves it null.
  if (!device || !out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  format = TextureFormat(format);
  if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  // Sides must be 1 to 16384, so a power of two from SizeFor that rounds above this fails here.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return D3DERR_INVALIDCALL;
  std::shared_ptr<TextureData> made;
  // Allocating the texels or the shared block can throw bad_alloc, which becomes E_OUTOFMEMORY.
  // With `texels`, the caller's vector is moved from.
  try {
    made = texels ? std::make_shared<TextureData>(device->Core(), width, height, format, std::move(*texels))
                  : std::make_shared<TextureData>(device->Core(), width, height, format);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  auto* texture = new (std::nothrow) Texture(device, made);
  if (!texture) return E_OUTOFMEMORY;
  if (data) *data = made;
  *out = texture;
  return D3D_OK;
}

}  // namespace

HRESULT MakeTexture(Device* device, int width, int height, D3DFORMAT format, IDirect3DTexture9** out,
                    std::shared_ptr<TextureData>* data) {
  return MakeTextureOf(device, width, height, format, nullptr, out, data);
}

namespace {

D3DXIMAGE_FILEFORMAT FileFormatOf(backend::ImageKind kind) {
  switch (kind) {
    case backend::ImageKind::kBmp: return D3DXIFF_BMP;
    case backend::ImageKind::kJpeg: return D3DXIFF_JPG;
    case backend::ImageKind::kTga: return D3DXIFF_TGA;
    case backend::ImageKind::kPng: return D3DXIFF_PNG;
    default: return D3DXIFF_BMP;
  }
}

// 0, D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE keep the picture's size. D3DX_DEFAULT rounds up to a
// power of two (100 gives 128, 64 stays 64). Any other value over 16384 gives -1, which FromImage
// rejects.
int SizeFor(UINT requested, int source) {
  if (requested == 0 || requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) return source;
  if (requested == D3DX_DEFAULT) {
    int size = 1;
    while (size < source) size <<= 1;
    return size;
  }
  return requested > 16384 ? -1 : static_cast<int>(requested);
}

HRESULT FromImage(IDirect3DDevice9* device, backend::Image& image, backend::ImageKind kind, UINT width,
                  UINT height, D3DFORMAT format, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                  IDirect3DTexture9** texture) {
  // info describes the decoded picture, not the texture. It is filled before any size check, so it
  // is set even when the call then fails.
  if (info) {
    *info = D3DXIMAGE_INFO{static_cast<UINT>(image.width), static_cast<UINT>(image.height), 1, 1, D3DFMT_A8R8G8B8,
                           D3DRTYPE_TEXTURE, FileFormatOf(kind)};
  }
  int w = SizeFor(width, image.width), h = SizeFor(height, image.height);
  if (w <= 0 || h <= 0) return D3DERR_INVALIDCALL;
  // The fast path needs an unchanged size, no colour key, A8R8G8B8 and a full pixel buffer, and it
  // leaves image.pixels moved from.
  if (w == image.width && h == image.height && colorKey == 0 && TextureFormat(format) == D3DFMT_A8R8G8B8 &&
      image.pixels.size() == static_cast<size_t>(w) * h) {
    // The picture is the texture as it stands: its texels are taken over, not copied.
    return MakeTextureOf(static_cast<Device*>(device), w, h, format, &image.pixels, texture, nullptr);
  }
  std::shared_ptr<TextureData> data;
  HRESULT result = MakeTexture(static_cast<Device*>(device), w, h, format, texture, &data);
  if (FAILED(result)) return result;
  // No filter: the picture keeps its size at the top left of a texture of another size.
  int rows = std::min(h, image.height), columns = std::min(w, image.width);
  // Rows and columns beyond the picture keep the blank fill, and those beyond the texture are cut.
  // Example: a 100 x 60 picture with D3DX_DEFAULT becomes 128 x 64, with 28 columns and 4 rows of
  // transparent black.
  for (int y = 0; y < rows; ++y) {
    const uint32_t* from = image.pixels.data() + static_cast<size_t>(y) * image.width;
    uint32_t* to = data->pixels.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < columns; ++x) {
      uint32_t p = from[x];
      if (colorKey != 0 && p == colorKey) p = 0;  // the key colour becomes transparent black
      // The key is compared with the whole ARGB value before X8R8G8B8 forces the alpha to 0xFF.
      if (data->format == D3DFMT_X8R8G8B8) p |= 0xFF000000u;
      to[x] = p;
    }
  }
  return D3D_OK;
}

}  // namespace

}  // namespace qvwin::d3d9

using qvwin::d3d9::FromImage;

// Decodes the whole picture only to report its size and kind.
HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info) {
  if (!data || size == 0 || !info) return D3DERR_INVALIDCALL;
  qvwin::backend::Image image;
  qvwin::backend::ImageKind kind;
  if (!qvwin::backend::DecodeImage(data, size, &image, &kind)) return D3DXERR_INVALIDDATA;
  *info = D3DXIMAGE_INFO{static_cast<UINT>(image.width), static_cast<UINT>(image.height), 1, 1, D3DFMT_A8R8G8B8,
                         D3DRTYPE_TEXTURE, qvwin::d3d9::FileFormatOf(kind)};
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD, D3DFORMAT format, D3DPOOL, DWORD,
                                            DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                            IDirect3DTexture9** texture) {
  // *texture is cleared before the other checks. The usage, pool, filter and palette arguments are
  // ignored.
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !data || size == 0) return D3DERR_INVALIDCALL;
  (void)mipLevels;  // one level whatever is asked
  qvwin::backend::Image image;
  qvwin::backend::ImageKind kind;
  if (!qvwin::backend::DecodeImage(data, size, &image, &kind)) return D3DXERR_INVALIDDATA;
  return FromImage(device, image, kind, width, height, format, colorKey, info, texture);
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                          IDirect3DTexture9** texture) {
  // Uses the picture's own size, A8R8G8B8, no colour key and no info.
  return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                             D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                             0, nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR path, UINT width, UINT height,
                                     UINT mipLevels, DWORD, D3DFORMAT format, D3DPOOL, DWORD, DWORD,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                     IDirect3DTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !path || !*path) return D3DERR_INVALIDCALL;
  (void)mipLevels;
  qvwin::backend::Image image;
  qvwin::backend::ImageKind kind;
  // The path is mapped to a host path before decoding, and a false from DecodeImageFile gives
  // D3DXERR_INVALIDDATA.
  if (!qvwin::backend::DecodeImageFile(qvwin::HostPath(path), &image, &kind)) return D3DXERR_INVALIDDATA;
  return FromImage(device, image, kind, width, height, format, colorKey, info, texture);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR path, IDirect3DTexture9** texture) {
  return D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                      nullptr, nullptr, texture);
}
