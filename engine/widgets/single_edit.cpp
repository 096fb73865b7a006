/*
 * Puts an edit control, a highlight layer and a caret image into the scroll view's client. The
 * edit's events reach the box through HookEdit, and focus changes start or stop a 500 ms blink
 * timer on the caret. Each selection change calls UpdateView, which resizes the client, recomputes
 * the bars and scrolls so the caret stays in view. The selection is then redrawn as one highlight
 * image per selected line. Those images are heap objects owned through m_vecHighlights until
 * ClearHighlights deletes them.
 */
#include "engine/widgets/single_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_system.h"

namespace NEngine {

// The edit is hooked at once, so its events reach this box even before EditCreate.
CSingleEdit::CSingleEdit() : m_wCaretTimer(kCaretTimer) {
  _SetEnableMouse(true);
  HookEdit();
}

CSingleEdit::~CSingleEdit() {
  // The edit must not call back into a half-destroyed edit box while its members go.
  m_Edit.UnHookEventAll();
  // The highlight images are heap objects owned by this box, so they are detached and deleted
  // here.
  ClearHighlights();
}

CSingleEdit::CSingleEdit(const CSingleEdit& other)
    : CScrollCtrlEx(other),
      CGameTimer(),
      m_vecHighlights(),
      m_strHighlight(other.m_strHighlight),
      m_HighlightLayer(other.m_HighlightLayer),
      m_Caret(other.m_Caret),
      m_wCaretTimer(other.m_wCaretTimer),
      m_Edit(other.m_Edit) {
  // Highlights belong to the source's layer; the copy draws its own on its next selection.
  if (other.Assembled()) Assemble();
  // No blink runs here until the copy's own edit gains the focus.
  m_Caret._SetVisiable(false);
  HookEdit();
}

CSingleEdit& CSingleEdit::operator=(const CSingleEdit& other) {
  if (this == &other) return *this;
  CScrollCtrlEx::operator=(other);
  // This box's own highlights are deleted before its layer is overwritten, since the vector owns
  // them.
  ClearHighlights();
  m_strHighlight = other.m_strHighlight;
  m_HighlightLayer = other.m_HighlightLayer;
  m_Caret = other.m_Caret;
  m_wCaretTimer = other.m_wCaretTimer;
  // Event sets keep their own callbacks on assignment, so the edit stays routed to this box.
  m_Edit = other.m_Edit;
  if (other.Assembled()) Assemble();
  // Any blink of this box stops; the caret stays hidden until the edit regains the focus.
  KillGameTimer(m_wCaretTimer);
  m_Caret._SetVisiable(false);
  return *this;
}

void CSingleEdit::HookEdit() {
  // Each handler fires its event again under the same name on this box.
  m_Edit.HookEvent(SingleEditEvent::EDIT_ENTER, TCallBack(&CSingleEdit::OnReturn, this));
  m_Edit.HookEvent(SingleEditEvent::EDIT_SEL_CHANGE, TCallBack(&CSingleEdit::OnSelChange, this));
  m_Edit.HookEvent(SingleEditEvent::EDIT_ENTER_FOCUS, TCallBack(&CSingleEdit::OnEditEnterFocus, this));
  m_Edit.HookEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, TCallBack(&CSingleEdit::OnEditLeaveFocus, this));
}

void CSingleEdit::Assemble() {
  if (Assembled()) return;
  AddClientChild(&m_HighlightLayer);
  AddClientChild(&m_Edit);
  AddClientChild(&m_Caret);
}

bool CSingleEdit::EditCreate(const char* highlight, const char* caret, bool multiLine, bool autoWrap,
                             bool digitsOnly, int maxLength, bool password) {
  Assemble();
  // A null caret or highlight name becomes an empty one; the caret starts 1 x 15 and hidden, and
  // UpdateView later sets its height to the line text height.
  m_Caret.LoadResource(BaseString(caret ? caret : ""));
  m_Caret._SetSize(SSize(1, 15));
  m_Caret._SetVisiable(false);
  m_Edit.EditCreate(multiLine, autoWrap, digitsOnly, maxLength, password);
  m_strHighlight = highlight ? highlight : "";
  return true;
}

void CSingleEdit::SetContent(const char* text) { m_Edit.SetContent(text ? text : ""); }
BaseString CSingleEdit::GetContent() const { return m_Edit.GetContent(); }
void CSingleEdit::SetLineSpace(int space) { m_Edit.SetLineSpace(space); }
bool CSingleEdit::SetFontBase(const D3DXFONT_DESCA& desc) { return m_Edit.SetFontBase(desc); }
void CSingleEdit::SetColor(DWORD argb) { m_Edit.SetColor(argb); }

void CSingleEdit::_SetWidth(float width) {
  // The edit leaves room for the vertical bar and the caret: width 300, bar 16 and caret 1 give an
  // edit 283 wide.
  m_Edit._SetWidth(width - GetVScroll()._GetWidth() - m_Caret._GetWidth());
  CScrollCtrlEx::_SetSize(SSize(width, _GetHeight()));
  UpdateView();
}

void CSingleEdit::_SetHeight(float height) {
  m_Edit._SetHeight(height - GetHScroll()._GetHeight());
  CScrollCtrlEx::_SetSize(SSize(_GetWidth(), height));
}

void CSingleEdit::_SetSize(const SSize& size) {
  m_Edit._SetSize(SSize(size.width - GetVScroll()._GetWidth() - m_Caret._GetWidth(),
                        size.height - GetHScroll()._GetHeight()));
  CScrollCtrlEx::_SetSize(size);
  UpdateView();
}

bool CSingleEdit::OnGameTimer(WORD, DWORD, DWORD, DWORD) {
  // Each firing flips the caret, so it blinks at a 500 ms half-period while the timer runs.
  m_Caret._SetVisiable(!m_Caret._GetVisiable());
  return true;
}

TResult CSingleEdit::OnEditEnterFocus(const SingleEditEvent& args) {
  // Shown at once, so the caret appears before the first timer flip.
  m_Caret._SetVisiable(true);
  SetGameTimer(m_wCaretTimer, 500, CGameTimer::INFINITE_FIRES);
  FireEvent(SingleEditEvent::EDIT_ENTER_FOCUS, args);
  return TR_HANDLED;
}

TResult CSingleEdit::OnEditLeaveFocus(const SingleEditEvent& args) {
  m_Caret._SetVisiable(false);
  ClearHighlights();
  KillGameTimer(m_wCaretTimer);
  FireEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, args);
  return TR_HANDLED;
}

TResult CSingleEdit::OnReturn(const SingleEditEvent&) {
  SingleEditEvent args;
  // A fresh event goes out, not the edit's own arguments.
  FireEvent(SingleEditEvent::EDIT_ENTER, args);
  return TR_HANDLED;
}

void CSingleEdit::ClearHighlights() {
  for (CDxImage* highlight : m_vecHighlights) {
    m_HighlightLayer.RemoveChild(highlight);
    delete highlight;
  }
  m_vecHighlights.clear();
}

CDxImage* CSingleEdit::BuildCul() {
  // Only the picture and the line text height are set here; the caller sets position and width.
  CDxImage* highlight = new CDxImage();
  m_HighlightLayer.AddChild(highlight);
  highlight->LoadResource(m_strHighlight);
  highlight->_SetHeight(static_cast<float>(m_Edit.GetLineTextHeight()));
  m_vecHighlights.push_back(highlight);
  return highlight;
}

TResult CSingleEdit::OnSelChange(const SingleEditEvent&) {
  UpdateView();
  const SPoint& caret = m_Edit.GetCaretPos();
  m_Caret._SetPos(SPoint(m_Edit._GetX() + caret.x, m_Edit._GetY() + caret.y));
  ClearHighlights();

  int from = 0, to = 0;
  m_Edit.GetSelRange(from, to);
  if (from != to) {
    SPoint p1, p2;
    m_Edit.CPtoPos(from, p1);
    m_Edit.CPtoPos(to, p2);
    const float ex = m_Edit._GetX(), ey = m_Edit._GetY();
    // GetLineHeight already holds the line space.
    const int step = m_Edit.GetLineHeight();
    // Rows come from y divided by the line height, so with a height of 18, y 36 is row 2; a zero
    // height puts everything on row 0.
    const int r1 = step > 0 ? static_cast<int>(p1.y) / step : 0;
    const int r2 = step > 0 ? static_cast<int>(p2.y) / step : 0;
    if (r1 == r2) {
      CDxImage* highlight = BuildCul();
      highlight->_SetPos(SPoint(ex + p1.x, ey + p1.y));
      highlight->_SetWidth(p2.x - p1.x);
    } else {
      // p1 (30, 0), p2 (12, 36) and height 18 give a strip from x 30 to the end of row 0, a full
      // row 1 at y 18, and 0 to 12 on row 2 at y 36.
      CDxImage* first = BuildCul();
      first->_SetPos(SPoint(ex + p1.x, ey + static_cast<float>(r1 * step)));
      first->_SetWidth(static_cast<float>(m_Edit.GetLineTextWidth(r1)) - p1.x);
      for (int row = r1 + 1; row < r2; ++row) {
        CDxImage* middle = BuildCul();
        middle->_SetPos(SPoint(ex, ey + static_cast<float>(row * step)));
        middle->_SetWidth(static_cast<float>(m_Edit.GetLineTextWidth(row)));
      }
      CDxImage* last = BuildCul();
      last->_SetPos(SPoint(ex, ey + static_cast<float>(r2 * step)));
      last->_SetWidth(p2.x);
    }
  }

  SingleEditEvent args;
  FireEvent(SingleEditEvent::EDIT_SEL_CHANGE, args);
  return TR_HANDLED;
}

void CSingleEdit::ApplyHorizontal(float position) {
  // Through the bar, which also moves the client and fires SCROLL_CHANGED_H; without a shown,
  // added bar the client moves directly and no event fires.
  if (GetHScroll()._GetVisiable() && GetHScroll()._GetParent() == this)
    GetHScroll().SetViewPos(position);
  else
    GetClient()._SetX(0.0f - std::trunc(position));
}

void CSingleEdit::ApplyVertical(float position) {
  if (GetVScroll()._GetVisiable() && GetVScroll()._GetParent() == this)
    GetVScroll().SetViewPos(position);
  else
    GetClient()._SetY(0.0f - std::trunc(position));
}

void CSingleEdit::UpdateView() {
  const float caretHeight = static_cast<float>(m_Edit.GetLineTextHeight());
  m_Caret._SetHeight(caretHeight);
  const float caretWidth = m_Caret._GetWidth();

  const float room = _GetWidth() - GetVScroll()._GetWidth();
  // The edit grows to fill the view but is never shrunk here.
  if (room > m_Edit._GetWidth()) m_Edit._SetWidth(room - caretWidth);
  const float tall = _GetHeight() - GetHScroll()._GetHeight();
  if (tall > m_Edit._GetHeight()) m_Edit._SetHeight(tall);

  // The client covers the edit plus one caret width, so a caret at the end of the text stays
  // inside it.
  GetClient()._SetSize(SSize(m_Edit._GetWidth() + caretWidth, m_Edit._GetHeight()));
  UpdateScrollSize(false, SPoint(0, 0));

  const SPoint& caret = m_Edit.GetCaretPos();
  const SPoint edit = m_Edit.GetRealPoint();
  const SPoint box = GetRealPoint();
  const float cx = edit.x + caret.x, cy = edit.y + caret.y;
  const float vw = GetView()._GetWidth(), vh = GetView()._GetHeight();
  const float textWidth = m_Edit.GetWidth();

  bool moveX = false;
  float x = 0;
  if (cx < box.x + 2) {
    // Leaves the caret a third of the view from the left, with some text before it.
    x = caret.x - vw / 3 + caretWidth;
    moveX = true;
  } else if (cx > box.x + vw - 2) {
    if (caret.x >= textWidth) {
      x = caret.x - vw + caretWidth;
    } else {
      // More text follows: the caret comes to two thirds of the view, but the view never runs
      // past the text's end; either way the caret is inside.
      x = std::min(caret.x - 2 * vw / 3, textWidth - vw + caretWidth);
    }
    moveX = true;
  } else if (caret.x >= textWidth) {
    x = caret.x - vw + caretWidth;
    moveX = true;
  }
  if (moveX) ApplyHorizontal(std::max(x, 0.0f));

  bool moveY = false;
  float y = 0;
  if (cy < box.y) {
    // A caret above the view brings its line to the top, and one below brings its bottom to the
    // bottom edge: caret.y 120, height 18 and view 100 give 38.
    y = caret.y;
    moveY = true;
  } else if (cy + caretHeight > box.y + vh) {
    y = caret.y + caretHeight - vh;
    moveY = true;
  }
  if (moveY) ApplyVertical(std::max(y, 0.0f));

  if (CDxRenderSystem* system = CSingleton<CDxRenderSystem>::SingletonPtr()) {
    const SPoint at = m_Edit.GetRealPoint();
    // The IME window goes just under the caret's line, in real coordinates; nothing is set without
    // a render system.
    system->SetImePos(static_cast<int>(at.x + caret.x), static_cast<int>(at.y + caret.y + caretHeight));
  }
}

}  // namespace NEngine
