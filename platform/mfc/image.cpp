// CImage and the HGLOBAL stream.
#include "platform/mfc/atlimage.h"

#include <cstring>
#include <vector>

#include "platform/backend/renderer.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/processes/resource.h"

namespace {

// Reference counted, starting at one reference that CreateStreamOnHGlobal hands to the caller. The
// last Release deletes it, freeing the memory when owns_ is set. The destructor is private, so
// only Release can destroy it.
class GlobalStream final : public IStream {
 public:
  GlobalStream(HGLOBAL memory, bool owns) : memory_(memory), owns_(owns) {}
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // Each call locks the block, copies up to size bytes from at_, and advances at_. At the end it
  // reports 0 bytes with S_OK, which is how Load(IStream*) stops: 10000 bytes read in 4096-byte
  // requests come as 4096, 4096, 1808, 0.
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    const SIZE_T total = GlobalSize(memory_);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(memory_));
    if (!data && total) return E_FAIL;
    // The inner min keeps total - at_ from wrapping below zero if at_ has reached or passed the
    // block's size.
    const SIZE_T count = std::min<SIZE_T>(size, total - std::min(at_, total));
    if (count) std::memcpy(buffer, data + at_, count);
    GlobalUnlock(memory_);
    at_ += count;
    if (read) *read = static_cast<ULONG>(count);
    return S_OK;
  }

 private:
  ~GlobalStream() override {
    if (owns_) GlobalFree(memory_);
  }
  HGLOBAL memory_;
  bool owns_;
  SIZE_T at_ = 0;
  ULONG references_ = 1;
};

// Rows of a bitmap resource: a BITMAPINFOHEADER of 24 or 32 bits, bottom-up unless its height
// is negative, rows padded to 4 bytes. False for anything else or too little data.
bool DecodeDib(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint32_t>* pixels) {
  BITMAPINFOHEADER header{};
  if (size < sizeof header) return false;
  std::memcpy(&header, data, sizeof header);
  // Each side is limited to 16384 pixels. A negative biHeight marks top-down rows; biHeight == 0
  // is refused.
  if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 || header.biWidth > 16384 ||
      header.biHeight == 0 || header.biHeight > 16384 || header.biHeight < -16384 || header.biPlanes != 1 ||
      header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32))
    return false;
  const int w = header.biWidth, h = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const size_t bytesPerPixel = header.biBitCount / 8u;
  // Rows are rounded up to a multiple of 4 bytes: a 3-pixel 24-bit row holds 9 bytes and occupies
  // 12.
  const size_t stride = (static_cast<size_t>(w) * bytesPerPixel + 3) & ~size_t{3};
  // Pixels follow the header, whose real size is biSize, and biClrUsed colour-table entries of 4
  // bytes each.
  const size_t offset = header.biSize + header.biClrUsed * 4u;
  // Dividing rather than multiplying avoids overflow in the fit check: with a stride of 12 and 100
  // bytes after offset, at most 8 rows fit.
  if (offset > size || (size - offset) / stride < static_cast<size_t>(h)) return false;
  pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    // For a bottom-up bitmap, output row 0 reads the last stored row.
    const int row = header.biHeight > 0 ? h - 1 - y : y;
    const uint8_t* in = data + offset + static_cast<size_t>(row) * stride;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = in + static_cast<size_t>(x) * bytesPerPixel;
      // A 32-bit bitmap resource's fourth byte carries no alpha for GDI: it is shown opaque.
      (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace

// Ownership of memory passes to the stream only when deleteOnRelease is set; the caller must
// Release the stream it receives.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream) {
  if (!stream || !memory) return E_FAIL;
  *stream = new GlobalStream(memory, deleteOnRelease != FALSE);
  return S_OK;
}

CImage::~CImage() { Destroy(); }

// Flags are ignored and only 32 bits is accepted. The pixels start as zero, which Adopt would
// count as transparent, so the alpha flag is cleared afterwards.
BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD) {
  Destroy();
  if (bitsPerPixel != 32) return FALSE;
  std::vector<uint32_t> clear(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0), 0);
  if (!Adopt(width, height, clear.data())) return FALSE;
  m_bHasAlphaChannel = false;
  return TRUE;
}

// Destroy runs first, so on failure the image is left null. Pixels are copied into a new top-down
// DIB section, so row 0 is the top and the pitch is exactly width * 4. The alpha flag is set at
// the first pixel whose top byte is not 0xFF, and the scan stops there.
bool CImage::Adopt(int width, int height, const uint32_t* pixels) {
  Destroy();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::memcpy(bits, pixels, count * 4);
  m_hBitmap = bitmap;
  m_pBits = bits;
  m_nWidth = width;
  m_nHeight = height;
  m_nPitch = width * 4;
  m_nBPP = 32;
  m_bHasAlphaChannel = false;
  for (size_t i = 0; i < count && !m_bHasAlphaChannel; ++i) m_bHasAlphaChannel = (pixels[i] >> 24) != 0xFF;
  return true;
}

// The path is converted to host form, and an empty result counts as failure.
HRESULT CImage::Load(LPCSTR file) {
  const std::string host = file ? qvwin::HostPath(file) : std::string();
  if (host.empty()) return E_FAIL;
  qvwin::backend::Image image;
  if (!qvwin::backend::DecodeImageFile(host, &image, nullptr)) return E_FAIL;
  return Adopt(image.width, image.height, image.pixels.data()) ? S_OK : E_FAIL;
}

HRESULT CImage::Load(IStream* stream) {
  if (!stream) return E_FAIL;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (;;) {
    ULONG got = 0;
    // Data is gathered in 4096-byte chunks until a read returns zero bytes; any result other than
    // S_OK fails the load.
    if (stream->Read(chunk, sizeof chunk, &got) != S_OK) return E_FAIL;
    if (got == 0) break;
    // Pictures are bounded: 64 MiB is far beyond any of the suite's.
    if (bytes.size() + got > (64u << 20)) return E_FAIL;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  qvwin::backend::Image image;
  if (bytes.empty() || !qvwin::backend::DecodeImage(bytes.data(), bytes.size(), &image, nullptr)) return E_FAIL;
  return Adopt(image.width, image.height, image.pixels.data()) ? S_OK : E_FAIL;
}

// Destroy runs first, so when the resource is missing or cannot be decoded the image is left null,
// which callers detect with IsNull.
void CImage::LoadFromResource(HINSTANCE module, UINT id) {
  Destroy();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
  if (!resource) return;
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (data && DecodeDib(data, SizeofResource(module, resource), &width, &height, &pixels)) {
    Adopt(width, height, pixels.data());
  }
}

// A memory DC still held from GetDC is torn down first, with the original bitmap selected back, so
// the bitmap is no longer selected when DeleteObject runs. The DC count is reset to zero.
void CImage::Destroy() {
  if (m_hDC) {
    SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_nDCRefCount = 0;
  }
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = m_nPitch = m_nBPP = 0;
  m_bHasAlphaChannel = false;
}

// Out-of-range coordinates give null. Because rows are top-down, on a 10-pixel-wide image (pitch
// 40) the pixel (3, 2) is at byte 2 * 40 + 3 * 4 = 92.
void* CImage::GetPixelAddress(int x, int y) {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return nullptr;
  return static_cast<uint8_t*>(m_pBits) + static_cast<ptrdiff_t>(y) * m_nPitch + x * 4;
}

// The first call creates a memory DC and selects the bitmap into it; later calls reuse it and
// count. Each GetDC must be paired with ReleaseDC, and the DC is deleted when the count returns to
// zero.
HDC CImage::GetDC() const {
  if (!m_hBitmap) return nullptr;
  if (!m_hDC) {
    m_hDC = CreateCompatibleDC(nullptr);
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
  }
  ++m_nDCRefCount;
  return m_hDC;
}

void CImage::ReleaseDC() const {
  if (!m_hDC || --m_nDCRefCount > 0) return;
  SelectObject(m_hDC, m_hOldBitmap);
  DeleteDC(m_hDC);
  m_hDC = nullptr;
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, BYTE alpha,
                        BYTE op) const {
  HDC source = GetDC();
  if (!source) return FALSE;
  // AC_SRC_ALPHA is used only when some pixel is not opaque; otherwise only the constant alpha
  // applies.
  const BLENDFUNCTION blend{op, 0, alpha, static_cast<BYTE>(m_bHasAlphaChannel ? AC_SRC_ALPHA : 0)};
  const BOOL done = ::AlphaBlend(dc, x, y, width, height, source, sx, sy, sw, sh, blend);
  ReleaseDC();
  return done;
}

BOOL CImage::Draw(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh) const {
  // A picture with any non-opaque pixel goes through AlphaBlend at full constant alpha. Others are
  // copied with StretchBlt, which scales the source rectangle to the destination.
  if (m_bHasAlphaChannel) return AlphaBlend(dc, x, y, width, height, sx, sy, sw, sh);
  HDC source = GetDC();
  if (!source) return FALSE;
  const BOOL done = ::StretchBlt(dc, x, y, width, height, source, sx, sy, sw, sh, SRCCOPY);
  ReleaseDC();
  return done;
}

BOOL CImage::BitBlt(HDC dc, int x, int y, int width, int height, int sx, int sy, DWORD rop) const {
  HDC source = GetDC();
  if (!source) return FALSE;
  const BOOL done = ::BitBlt(dc, x, y, width, height, source, sx, sy, rop);
  ReleaseDC();
  return done;
}
