// The skinned dialog: one picture (with per-pixel transparency for PNG pictures) as its face,
// its controls placed in pixels (template units times 1.5) with the "宋体" font of 12 pixels,
// and a region of the picture by which the window can be dragged.
#pragma once

#include "login/skin/skin_image.h"

// One child of the dialog template, in template order.
struct StDlgItemBuildData {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  RECT rect{};  // the template's x, y, x + cx, y + cy, each times 1.5, truncated
  DWORD id = 0;
  WORD classOrdinal = 0;
  CString className;
  WORD titleOrdinal = 0;
  CString title;
  WORD extraCount = 0;
  HWND window = nullptr;
};

class CSkinDialog : public CDialog {
 public:
  CSkinDialog(UINT templateId, CWnd* parent);

  // The picture's source (then locked once); false when it cannot be loaded.
  BOOL LoadSkinImage(UINT resourceId, BYTE kind, HMODULE module);
  // Copies the region into the window region (made from the region's box on first use).
  void SetSkinRegion(CRgn* region);
  // The window takes the picture's size, in place.
  void SizeToSkin();
  // Draws the part of this dialog's picture that lies under `child` into the child's DC.
  virtual void DrawParentBackground(CDC* dc, CWnd* child);

  BOOL OnInitDialog() override;
  void OnPaint() override;
  LRESULT OnNcHitTest(CPoint point) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

  const CArray<StDlgItemBuildData>& BuildData() const { return m_arrItemData; }
  CSkinImage& SkinImage() { return m_ImageSkin; }

 protected:
  CSkinImage m_ImageSkin;
  CRgn m_rgnWindow;
  CFont m_DlgFont;
  CArray<StDlgItemBuildData> m_arrItemData;
};

// Paints, into `dc`, the pictures of the skinned dialogs `window` lies in, outermost first:
// what a transparent control shows through.
void DrawSkinParentsBackground(CDC* dc, CWnd* window);
