// The account combo box: owner-drawn rows whose texts are pointers the owner keeps, a picture
// drop button, and a delete area at the right end of each dropped row.
#pragma once

#include "login/skin/skin_button.h"
#include "login/skin/skin_controls.h"

// What the owner of an account combo box is told.
class IEditInputSink {
 public:
  virtual void OnAccountSelect(LPCSTR text, int row) = 0;
  virtual void OnAccountDelete(LPCSTR text, int row) = 0;

 protected:
  virtual ~IEditInputSink() = default;
};

class CSkinComboBox : public CComboBox {
 public:
  static constexpr UINT kDropButtonId = 13611;
  // The width, in pixels, of the delete area at the right end of each dropped row.
  static constexpr int kDeleteAreaWidth = 20;

  void SetText(LPCSTR text) { SetWindowText(text); }
  BOOL SetDropButtonImage(UINT resourceId, HMODULE module, BYTE kind, int cells);
  BOOL SetRowMarkImage(UINT resourceId, HMODULE module, BYTE kind);
  BOOL SetEditInputSink(IEditInputSink* sink);

  void PreSubclassWindow() override;
  int OnCreate(LPCREATESTRUCTA create) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) override;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  int CompareItem(LPCOMPAREITEMSTRUCT item) override;
  BOOL OnReflectedCommand(UINT code) override;

  CSkinButton& DropButton() { return m_btnDrop; }
  CEdit& EditField() { return m_edit; }

 protected:
  // Makes the drop button and takes the edit field; false (after telling the user) when the
  // button cannot be made.
  bool Attach();
  void PlaceDropButton();

  CEdit m_edit;
  CSkinButton m_btnDrop;
  CSkinImage m_ImageRowMark;
  IEditInputSink* m_pSink = nullptr;
  CBrush m_brushBack;
};
