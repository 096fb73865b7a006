// An editable multi-line text: a caret and a selection over the content, typing through a
// character filter, line breaks, arrow-key movement, cut, copy and paste through the clipboard,
// mouse placement and drag selection, and the input method following the focus.
//
// It has no scrolling of its own; the single-line edit puts one inside a scroll view. Changes are
// reported as named events with SingleEditEvent arguments. Derived classes override by slot
// (IsFilterChar to change what may be typed), so the order of the virtual operations is part of
// the interface.
#pragma once

#include "engine/base/base_string.h"
#include "engine/events/event_args.h"
#include "engine/net/clip_board.h"
#include "engine/widgets/text_ex.h"

namespace NEngine {

class SingleEditEvent : public CEventArgs {
 public:
  SingleEditEvent() { m_strTypeName = "SingleEditEvent"; }
  SingleEditEvent(const SingleEditEvent& other) = default;
  SingleEditEvent& operator=(const SingleEditEvent& other) = default;

  // Return pressed.
  static const BaseString EDIT_ENTER;
  // Caret or selection changed.
  static const BaseString EDIT_SEL_CHANGE;
  static const BaseString EDIT_LEAVE_FOCUS;
  static const BaseString EDIT_ENTER_FOCUS;
};

class CEditBase : public CTextEx {
 public:
  // Takes mouse input and the focus; caret and anchor at 0, every option off.
  CEditBase();
  ~CEditBase() override;
  CEditBase(const CEditBase& other);
  CEditBase& operator=(const CEditBase& other);

  bool OnMouseMoved(const SMouseEvent& e) override;
  bool OnLButtonDown(const SMouseEvent& e) override;
  bool OnLButtonUp(const SMouseEvent& e) override;
  bool OnEnterFocus(const SMouseEvent& e) override;
  bool OnLeaveFocus(const SMouseEvent& e) override;
  bool OnChar(const SKeyboardEvent& e) override;
  bool OnKeyDown(const SKeyboardEvent& e) override;

  // Stores the options, empties the content and lays it out. maxLength -1 means no limit.
  bool EditCreate(bool multiLine, bool autoWrap, bool digitsOnly, int maxLength, bool password);
  // true locks the clipboard: copy and paste then do nothing and a cut only erases.
  bool SwitchClip(bool lock);
  // The cached font of that height and face (every other field 0); the element takes the text's
  // width. False when no font was obtained.
  bool SetFont(int height, const BaseString& face);

  // Both put the caret at the end. 8-bit texts are in the ANSI code page.
  void SetContent(const char* text);
  void SetContentW(const WCHAR* text);
  BaseString GetContent() const;
  // Inserts nothing when the filter rejects any one character; always true.
  bool InsertText(const WCHAR* text);
  bool InsertText(const char* text);
  bool GetSelText(BaseStringW& out) const;
  bool GetSelText(BaseString& out) const;
  bool CutSelText(BaseStringW& out);
  bool CutSelText(BaseString& out);
  bool GetSelRange(int& from, int& to) const;
  const SPoint& GetCaretPos() const { return m_ptCaret; }
  // Cut, copy and paste.
  void ExcuteShear();
  void ExcuteCopy();
  void ExcuteStick();

  int GetCaret() const { return m_nCaret; }
  int GetAnchor() const { return m_nAnchor; }

 protected:
  virtual TResult OnSelChange();
  virtual TResult OnReturn();
  // true rejects the character.
  virtual bool IsFilterChar(WCHAR c);

  void UpdateCaret(bool collapse, bool relayout);

  int m_nCaret;
  int m_nAnchor;
  SPoint m_ptCaret;
  bool m_bDigitsOnly;
  int m_nMaxLength;
  CClipBoard m_ClipBoard;

 private:
  // Erases the selection without reporting it; the caret goes to its start.
  void EraseSelection();
  // Width (without auto-wrap), height and caret position from the layout.
  void Remeasure();
};

}  // namespace NEngine
