// ATL's CImage: a 32-bit DIB section with its size, pitch and alpha flag, loaded from a picture
// file, a stream or a bitmap resource, and drawn with AlphaBlend or a plain copy. Also the
// HGLOBAL stream pictures are read through (CreateStreamOnHGlobal, IStream).
//
// Implemented: Create (32 bits), Load (a file path in Windows form, or an IStream: PNG, JPEG,
// BMP, GIF, TGA), LoadFromResource (RT_BITMAP: a BITMAPINFOHEADER of 24 or 32 bits and its
// rows), Destroy, IsNull, GetWidth, GetHeight, GetPitch, GetBPP, GetBits, GetPixelAddress,
// Draw, AlphaBlend, BitBlt, GetDC and ReleaseDC, operator HBITMAP. Pixels are stored as decoded,
// not premultiplied; a picture has an alpha channel when any pixel is not opaque.
// Not implemented: saving, palettes, bit depths other than 32, transparent colours.
#pragma once

#include "platform/d3d9/unknown.h"
#include "platform/gdi/wingdi.h"
#include "platform/win32/kernel/global_memory.h"


// The stream a picture is read from: only what loading needs.
struct IStream {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Up to `size` bytes; *read gets how many came (0 at the end).
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;

 protected:
  virtual ~IStream() = default;
};
typedef IStream* LPSTREAM;

// A stream over movable global memory, read from its start; with deleteOnRelease the memory is
// freed with the stream.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream);

class CImage {
 public:
  CImage() = default;
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  virtual ~CImage();

  BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
  HRESULT Load(LPCSTR file);
  HRESULT Load(IStream* stream);
  void LoadFromResource(HINSTANCE module, UINT id);
  void Destroy();
  bool IsNull() const { return m_hBitmap == nullptr; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetPitch() const { return m_nPitch; }
  int GetBPP() const { return m_nBPP; }
  void* GetBits() { return m_pBits; }
  void* GetPixelAddress(int x, int y);
  bool HasAlphaChannel() const { return m_bHasAlphaChannel; }
  operator HBITMAP() const { return m_hBitmap; }

  BOOL Draw(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh) const;
  BOOL Draw(HDC dc, int x, int y) const { return Draw(dc, x, y, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight); }
  BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, BYTE alpha = 0xFF,
                  BYTE op = AC_SRC_OVER) const;
  BOOL AlphaBlend(HDC dc, int x, int y, BYTE alpha = 0xFF, BYTE op = AC_SRC_OVER) const {
    return AlphaBlend(dc, x, y, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight, alpha, op);
  }
  BOOL BitBlt(HDC dc, int x, int y, int width, int height, int sx, int sy, DWORD rop = SRCCOPY) const;
  // A memory DC holding the picture, shared by nested calls.
  HDC GetDC() const;
  void ReleaseDC() const;

 protected:
  // Takes decoded 0xAARRGGBB pixels (rows top first).
  bool Adopt(int width, int height, const uint32_t* pixels);

  HBITMAP m_hBitmap = nullptr;
  void* m_pBits = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nPitch = 0;
  int m_nBPP = 0;
  bool m_bHasAlphaChannel = false;
  mutable HDC m_hDC = nullptr;
  mutable int m_nDCRefCount = 0;
  mutable HGDIOBJ m_hOldBitmap = nullptr;
};
