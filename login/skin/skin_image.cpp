// CSkinImage and CImageHandle.
#include "login/skin/skin_image.h"

#include <cstring>

#include "platform/win32/kernel/processes/resource.h"

void CSkinImage::SetLoadInfo(UINT resourceId, HMODULE module, BYTE kind) {
  Destroy();
  m_strFileName.Empty();
  // The resource id is truncated to a WORD; the lock count is left untouched.
  m_wResID = static_cast<WORD>(resourceId);
  m_hModule = module;
  m_byResKind = kind;
  LoadSource();
}

void CSkinImage::SetLoadInfo(LPCSTR fileName) {
  Destroy();
  m_strFileName = fileName;
  m_hModule = nullptr;
  m_wResID = 0;
  LoadSource();
}

bool CSkinImage::LoadSource() {
  // With no module the file name is used; an empty name fails.
  if (!m_hModule) return !m_strFileName.IsEmpty() && Load(m_strFileName) == S_OK;
  if (m_byResKind == kSkinBitmapResource) {
    LoadFromResource(m_hModule, m_wResID);
    return !IsNull();
  }
  // Any kind other than the two known ones fails to load.
  return m_byResKind == kSkinPngResource && LoadPng();
}

bool CSkinImage::LoadPng() {
  HRSRC resource = FindResourceA(m_hModule, MAKEINTRESOURCEA(m_wResID), "PNG");
  if (!resource) return false;
  const DWORD size = SizeofResource(m_hModule, resource);
  const void* data = LockResource(LoadResource(m_hModule, resource));
  if (!data || size == 0) return false;
  // The resource is copied into movable global memory because CreateStreamOnHGlobal needs an
  // HGLOBAL. With TRUE the stream frees that memory on Release, so it is freed by hand only when
  // creating the stream fails.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* copy = GlobalLock(memory);
  std::memcpy(copy, data, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    GlobalFree(memory);
    return false;
  }
  const HRESULT loaded = Load(stream);
  stream->Release();
  if (loaded != S_OK) return false;
  // AlphaBlend takes premultiplied colours.
  for (int y = 0; y < GetHeight(); ++y) {
    auto* pixel = static_cast<BYTE*>(GetPixelAddress(0, y));
    for (int x = 0; x < GetWidth(); ++x, pixel += 4) {
      const unsigned alpha = pixel[3];
      // For example, alpha 128 turns a channel of 200 into 100; alpha 0 gives 0, and alpha 255
      // leaves the channel as it was.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<BYTE>(pixel[c] * alpha / 255);
    }
  }
  return true;
}

int CSkinImage::Lock() {
  // Only the first lock loads, and only if the picture is not already loaded; a failed load
  // returns 0 and the count stays 0.
  if (m_nLockCount == 0 && IsNull() && !LoadSource()) return 0;
  return ++m_nLockCount;
}

int CSkinImage::Unlock() {
  // The count never drops below 0, and the picture is destroyed whenever the count is 0, even if
  // it already was.
  if (m_nLockCount > 0) --m_nLockCount;
  if (m_nLockCount == 0) Destroy();
  return m_nLockCount;
}

BOOL CSkinImage::DrawImage(CDC* dc, int x, int y, int cx, int cy, int sourceX, int sourceY, COLORREF colourKey) {
  // A missing DC, an unloaded picture or a non-positive size draws nothing and returns FALSE.
  if (!dc || IsNull() || cx <= 0 || cy <= 0) return FALSE;
  CDC image;
  image.Attach(GetDC());
  // The background colour decides which source colour becomes 1 when the colour picture is copied
  // into the one-bit mask.
  image.SetBkColor(colourKey);
  // A one-bit mask: 1 where the picture has the key colour.
  CDC mask;
  mask.CreateCompatibleDC(dc);
  CBitmap maskBitmap;
  maskBitmap.CreateBitmap(cx, cy, 1, 1, nullptr);
  CBitmap* oldMask = mask.SelectObject(&maskBitmap);
  mask.BitBlt(0, 0, cx, cy, &image, sourceX, sourceY, SRCCOPY);
  // The destination, combined: invert with the picture, keep it only under the mask, invert
  // again, so key pixels give the destination back and the rest the picture.
  CDC scratch;
  scratch.CreateCompatibleDC(dc);
  CBitmap scratchBitmap;
  scratchBitmap.CreateCompatibleBitmap(dc, cx, cy);
  CBitmap* oldScratch = scratch.SelectObject(&scratchBitmap);
  scratch.BitBlt(0, 0, cx, cy, dc, x, y, SRCCOPY);
  scratch.BitBlt(0, 0, cx, cy, &image, sourceX, sourceY, SRCINVERT);
  scratch.BitBlt(0, 0, cx, cy, &mask, 0, 0, SRCAND);
  scratch.BitBlt(0, 0, cx, cy, &image, sourceX, sourceY, SRCINVERT);
  dc->BitBlt(x, y, cx, cy, &scratch, 0, 0, SRCCOPY);
  scratch.SelectObject(oldScratch);
  mask.SelectObject(oldMask);
  // The DC is detached before ReleaseDC so that CImage, which owns it, releases it only once.
  image.Detach();
  ReleaseDC();
  return TRUE;
}

BOOL CSkinImage::DrawImage(CDC* dc, int x, int y, COLORREF colourKey) {
  return DrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, colourKey);
}

bool CImageHandle::AttachResource(CSkinImage* image) {
  // Any previous image is forgotten without being unlocked; a failed lock leaves the handle empty.
  DetachResource();
  if (!image || image->Lock() < 1) return false;
  m_pImage = image;
  return true;
}
