// The lobby's message box (the lobby makes two): caption "提示", an icon, the text, OK and, in
// the confirmation layout, cancel. It remembers the id of the text it shows, so the lobby can
// hide it for that id. OK runs the confirm callback (the second box's purchase) and hides the
// box; cancel hides it.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_base.h"

class CEventNotify : public NEngine::CDxContainer {
 public:
  // Style bits: 1 asks for the notice icon, 2 for the error icon; 100 is the confirmation layout.
  static constexpr uint8_t kNoticeIcon = 1;
  static constexpr uint8_t kErrorIcon = 2;
  static constexpr uint8_t kConfirmLayout = 100;
  using ConfirmCallback = void (*)(int32_t);

  CEventNotify();
  ~CEventNotify() override;
  CEventNotify(const CEventNotify&) = delete;
  CEventNotify& operator=(const CEventNotify&) = delete;

  void InitEventNotify();
  // The caption becomes "提示" and the text goes into the box; an id other than 0 is recorded.
  // An empty text shows nothing more. Otherwise the box shows, centred by its background: the
  // error icon for style bit 2, then the notice icon for bit 1 (so it wins), the confirmation
  // layout for 100 (which moves OK for good); style 0 keeps the last icon.
  void ShowNotify(const char* text, uint8_t style, int32_t id);
  int32_t GetNotifyID() const { return m_nBoxID; }
  void SetNotifyID(int32_t id) { m_nBoxID = id; }

  const BaseString& GetCaption() const { return m_txtCaption.GetText(); }
  BaseString GetNotifyText() const { return m_editMessage.GetContent(); }
  const BaseString& GetIconName() const { return m_imgIcon.GetResourceName(); }
  bool IsConfirmLayout() const { return m_btnCancel._GetVisiable(); }
  NEngine::CDxImage& GetIcon() { return m_imgIcon; }
  NEngine::CEditBase& GetMessage() { return m_editMessage; }
  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CButton& GetCancelButton() { return m_btnCancel; }

  // The callback OK calls with the value; it stays set for later showings.
  void SetConfirm(ConfirmCallback callback, int32_t value) {
    m_pConfirmCallback = callback;
    m_nConfirmArg = value;
  }
  // Calls the callback when one is set, then hides the box.
  void OnConfirm();

 private:
  NEngine::TResult OnOkClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnCancelClick(const NEngine::CEventArgs& args);
  void ShowIcon(const char* picture, const SPoint& at);

  NEngine::CDxImage m_imgIcon;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtCaption;
  NEngine::CEditBase m_editMessage;
  NEngine::CButton m_btnOk;
  NEngine::CButton m_btnCancel;
  int32_t m_nBoxID;
  int32_t m_nConfirmArg = 0;
  ConfirmCallback m_pConfirmCallback = nullptr;
};
