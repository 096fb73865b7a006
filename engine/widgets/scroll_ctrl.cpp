/*
 * Runs a stepped scroll bar made of a track, a front button, a back button and a three-part thumb,
 * all children of the bar. ScrollCreate loads and hooks the parts, and ScrollUpdate lays them out.
 * ScrollExcursion turns the total, step and view sizes into a last step and a travel in pixels per
 * step. UpdateExcursion places the thumb for m_dwCurStep and tells the content through
 * IScrollExtend how many steps it moved. Button clicks, track presses, drags through the root's
 * move and release events, and ScrollMouseBond all change m_dwCurStep within 0 to m_dwLastStep
 * before calling UpdateExcursion.
 */
#include "engine/widgets/scroll_ctrl.h"

#include <cmath>
#include <cstdint>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"

namespace NEngine {

namespace {

// Above this the whole parts of the sizes no longer fit the step counters.
constexpr double kLargestSize = 4294967295.0;

}  // namespace

// Direction 255 until ScrollCreate; the thumb stays hidden until ScrollExcursion finds something
// to scroll.
CScrollCtrl::CScrollCtrl()
    : CDxContainer(DX_ELE_CONTAINER),
      m_dwCurStep(0),
      m_dwLastStep(0),
      m_fGrab(0),
      m_fStepLen(0),
      m_bDragging(false),
      m_byDirection(255),
      m_pContent(nullptr) {
  m_Thumb.SetShown(false);
}

CScrollCtrl::~CScrollCtrl() {
  // Removes the root callbacks that Hook added, by the same member functions, so the root keeps no
  // callback into this bar.
  if (CUIRoot* root = CUIRoot::SingletonPtr()) {
    root->PermuteScroll(this, true);
    root->UnHookEvent(EVT_LUP, TCallBack(&CScrollCtrl::OnMouseNulliy, this));
    root->UnHookEvent(EVT_MOVE, TCallBack(&CScrollCtrl::OnSTMouseMove, this));
  }
  RemoveAllChild();
}

CScrollCtrl::CScrollCtrl(const CScrollCtrl& other)
    : CDxContainer(other),
      IScrollSink(other),
      m_dwCurStep(other.m_dwCurStep),
      m_dwLastStep(other.m_dwLastStep),
      m_fGrab(other.m_fGrab),
      m_fStepLen(other.m_fStepLen),
      m_bDragging(false),
      m_byDirection(other.m_byDirection),
      m_Thumb(other.m_Thumb),
      m_pContent(other.m_pContent),
      m_Track(other.m_Track),
      m_FrontBtn(other.m_FrontBtn),
      m_BackBtn(other.m_BackBtn) {
  // A built copy makes its own parts its children, re-attaches the thumb's pictures to itself and
  // hooks callbacks to itself.
  if (IsBuilt()) {
    AddChild(&m_Track);
    AddChild(&m_FrontBtn);
    AddChild(&m_BackBtn);
    m_Thumb.Attach(this);
    Hook();
  }
}

CScrollCtrl& CScrollCtrl::operator=(const CScrollCtrl& other) {
  if (this == &other) return *this;
  const bool wasBuilt = IsBuilt();
  CDxContainer::operator=(other);
  IScrollSink::operator=(other);
  m_dwCurStep = other.m_dwCurStep;
  m_dwLastStep = other.m_dwLastStep;
  m_fGrab = other.m_fGrab;
  m_fStepLen = other.m_fStepLen;
  // A drag never carries over to the assigned bar.
  m_bDragging = false;
  m_byDirection = other.m_byDirection;
  m_Thumb = other.m_Thumb;
  m_pContent = other.m_pContent;
  m_Track = other.m_Track;
  m_FrontBtn = other.m_FrontBtn;
  m_BackBtn = other.m_BackBtn;
  // Assigned parts keep their place and callbacks; a bar that was not built builds now.
  if (!wasBuilt && IsBuilt()) {
    AddChild(&m_Track);
    AddChild(&m_FrontBtn);
    AddChild(&m_BackBtn);
    m_Thumb.Attach(this);
    Hook();
  }
  return *this;
}

void CScrollCtrl::Hook() {
  m_Track.HookEvent(EVT_LDOWN, TCallBack(&CScrollCtrl::OnlClickImage, this));
  m_FrontBtn.HookEvent(EVT_LCLICK, TCallBack(&CScrollCtrl::OnlClickFront, this));
  m_BackBtn.HookEvent(EVT_LCLICK, TCallBack(&CScrollCtrl::OnlClickQueen, this));
  // The root keeps several callbacks per name, so every bar hears every release and move.
  if (CUIRoot* root = CUIRoot::SingletonPtr()) {
    root->HookEvent(EVT_LUP, TCallBack(&CScrollCtrl::OnMouseNulliy, this));
    root->HookEvent(EVT_MOVE, TCallBack(&CScrollCtrl::OnSTMouseMove, this));
  }
}

bool CScrollCtrl::ScrollCreate(const char* folder, const SRect& place, unsigned char direction) {
  // A null folder or a second ScrollCreate fails and changes nothing.
  if (!folder || IsBuilt()) return false;
  // 255 marks a bar not yet built, and a bar of both directions could not be laid out.
  if (direction != 1 && direction != 2) return false;
  CDxContainer::_SetVisiable(true);
  _SetEnableMouse(true);
  m_Track._SetEnableMouse(true);
  AddChild(&m_Track);
  AddChild(&m_FrontBtn);
  AddChild(&m_BackBtn);

  m_byDirection = direction;
  const bool horizontal = (direction & 1) != 0 && !Vertical();
  m_Track.Load("%s\\%s", folder, horizontal ? "Back_H.png" : "Back.png");
  BaseString thumb(folder);
  thumb += horizontal ? "\\Btn_H.png" : "\\Btn.png";
  m_Thumb.Build(this, thumb, direction);

  BaseString up(folder), down(folder);
  up += horizontal ? "\\Up_H.png" : "\\Up.png";
  down += horizontal ? "\\Down_H.png" : "\\Down.png";
  m_FrontBtn.Init(up, 3, BTN_RES_HORIZONTAL);
  m_BackBtn.Init(down, 3, BTN_RES_HORIZONTAL);

  Hook();

  CDxContainer::_SetPos(SPoint(place.left, place.top));
  CDxContainer::_SetSize(SSize(place.right, place.bottom));
  // The thumb stays hidden and the content is told 0 steps with 4, as ScrollExcursion does when
  // nothing is hidden.
  m_Thumb.SetShown(false);
  if (m_pContent) m_pContent->OnScrollEnlarge(0, 4);
  ScrollUpdate(m_byDirection);
  return true;
}

bool CScrollCtrl::ScrollMofidy(const SRect& place) {
  return ScrollMofidy(place.left, place.top, place.right, place.bottom);
}

bool CScrollCtrl::ScrollMofidy(float x, float y, float width, float height) {
  _SetPos(SPoint(x, y));
  _SetSize(SSize(width, height));
  ScrollUpdate(m_byDirection);
  return true;
}

bool CScrollCtrl::ScrollUpdate(unsigned char direction) {
  if (direction != 1 && direction != 2) return false;
  const float width = _GetWidth(), height = _GetHeight();
  if (direction == 1) {
    // Horizontal layout: the track starts 3 pixels in and is 6 shorter, and the buttons sit at the
    // two ends.
    m_Track._SetPos(SPoint(3, 0));
    m_Track._SetSize(SSize(width - 6, height));
    m_FrontBtn._SetPos(SPoint(0, 0));
    m_BackBtn._SetPos(SPoint(width - m_BackBtn._GetWidth(), 0));
  } else {
    m_Track._SetPos(SPoint(0, 3));
    // The vertical track is resized only when the bar is at least 6 tall, so its height never goes
    // negative.
    if (height >= 6) m_Track._SetSize(SSize(width, height - 6));
    m_FrontBtn._SetPos(SPoint(0, 0));
    m_BackBtn._SetPos(SPoint(0, height - m_BackBtn._GetHeight()));
  }
  return true;
}

bool CScrollCtrl::ScrollExcursion(float total, float step, float view) {
  // The whole part of the step divides below; sizes beyond the counters cannot be stepped.
  if (!(step >= 1) || !(total >= 0) || !(view >= 0) || !(step <= kLargestSize) || !(total <= kLargestSize) ||
      !(view <= kLargestSize))
    return false;
  // For example, a total of 500.7, a view of 200.2 and a step of 40 give whole 500, seen 200 and
  // hidden 300. trunc(300 / 40) is 7, and the remainder of 20 adds an eighth step.
  const double whole = std::trunc(static_cast<double>(total));
  const double seen = std::trunc(static_cast<double>(view));
  // With nothing hidden, the thumb is hidden and both step counters go to 0.
  if (seen >= whole || whole == 0) {
    m_dwCurStep = 0;
    m_dwLastStep = 0;
    m_Thumb.SetShown(false);
    if (m_pContent) m_pContent->OnScrollEnlarge(0, 4);
    return true;
  }
  // The travel is the space between the front button's end and the back button's start. A
  // 180-pixel track showing 200 of 500 gives a 72-pixel thumb; over 10 steps that is 10.8 pixels
  // per step.
  const float track = Along(m_BackBtn) - Along(m_FrontBtn) - LengthOf(m_FrontBtn);
  const float thumb = static_cast<float>(seen * track / whole);
  // A remainder gets a step of its own.
  const double hidden = whole - seen;
  const double stepWhole = std::trunc(static_cast<double>(step));
  double last = std::trunc(hidden / step);
  if (std::fmod(hidden, stepWhole) != 0) last += 1;
  m_dwLastStep = static_cast<DWORD>(last);
  m_fStepLen = (track - thumb) / static_cast<float>(m_dwLastStep);
  m_Thumb.SetLength(thumb);
  // The current step is kept, and the content is told of a 0-step move.
  return UpdateExcursion(true, 0, true);
}

bool CScrollCtrl::UpdateExcursion(bool show, int delta, bool notify) {
  m_Thumb.SetShown(show);
  if (!show) {
    if (m_pContent && notify) m_pContent->OnScrollEnlarge(delta, 4);
    return true;
  }
  const float start = TravelStart();
  const float end = Along(m_BackBtn);
  const float length = m_Thumb.GetLength();
  float place = start + m_fStepLen * static_cast<float>(m_dwCurStep);
  // The last step pins the thumb against the back button, so the steps never leave a gap there or
  // run the thumb past it.
  if (m_dwCurStep == m_dwLastStep || place + length > end) place = end - length;
  m_Thumb.SetPlace(place);
  if (m_pContent && notify) m_pContent->OnScrollEnlarge(delta, m_byDirection);
  return true;
}

void CScrollCtrl::MoveTo(DWORD step) {
  if (step == m_dwCurStep) return;
  // The difference is taken in 64 bits so a move back does not wrap around as unsigned.
  const int delta = static_cast<int>(static_cast<int64_t>(step) - static_cast<int64_t>(m_dwCurStep));
  m_dwCurStep = step;
  UpdateExcursion(true, delta, true);
}

bool CScrollCtrl::ScrollMouseBond(unsigned char kind, LONG count) {
  if (!m_Thumb.IsShown()) return false;
  const int64_t old = m_dwCurStep;
  int64_t step = old;
  // Kind 1 moves back by count and kind 4 moves forward; any other kind keeps the step but still
  // repositions the thumb.
  if (kind == 1)
    step = old - count;
  else if (kind == 4)
    step = old + count;
  // A negative count must not carry the step past either end.
  if (step < 0) step = 0;
  if (step > static_cast<int64_t>(m_dwLastStep) && step != old) step = m_dwLastStep;
  m_dwCurStep = static_cast<DWORD>(step);
  return UpdateExcursion(true, static_cast<int>(step - old), true);
}

bool CScrollCtrl::ScrollSituation(float a, float b) {
  if (!m_Thumb.IsShown()) return false;
  // Equal whole parts put the bar at step 0, and a of 0 with a non-zero b puts it at the last
  // step. The content is not notified, and the result is false in every case.
  if (std::trunc(a) == std::trunc(b)) {
    m_dwCurStep = 0;
    UpdateExcursion(true, 0, false);
  } else if (a == 0 && b != 0) {
    const int64_t old = m_dwCurStep;
    m_dwCurStep = m_dwLastStep;
    UpdateExcursion(true, static_cast<int>(static_cast<int64_t>(m_dwLastStep) - old), false);
  }
  return false;
}

bool CScrollCtrl::ScrollExtentPtr(IScrollExtend* content) {
  if (!content) return false;
  m_pContent = content;
  return true;
}

float CScrollCtrl::PointerAlong(const CEventArgs& args, bool& ok) {
  const SMouseEvent* e = dynamic_cast<const SMouseEvent*>(&args);
  ok = e != nullptr;
  if (!e) return 0;
  // Measured from the bar's real position, along its direction.
  return Vertical() ? e->m_fY - GetRealY() : e->m_fX - GetRealX();
}

DWORD CScrollCtrl::StepAt(float p) {
  // Without a travel per step (a track no longer than the thumb) there is nothing to choose.
  if (!(m_fStepLen > 0)) return m_dwCurStep;
  // For example, 20 pixels past the travel start with 10.8 pixels per step gives trunc(1.85),
  // which is step 1.
  const double at = std::trunc((static_cast<double>(p) - TravelStart()) / m_fStepLen);
  if (!(at > 0)) return 0;
  if (at >= m_dwLastStep) return m_dwLastStep;
  return static_cast<DWORD>(at);
}

TResult CScrollCtrl::OnlClickFront(const CEventArgs&) {
  if (CUIRoot* root = CUIRoot::SingletonPtr()) root->PermuteScroll(this, false);
  // The front button goes one step back and the back button one step forward, each only while the
  // thumb is shown and within range.
  if (m_Thumb.IsShown() && m_dwCurStep > 0) {
    --m_dwCurStep;
    UpdateExcursion(true, -1, true);
  }
  return TR_HANDLED;
}

TResult CScrollCtrl::OnlClickQueen(const CEventArgs&) {
  if (CUIRoot* root = CUIRoot::SingletonPtr()) root->PermuteScroll(this, false);
  if (m_Thumb.IsShown() && m_dwCurStep < m_dwLastStep) {
    ++m_dwCurStep;
    UpdateExcursion(true, 1, true);
  }
  return TR_HANDLED;
}

TResult CScrollCtrl::OnlClickImage(const CEventArgs& args) {
  if (!m_Thumb.IsShown()) return TR_HANDLED;
  bool ok = false;
  const float p = PointerAlong(args, ok);
  if (!ok) return TR_HANDLED;
  if (CUIRoot* root = CUIRoot::SingletonPtr()) root->PermuteScroll(this, false);
  // A press on the thumb starts a drag; a press elsewhere on the track jumps to the step under the
  // pointer.
  if (m_Thumb.HitTest(p, m_fGrab)) {
    m_bDragging = true;
    // A grab within the first step drags from the thumb's start.
    if (std::trunc(m_fGrab) < std::trunc(m_fStepLen)) m_fGrab = 0;
    return TR_HANDLED;
  }
  MoveTo(StepAt(p));
  m_fGrab = 0;
  return TR_HANDLED;
}

TResult CScrollCtrl::OnSTMouseMove(const CEventArgs& args) {
  if (!m_bDragging || !m_Thumb.IsShown()) return TR_HANDLED;
  bool ok = false;
  // Taking off the grab keeps the pointer at the same place on the thumb while it moves.
  const float p = PointerAlong(args, ok) - m_fGrab;
  if (!ok) return TR_HANDLED;
  MoveTo(StepAt(p));
  return TR_HANDLED;
}

TResult CScrollCtrl::OnMouseNulliy(const CEventArgs&) {
  // The root delivers every release, so a release anywhere ends the drag.
  m_bDragging = false;
  m_fGrab = 0;
  return TR_HANDLED;
}

}  // namespace NEngine
