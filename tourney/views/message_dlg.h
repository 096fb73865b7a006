// The match hall's message box of every error and notice: an icon, a caption, a message and an OK
// button over a background; built once, hidden until a message is set. In its recharge form the
// OK button opens the recharge page in the system's browser and a close button lets the player
// decline; either button returns the box to its normal form.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_base.h"

class CMessageDlg : public NEngine::CDxContainer {
 public:
  // The recharge page on the operator's user web host.
  static const char kRechargePage[];
  // The form flag's values.
  static constexpr uint8_t kFormRecharge = 0;
  static constexpr uint8_t kFormNormal = 1;

  CMessageDlg();
  ~CMessageDlg() override;
  CMessageDlg(const CMessageDlg&) = delete;
  CMessageDlg& operator=(const CMessageDlg&) = delete;

  void InitMessageDlg();
  // Shows the box centred, the message placed in the middle of the background's height, or hides
  // it.
  void ShowMessageDlg(bool show);
  // False for a null text or caption. Type 1 takes the normal icon, 2 the error icon, others keep
  // the icon. An empty caption sets the texts and shows nothing; an empty text clears the caption.
  bool SetMessage(const char* text, int type, const char* caption);
  // The recharge form: the close button shows and the OK button becomes the recharge button.
  void SetRechargeForm();

  uint8_t GetForm() const { return m_cbForm; }

  NEngine::CDxText& GetCaption() { return m_txtCaption; }
  NEngine::CEditBase& GetMessage() { return m_editMessage; }
  NEngine::CDxImage& GetIcon() { return m_imgIcon; }
  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }

 private:
  NEngine::TResult OnOk(const NEngine::CEventArgs& args);
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);
  void SetNormalForm();

  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgIcon;
  NEngine::CDxText m_txtCaption;
  NEngine::CEditBase m_editMessage;
  NEngine::CButton m_btnOk;
  NEngine::CButton m_btnClose;
  uint8_t m_cbForm;
};
