// Picture buttons: CSkinButton draws one cell of a picture strip per state (normal, hovered,
// pressed, disabled) over the dialog's picture; CSkinButtonEx has four cells and reacts only
// inside its hot rectangle.
#pragma once

#include "login/skin/skin_dialog.h"

class CSkinButton : public CButton {
 public:
  // Id 0: false. Otherwise the picture's source, its number of cells, the button one cell
  // big (in place), repainted.
  BOOL SetButtonImage(UINT resourceId, HMODULE module, BYTE kind, int cells);
  void GetButtonSize(int& width, int& height);

  void PreSubclassWindow() override;
  int OnCreate(LPCREATESTRUCTA create) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  bool IsHovered() const { return m_bHover; }

 protected:
  bool m_bHover = false;
  CSkinImage m_ImageBtn;
  int m_nCellCount = 1;
};

class CSkinButtonEx : public CButton {
 public:
  BOOL SetButtonImage(UINT resourceId, HMODULE module, BYTE kind);
  void SetHotRect(const RECT& rect) { m_rcHot = rect; }

  void PreSubclassWindow() override;
  int OnCreate(LPCREATESTRUCTA create) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnEraseBkgnd(CDC*) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  bool IsHovered() const { return m_bHover; }

 protected:
  bool m_bHover = false;
  CSkinImage m_ImageBtn;
  CRect m_rcHot;
  bool m_bRepainting = false;  // the erase's own repaint is running
};

// The button style owner-drawn, as the skinned buttons make themselves.
void MakeOwnerDrawn(CWnd* button);
// Asks for WM_MOUSELEAVE when the pointer leaves the window.
void TrackLeave(CWnd* window);
