// The lobby's message box (the lobby makes two): caption "提示", the text, an icon, and the id
// of the box that asked for it. OK runs the confirm callback (the second box's purchase) and
// hides the box; cancel hides it.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CEventNotify : public NEngine::CDxContainer {
 public:
  static constexpr uint8_t kConfirmLayout = 100;
  using ConfirmCallback = void (*)(int32_t);

  CEventNotify();
  void InitEventNotify();
  // The caption becomes "提示"; the text goes into the box and an id other than 0 is recorded.
  // An empty text shows nothing more; otherwise the box shows centred (110 to the right), with
  // the error icon for style bit 2 and the normal icon for bit 1 (set last, so it wins); style
  // 100 gives the confirmation layout.
  void ShowNotify(const char* text, int32_t id, uint8_t style);
  int32_t GetNotifyID() const { return m_nNotifyID; }
  void SetNotifyID(int32_t id) { m_nNotifyID = id; }

  const BaseString& GetCaption() const { return m_txtCaption.GetText(); }
  const BaseString& GetNotifyText() const { return m_txtNotify.GetText(); }
  const BaseString& GetIconName() const { return m_imgIcon.GetResourceName(); }
  bool IsConfirmLayout() const { return m_imgCancel._GetVisiable(); }
  NEngine::CDxImage& GetOkButton() { return m_imgOk; }
  NEngine::CDxImage& GetCancelButton() { return m_imgCancel; }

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

  int32_t m_nNotifyID;
  int32_t m_nConfirmArg = 0;
  ConfirmCallback m_pConfirmCallback = nullptr;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgIcon;
  NEngine::CDxImage m_imgOk;
  NEngine::CDxImage m_imgCancel;
  NEngine::CDxText m_txtCaption;
  NEngine::CDxText m_txtNotify;
};
