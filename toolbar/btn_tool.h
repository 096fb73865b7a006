// A title bar's tool button: a three-cell button under a row's label, with a hover animation of
// the row's frames; a press or a click fires "EVT_LCLICK_Tool" with the button itself, and the
// title bar performs the button's command.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/cartoon.h"
#include "engine/widgets/button.h"
#include "engine/widgets/index_image.h"
#include "toolbar/tool_style.h"

// Fired on the tool button with a CObjectEvent<CBtnTool> naming it.
static const BaseString EVT_LCLICK_Tool("EVT_LCLICK_Tool");

class CBtnTool : public NEngine::CDxContainer {
 public:
  // Commands whose animations run otherwise: 101 plays from its second frame, 104 drops its
  // second frame; both loop while the mouse stays.
  static constexpr int kCommandFromSecond = 101;
  static constexpr int kCommandDropSecond = 104;

  // Dressed as the lobby's title bar dresses it.
  CBtnTool();
  ~CBtnTool() override;
  // The button hooks its own children with itself as the target: a copy would answer for another.
  CBtnTool(const CBtnTool&) = delete;
  CBtnTool& operator=(const CBtnTool&) = delete;

  // The dressing used by the next InitBtnTool.
  void SetStyle(const SToolButtonStyle& style) { m_pStyle = &style; }
  // Builds the button for tool row `index` (its label cell and its animation's frame folder; a
  // row outside the table gets no animation frames) sending `command`; the animation's frames sit
  // at `offset` in the button.
  void InitBtnTool(int index, int command, const SPoint& offset);

  int GetIndex() const { return m_nIndex; }
  int GetCommand() const { return m_nCommand; }
  int GetStartFrame() const { return m_nStartFrame; }
  int GetEndFrame() const { return m_nEndFrame; }
  NEngine::CIndexImage& GetLabel() { return m_Label; }
  NEngine::CButton& GetEffect() { return m_Effect; }
  NEngine::CCartoonEx& GetCartoon() { return m_Cartoon; }

 private:
  NEngine::TResult OnHover(const NEngine::CEventArgs& args);
  NEngine::TResult OnLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnPress(const NEngine::CEventArgs& args);
  NEngine::TResult OnCartoonCompleted(const NEngine::CEventArgs& args);
  // Stops the animation and shows only frame `frame`.
  void ShowOnly(int frame);

  const SToolButtonStyle* m_pStyle;
  int32_t m_nIndex;
  int32_t m_nCommand;
  NEngine::CIndexImage m_Label;
  NEngine::CButton m_Effect;
  NEngine::CCartoonEx m_Cartoon;
  int32_t m_nStartFrame;
  int32_t m_nEndFrame;
};
