// The edit box programs put on screen: a scroll view whose client holds an edit, a 1-pixel caret
// picture above it and a layer of selection highlights beneath it. It keeps the caret in view,
// draws a selection as one highlight per line, blinks the caret on a game timer while focused,
// moves the input method's composition window to the caret and passes the edit's events on under
// the same names. Despite the name it can hold several lines.
//
// Derived classes override by slot: the four edit handlers follow the scroll view's operations.
#pragma once

#include <vector>

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/widgets/edit_base.h"
#include "engine/widgets/scroll_ctrl_ex.h"

namespace NEngine {

class CSingleEdit : public CScrollCtrlEx, public CGameTimer {
 public:
  // Takes mouse input; the edit's events are routed to the handlers below.
  CSingleEdit();
  ~CSingleEdit() override;
  // A copy has its own edit, caret and highlight layer, routed to itself; it carries none of
  // the source's callbacks, highlights or running blink.
  CSingleEdit(const CSingleEdit& other);
  CSingleEdit& operator=(const CSingleEdit& other);

  void _SetWidth(float width) override;
  // Does not bring the caret back into view.
  void _SetHeight(float height) override;
  void _SetSize(const SSize& size) override;
  // The text's colour.
  void SetColor(DWORD argb) override;
  // Flips the caret.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  // Fills the client and passes the options to the edit; the bars are the caller's
  // (ScrollCreate). Missing pictures leave an empty caret or empty highlights.
  bool EditCreate(const char* highlight, const char* caret, bool multiLine, bool autoWrap, bool digitsOnly,
                  int maxLength, bool password);
  void SetContent(const char* text);
  BaseString GetContent() const;
  void SetLineSpace(int space);
  bool SetFontBase(const D3DXFONT_DESCA& desc);

  CEditBase& GetEdit() { return m_Edit; }
  CDxImage& GetCaret() { return m_Caret; }
  CDxContainer& GetHighlightLayer() { return m_HighlightLayer; }
  const std::vector<CDxImage*>& GetHighlights() const { return m_vecHighlights; }

  static constexpr WORD kCaretTimer = 1111;

 protected:
  virtual TResult OnEditEnterFocus(const SingleEditEvent& args);
  virtual TResult OnEditLeaveFocus(const SingleEditEvent& args);
  virtual TResult OnSelChange(const SingleEditEvent& args);
  virtual TResult OnReturn(const SingleEditEvent& args);

  // Sizes the edit and the client to the view and scrolls so that the caret is seen.
  void UpdateView();
  // A new highlight, one line high, on the highlight layer.
  CDxImage* BuildCul();

 private:
  void HookEdit();
  // Puts the layer, the edit and the caret into the client, in drawing order, once.
  void Assemble();
  bool Assembled() const { return m_Edit._GetParent() == &const_cast<CSingleEdit*>(this)->GetClient(); }
  void ClearHighlights();
  void ApplyHorizontal(float position);
  void ApplyVertical(float position);

  std::vector<CDxImage*> m_vecHighlights;
  BaseString m_strHighlight;
  CDxContainer m_HighlightLayer;
  CDxImage m_Caret;
  WORD m_wCaretTimer;
  CEditBase m_Edit;
};

}  // namespace NEngine
