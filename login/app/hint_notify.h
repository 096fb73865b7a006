// The notice popup through which every message of Login reaches the player: a skinned dialog
// with a caption, a message, an icon and an OK button.
#pragma once

#include "login/skin/skin_button.h"
#include "login/skin/skin_dialog.h"

class CHintNotify : public CSkinDialog {
 public:
  enum { IDD = 135 };
  // Flag bits of SetHintText.
  static constexpr UINT kIconInfo = 1;   // icon 139
  static constexpr UINT kIconWarn = 2;   // icon 138 (wins over bit 0)
  static constexpr UINT kCloseOnOk = 4;  // OK closes the program's main window

  CHintNotify() : CSkinDialog(IDD, nullptr) {}

  void SetHintText(LPCSTR message, LPCSTR caption, UINT flags);
  const char* Caption() const { return m_szCaption; }
  const char* Message() const { return m_szMessage; }

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  CFont m_Font;
  CSkinImage m_ImageBack;
  CSkinButton m_btnOk;
  CSkinImage m_ImageWarn, m_ImageInfo;
  char m_szCaption[64] = {};
  char m_szMessage[260] = {};
  UINT m_uFlags = 0;
};

// Makes the window layered with `key` as its transparent colour.
void MakeColourKeyed(CWnd* window, COLORREF key);
// Loads the program's cursor 160 and makes it the pointer's.
void SetLoginCursor();
