// The skinned label, progress bar, check box and edit box.
#pragma once

#include "login/skin/skin_dialog.h"

// A label: its picture over the client area, or its text in the window's font and its colour,
// on the dialog's picture.
class CSkinStatic : public CStatic {
 public:
  void SetTextColor(COLORREF colour) { m_crText = colour; }
  // Sets the text without flicker and repaints.
  void SetText(LPCSTR text);
  void SetStaticImage(UINT resourceId, HMODULE module, BYTE kind);

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  CSkinImage m_Image;
  COLORREF m_crText = 0;
};

// A progress bar drawn from a background picture and a bar of head, tiles and tail.
class CSkinProgress : public CWnd {
 public:
  // The position is the smaller of the two.
  void SetPos(int done, int total);
  BOOL SetBackImage(UINT resourceId, HMODULE module, BYTE kind);
  BOOL SetBarImages(UINT headId, UINT tileId, UINT tailId, HMODULE module, BYTE kind);
  int GetPos() const { return m_nPos; }
  int GetTotal() const { return m_nTotal; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point) override;

  // Where the head, tiles and tail go for a fill of `fill` pixels of `width`: their x
  // positions (the head's is 0 when drawn; an empty list draws nothing).
  struct BarLayout {
    bool head = false;
    std::vector<int> tiles;
    int tail = -1;  // -1: no tail
  };
  static BarLayout Layout(int fill, int width, int headWidth, int tileWidth, int tailWidth);

 protected:
  // The filled width in pixels as drawn; -1 when only the background shows.
  int DrawnFill() const;

  int m_nTotal = 1;
  int m_nPos = 0;
  CSkinImage m_ImageBack, m_ImageHead, m_ImageTile, m_ImageTail;
};

// The message a press on the progress bar posts to its parent.
constexpr UINT kProgressPressMessage = 1075;

// An automatic check box drawn from a picture of two cells side by side (clear, ticked).
class CSkinCheck : public CButton {
 public:
  void SetCheckImage(UINT resourceId, HMODULE module, BYTE kind);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 protected:
  CSkinImage m_Image;
};

// An edit box that lets the dialog's picture show through.
class CSkinEdit : public CEdit {
 public:
  explicit CSkinEdit(bool selectAllOnFocus = false) : m_bSelectAll(selectAllOnFocus) {}
  // The text, with the caret at its end and in view.
  void SetText(LPCSTR text);

  void OnSetFocus(CWnd* old) override;
  void OnKillFocus(CWnd* next) override;
  BOOL OnReflectedCommand(UINT code) override;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  bool HasFocus() const { return m_bFocus; }

 protected:
  bool m_bSelectAll;
  bool m_bFocus = false;
  COLORREF m_crText = RGB(0, 0, 0);
  CBrush m_brushBack;
};

// A brush of what the skinned dialogs show under `window`, for its background.
void MakeBackgroundBrush(CWnd* window, CBrush* brush);
