// The one-line edit box drawn from pictures: a frame that takes the mouse, a selection highlight,
// a text that slides left when wider than the box and a one-pixel caret. Typed keys arrive as
// key-downs from the UI root; Return fires EDIT_ENTER.
//
// The first box of the process makes a hidden child window that watches the input method: while
// a composition runs, and for one key after it ends, key-downs are dropped; the committed text is
// inserted into the box holding the input focus. The window and the two composition flags are
// shared by every box; the window procedure and the boxes all run on the UI thread.
#pragma once

#include "engine/events/event_args.h"
#include "engine/events/game_timer.h"
#include "engine/events/input_events.h"
#include "engine/net/clip_board.h"
#include "engine/widgets/edit_item.h"
#include "platform/win32/kernel/types.h"
#include "platform/win32/user/window.h"

class IEditSink {
 public:
  virtual bool RemoveNChar() = 0;
  virtual bool InsertNChar(const WCHAR* text) = 0;

 protected:
  ~IEditSink() = default;
};

namespace NEngine {

class EditEvent : public CEventArgs {
 public:
  EditEvent() { m_strTypeName = "EditEvent"; }
  EditEvent(const EditEvent& other) = default;
  EditEvent& operator=(const EditEvent& other) = default;

  static const BaseString EDIT_ENTER;
};

class CEdit : public CEditItem, public CGameTimer, public IEditSink {
 public:
  // The composition buffer in UTF-16 units; a result of this many bytes or more is dropped.
  static constexpr int kImeResultUnits = 128;

  CEdit();
  ~CEdit() override;
  // Member-wise; the copy carries no hooks and owns no window.
  CEdit(const CEdit& other);
  CEdit& operator=(const CEdit& other);

  // rect is x, y, width, height. Always true.
  bool EditCreate(const SRect& rect, const char* highlight, const char* caret, unsigned char style, HWND parent);
  // False, building nothing, for a null or empty background name.
  bool EditCreate(const SRect& rect, const char* highlight, const char* caret, const char* background,
                  unsigned char style, HWND parent);
  bool SwitchClip(bool lock);
  bool RimInteval(float inset);
  bool ContextHue(unsigned long colour, unsigned short maximum);
  bool InsertText(const char* text);
  bool OnClearText();
  const char* GetContext() const;
  bool GetObjActive() const { return m_bActive; }

  bool RemoveNChar() override;
  bool InsertNChar(const WCHAR* text) override;

  // The focus drives the caret blink and decides which box takes the composed text.
  bool OnEnterFocus(const SMouseEvent& e) override;
  bool OnLeaveFocus(const SMouseEvent& e) override;

  static HWND m_hEditHwnd;
  static bool m_IsTakeIme;
  static bool m_IsHaltIme;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  int GetCaret() const { return m_nCaret; }
  int GetAnchor() const { return m_nAnchor; }
  const BaseStringW& GetContextW() const { return m_strText; }

 protected:
  TResult OnFingrBoard(const CEventArgs& e);
  TResult OnMouseClick(const CEventArgs& e);
  TResult OnMouseShift(const CEventArgs& e);
  TResult OnMouselRise(const CEventArgs& e);
  TResult OnMouveLeave(const CEventArgs& e) { return OnMouselRise(e); }

 private:
  bool ApartLetter(const unsigned int& key);
  bool ApartDirect(const unsigned int& key);
  bool ApartSymbol(const unsigned int& key);
  bool ApartFigure(const unsigned int& key, unsigned int& character);
  bool InsertNChar(int position, int character);
  bool InsertNChar(int position, const WCHAR* text);
  bool RemoveNChar(int from, int to);
  int ResetCaret(int position, bool removing);
  bool GetCopyData(char* const buffer);
  void ExcuteShear();
  void ExcuteStick();
  void EnableFocus(bool on, CDxElement* element);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  void BuildBox(const SRect& rect, const char* highlight, const char* caret, unsigned char style, HWND parent);
  void MakeImeWindow(HWND parent);
  void HideHighlight() { CircleItem(m_fAnchorX, m_fAnchorX); }
  void DeleteSelection();
  void SetWide(const BaseStringW& wide);
  int PositionUnder(float pointerX);
  // Where the input method shows its composition: at the caret, in the parent's client area.
  void PlaceComposition(HWND window);
  static CEdit* FocusedBox(HWND window);

  int m_nAnchor;
  int m_nCaret;
  int m_nCaretX;
  int m_nMaxLength;
  CDxImage m_Frame;
  BaseStringW m_strText;
  CClipBoard m_ClipBoard;
  bool m_bActive;
  bool m_bSelecting;
  unsigned short m_wTimerId;
  float m_fAnchorX;
  float m_fInset;
};

}  // namespace NEngine
