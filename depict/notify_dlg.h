// The sign-up window's notice popup: a skinned dialog of a caption, a word-wrapped message, one
// of two icons and an OK button that hides it. Its middle is see-through (pure red is its
// transparent colour) and its top strip is the drag handle.
#pragma once

#include "login/skin/skin_button.h"
#include "login/skin/skin_dialog.h"

class CNotifyDlg : public CSkinDialog {
 public:
  enum { IDD = 4000 };
  static constexpr UINT kOkButton = 1101;
  // Flag bits of SetNotifyText.
  static constexpr UINT kIconInfo = 1;  // icon 4013
  static constexpr UINT kIconWarn = 2;  // icon 4012

  // The module whose resources hold the popup's pictures.
  explicit CNotifyDlg(HMODULE module = nullptr) : CSkinDialog(IDD, nullptr), m_hModule(module) {}

  // The texts are shown as they stand, cut to their fields.
  void SetNotifyText(LPCSTR caption, LPCSTR message, UINT flags);
  const char* Caption() const { return m_szCaption; }
  const char* Message() const { return m_szMessage; }

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  HMODULE m_hModule;
  CFont m_Font;
  CSkinImage m_ImageBack;
  CSkinButton m_btnOk;
  CSkinImage m_ImageWarn, m_ImageInfo;
  UINT m_uFlags = 0;
  char m_szCaption[32] = {};
  char m_szMessage[256] = {};
};
