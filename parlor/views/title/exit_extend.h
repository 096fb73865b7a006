// The exit window: quit everything, switch the account (back to the login program) or cancel.
// The title bar hooks the quit and switch buttons (it knows what runs); cancel hides the window.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"

class CExitExtend : public NEngine::CDxContainer {
 public:
  static constexpr float kWidth = 248;
  static constexpr float kHeight = 70;
  // Where the buttons sit inside the window (left, top).
  static constexpr float kSwitchX = 20, kQuitX = 99, kCancelX = 178, kButtonsY = 40;

  CExitExtend();
  ~CExitExtend() override;
  // Its children point at one another's pictures and hooks: never copied.
  CExitExtend(const CExitExtend&) = delete;
  CExitExtend& operator=(const CExitExtend&) = delete;

  // Builds the window hidden at (470, 280), draggable, modal.
  void InitExitExtend();
  // Bit 0 shows the window and centres it by its panel (110 to the right of the render area's
  // middle); without it, hides it.
  void ShowExitExtend(unsigned char flags);

  NEngine::CButton& GetQuitButton() { return m_btnQuit; }
  NEngine::CButton& GetSwitchButton() { return m_btnSwitch; }
  NEngine::CButton& GetCancelButton() { return m_btnCancel; }

 private:
  NEngine::TResult OnCancelClick(const NEngine::CEventArgs& args);

  NEngine::CDxImage m_imgPanel;
  NEngine::CButton m_btnQuit;
  NEngine::CButton m_btnCancel;
  NEngine::CButton m_btnSwitch;
};
