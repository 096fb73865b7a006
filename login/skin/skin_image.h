// Pictures of the skinned windows: CSkinImage loads a bitmap or PNG resource (or a file) when
// first locked and keeps it while locked; CImageHandle locks an image for as long as it is
// drawn with.
#pragma once

#include "platform/mfc/afxwin.h"
#include "platform/mfc/atlimage.h"

// The source kinds of a picture.
constexpr BYTE kSkinBitmapResource = 0;
constexpr BYTE kSkinPngResource = 1;

class IGDIResource {
 public:
  // Loads on first use; the new lock count, 0 on failure.
  virtual int Lock() = 0;
  // The new lock count; the picture goes at 0.
  virtual int Unlock() = 0;
  virtual int GetLockCount() = 0;

 protected:
  virtual ~IGDIResource() = default;
};

class CSkinImage : public CImage, public IGDIResource {
 public:
  CSkinImage() = default;

  int Lock() override;
  int Unlock() override;
  int GetLockCount() override { return m_nLockCount; }

  // Frees the picture, forgets the file name, takes the new source and loads it at once; the
  // lock count stays.
  void SetLoadInfo(UINT resourceId, HMODULE module, BYTE kind);
  // A file in place of a resource (a Windows path; used when no module is set).
  void SetLoadInfo(LPCSTR fileName);
  bool IsSetLoadInfo() const { return m_hModule != nullptr || !m_strFileName.IsEmpty(); }
  // Draws the part of the picture at (sourceX, sourceY) at (x, y), leaving the pixels of the
  // colour key out.
  BOOL DrawImage(CDC* dc, int x, int y, int cx, int cy, int sourceX, int sourceY, COLORREF colourKey);
  BOOL DrawImage(CDC* dc, int x, int y, COLORREF colourKey);

 private:
  bool LoadSource();
  bool LoadPng();

  int m_nLockCount = 0;
  BYTE m_byResKind = kSkinBitmapResource;
  WORD m_wResID = 0;
  HMODULE m_hModule = nullptr;
  CString m_strFileName;
};

class IGDIResourceHandle {
 public:
  virtual bool IsValid() const = 0;
  virtual bool IsResourceValid() const = 0;
  virtual bool DetachResource() = 0;
  virtual bool AttachResource(CSkinImage* image) = 0;
  virtual ~IGDIResourceHandle() = default;
};

// Locks an image and holds it while drawing. Detaching and destruction only forget the image:
// an image stays loaded once it has been drawn.
class CImageHandle : public IGDIResourceHandle {
 public:
  CImageHandle() = default;
  explicit CImageHandle(CSkinImage* image) { AttachResource(image); }
  ~CImageHandle() override { DetachResource(); }
  bool IsValid() const override { return m_pImage != nullptr; }
  bool IsResourceValid() const override { return m_pImage && !m_pImage->IsNull(); }
  bool DetachResource() override {
    const bool had = m_pImage != nullptr;
    m_pImage = nullptr;
    return had;
  }
  bool AttachResource(CSkinImage* image) override;
  CSkinImage* operator->() const { return m_pImage; }

 private:
  CSkinImage* m_pImage = nullptr;
};
