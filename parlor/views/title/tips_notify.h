// The exit confirmation box of the title bar: asked when the player quits or switches account
// while a match or a room game runs. Its confirm button is hooked by the title bar (it quits
// all); its cancel button hides it.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_base.h"

class CTipsNotify : public NEngine::CDxContainer {
 public:
  static constexpr float kWidth = 270;
  static constexpr float kHeight = 140;

  CTipsNotify() { SetModeCtrl(true); }
  ~CTipsNotify() override;
  // Its children point at one another's pictures and hooks: never copied.
  CTipsNotify(const CTipsNotify&) = delete;
  CTipsNotify& operator=(const CTipsNotify&) = delete;

  // Builds the box hidden at (480, 280); the cancel button hides it.
  void InitTipsNotify();
  // "退出提示" and the question whether to quit everything while a match runs; shows the box
  // centred by its ground.
  void ShowTips();

  const BaseString& GetTitle() const { return m_txtTitle.GetText(); }
  BaseString GetContent() const { return m_editContent.GetContent(); }
  NEngine::CEditBase& GetContentEdit() { return m_editContent; }
  NEngine::CDxImage& GetIcon() { return m_imgIcon; }
  NEngine::CButton& GetConfirmButton() { return m_btnConfirm; }
  NEngine::CButton& GetCancelButton() { return m_btnCancel; }

 private:
  NEngine::TResult OnCancelClick(const NEngine::CEventArgs& args);

  NEngine::CDxImage m_imgIcon;
  NEngine::CDxImage m_imgGround;
  NEngine::CDxText m_txtTitle;
  NEngine::CEditBase m_editContent;
  NEngine::CButton m_btnConfirm;
  NEngine::CButton m_btnCancel;
};
