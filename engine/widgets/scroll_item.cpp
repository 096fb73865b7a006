/*
 * Implements the skinned scroll bar, whose position m_fPos counts pixels of thumb travel. Create
 * assembles and skins the parts, and _SetWidth or _SetHeight pass the length to _SetLength. That
 * stretches the track and has UpdateDragLength derive the thumb length and the travel m_fTotal
 * from the client and view lengths. Arrow and track clicks, drags, the wheel and SetViewPos all
 * set m_fPos and end in Update, which clamps it, places the thumb and fires EVT_SCROLL_CHANGED.
 */
#include "engine/widgets/scroll_item.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/elements/berth.h"
#include "engine/events/event_names.h"

namespace NEngine {

const BaseString CScrollItem::EVT_SCROLL_CHANGED("EVT_SCROLL_CHANGED");

// The step of 10 is in travel pixels; the bar counts as unbuilt until Assemble makes the track its
// child.
CScrollItem::CScrollItem()
    : CDxContainer(DX_ELE_CONTAINER),
      m_eDirection(SCROLL_VERTICAL),
      m_fPos(0),
      m_fTotal(0),
      m_fStep(10.0f),
      m_bAutoHide(false),
      m_fClientLength(0),
      m_fViewLength(0) {}

CScrollItem::~CScrollItem() {
  // The drag handle is a child of the thumb, not of the bar: let it go before the thumb does.
  m_Thumb.RemoveChild(&m_DragRect);
  RemoveAllChild();
}

CScrollItem::CScrollItem(const CScrollItem& other)
    : CDxContainer(other),
      m_Track(other.m_Track),
      m_FrontBtn(other.m_FrontBtn),
      m_BackBtn(other.m_BackBtn),
      m_Thumb(other.m_Thumb),
      m_DragRect(other.m_DragRect),
      m_eDirection(other.m_eDirection),
      m_fPos(other.m_fPos),
      m_fTotal(other.m_fTotal),
      m_fStep(other.m_fStep),
      m_bAutoHide(other.m_bAutoHide),
      m_fClientLength(other.m_fClientLength),
      m_fViewLength(other.m_fViewLength) {
  // An unbuilt source leaves the copy unbuilt, so Create can still build it.
  if (other.IsBuilt()) Assemble();
}

CScrollItem& CScrollItem::operator=(const CScrollItem& other) {
  if (this == &other) return *this;
  CDxContainer::operator=(other);
  m_Track = other.m_Track;
  m_FrontBtn = other.m_FrontBtn;
  m_BackBtn = other.m_BackBtn;
  m_Thumb = other.m_Thumb;
  m_DragRect = other.m_DragRect;
  m_eDirection = other.m_eDirection;
  m_fPos = other.m_fPos;
  m_fTotal = other.m_fTotal;
  m_fStep = other.m_fStep;
  m_bAutoHide = other.m_bAutoHide;
  m_fClientLength = other.m_fClientLength;
  m_fViewLength = other.m_fViewLength;
  // Assigned parts keep their own place and callbacks; a bar that was never built builds now.
  if (other.IsBuilt() && !IsBuilt()) Assemble();
  return *this;
}

void CScrollItem::Assemble() {
  m_Thumb.HookEvent(EVT_DRAG_MOVE, TCallBack(&CScrollItem::OnDragMove, this));
  m_FrontBtn.HookEvent(EVT_LCLICK, TCallBack(&CScrollItem::OnlClickFront, this));
  m_BackBtn.HookEvent(EVT_LCLICK, TCallBack(&CScrollItem::OnlClickQueen, this));
  m_Track.HookEvent(EVT_LCLICK, TCallBack(&CScrollItem::OnlClickImage, this));
  // The root drags the parent of a pressed handle when both allow it: the handle lies on the
  // thumb, so pressing it drags the thumb, whose move this bar then decides.
  m_Thumb._SetEnableDrag(true);
  m_DragRect._SetEnableDrag(true);
  AddChild(&m_Track);
  AddChild(&m_FrontBtn);
  AddChild(&m_BackBtn);
  AddChild(&m_Thumb);
  m_Thumb.AddChild(&m_DragRect);
  _SetEnableMouse(true);
  m_Track._SetEnableMouse(true);
  m_Thumb._SetEnableMouse(true);
}

void CScrollItem::Create(const char* folder, ScrollFlag direction, bool autoHide) {
  // IsBuilt reads the track's parent, which Assemble sets, so a second call stops here.
  if (!folder || IsBuilt()) return;
  Assemble();
  // Any direction other than SCROLL_HORIZONTAL is taken as vertical.
  m_eDirection = direction == SCROLL_HORIZONTAL ? SCROLL_HORIZONTAL : SCROLL_VERTICAL;
  m_bAutoHide = autoHide;

  const bool vertical = IsVertical();
  // Joins folder and file with a backslash: "skin" and "Up.png" give "skin\Up.png".
  auto picture = [folder](const char* file) {
    BaseString name(folder);
    name += "\\";
    name += file;
    return name;
  };
  const BaseString up = picture(vertical ? "Up.png" : "Up_H.png");
  const BaseString down = picture(vertical ? "Down.png" : "Down_H.png");
  const BaseString thumb = picture(vertical ? "Btn.png" : "Btn_H.png");
  const BaseString back = picture(vertical ? "Back.png" : "Back_H.png");

  m_FrontBtn.Init(up, 3, BTN_RES_HORIZONTAL);
  m_BackBtn.Init(down, 3, BTN_RES_HORIZONTAL);
  m_Track.LoadResource(back);
  // The bar takes the front arrow's size, so a vertical bar is as wide as its arrow; the length
  // comes later through _SetWidth or _SetHeight.
  CDxContainer::_SetSize(m_FrontBtn._GetSize());

  // The nine-patch keeps 5-pixel end caps along the bar, so the thumb stretches in its middle.
  CDxImage probe;
  // The probe only reads the thumb picture's size: a 16 x 40 vertical picture gives the
  // stretchable middle (1, 5, 15, 35).
  probe.LoadResource(thumb);
  const SSize size = probe.GetResourceSize();
  const SRect middle = vertical ? SRect(1, 5, size.width - 1, size.height - 5)
                                : SRect(5, 1, size.width - 5, size.height - 1);
  m_Thumb.LoadResource(thumb, middle);
  if (vertical)
    BerthMidX(&m_Thumb, 0, _GetWidth());
  else
    BerthMidY(&m_Thumb, 0, _GetHeight());
  m_DragRect._SetSize(m_Thumb._GetSize());
}

void CScrollItem::_SetWidth(float width) {
  CDxContainer::_SetWidth(width);
  if (!IsVertical()) _SetLength(width);
}

void CScrollItem::_SetHeight(float height) {
  CDxContainer::_SetHeight(height);
  if (IsVertical()) _SetLength(height);
}

void CScrollItem::_SetLength(float length) {
  if (IsVertical()) {
    // The back arrow is pinned to the far end: for length 200 and a 16-high arrow it sits at y
    // 184.
    m_BackBtn._SetPos(SPoint(m_BackBtn._GetX(), length - m_BackBtn._GetHeight()));
    m_Track._SetHeight(length);
  } else {
    m_BackBtn._SetPos(SPoint(length - m_BackBtn._GetWidth(), m_BackBtn._GetY()));
    m_Track._SetWidth(length);
  }
  // Thumb length and travel are recomputed first, because Update clamps against the new travel.
  UpdateDragLength();
  Update();
}

float CScrollItem::GetScrollLen() { return BarLength() - FrontLength() - BackLength(); }
float CScrollItem::GetTotalPos() { return m_fTotal; }
float CScrollItem::GetCurPos() { return m_fPos; }
float CScrollItem::GetScrollViewLength() { return m_fViewLength; }

void CScrollItem::SetCurPos(float pos) {
  m_fPos = pos;
  Update();
}

void CScrollItem::UpdateDragLength() {
  const float track = GetScrollLen();
  float thumb;
  // Content that fits needs no scrolling: the thumb is hidden and fills the track, leaving no
  // travel, and the bar stays shown only without auto-hide.
  if (m_fViewLength >= m_fClientLength) {
    _SetVisiable(!m_bAutoHide);
    m_Thumb._SetVisiable(false);
    thumb = track;
  } else {
    // The thumb takes the view's share of the track: track 200, view 100 and client 400 give a
    // thumb of 50 and a travel of 150.
    thumb = m_fClientLength == 0 ? 0 : m_fViewLength / m_fClientLength * track;
    _SetVisiable(true);
    m_Thumb._SetVisiable(true);
  }
  // With client 2000 the share would be 10; it is raised to 20, leaving a travel of 180.
  thumb = std::max(thumb, 20.0f);
  if (IsVertical())
    m_Thumb._SetHeight(thumb);
  else
    m_Thumb._SetWidth(thumb);
  m_fTotal = track - thumb;
  m_DragRect._SetSize(m_Thumb._GetSize());
}

void CScrollItem::Update() {
  // A NaN from a caller's division must not reach the thumb.
  if (!(m_fPos >= 0))
    m_fPos = 0;
  else if (m_fPos > m_fTotal)
    m_fPos = m_fTotal;
  // The thumb sits past the front arrow by the position: arrow 16 and position 75 put it at 91.
  if (IsVertical())
    m_Thumb._SetPos(SPoint(m_Thumb._GetX(), m_FrontBtn._GetHeight() + m_fPos));
  else
    m_Thumb._SetPos(SPoint(m_FrontBtn._GetWidth() + m_fPos, m_Thumb._GetY()));
  CObjectEvent<CScrollItem> args(this);
  FireEvent(EVT_SCROLL_CHANGED, args);
}

float CScrollItem::GetViewPos() {
  if (m_fTotal == 0) return 0;
  // Client 400, view 100, travel 150 and position 75 give 300 x 75 / 150 = 150.
  return (m_fClientLength - m_fViewLength) * m_fPos / m_fTotal;
}

void CScrollItem::SetViewPos(float viewPos) {
  const float range = m_fClientLength - m_fViewLength;
  // The inverse of GetViewPos: 150 with those lengths gives position 75; a value past the range is
  // clamped by Update.
  m_fPos = range == 0 ? 0 : viewPos / range * m_fTotal;
  Update();
}

TResult CScrollItem::OnParentMouseWheel(float wheelDelta) {
  // A forward notch of +120 moves the thumb one step toward the front; -240 moves it two steps
  // toward the back.
  m_fPos -= wheelDelta / 120 * m_fStep;
  Update();
  return TR_HANDLED;
}

bool CScrollItem::SetClientLength(float clientLength, float viewLength, bool follow, float anchor) {
  // Stored first, so GetViewPos reads the position against the new view and the old client length.
  m_fViewLength = viewLength;
  float f = GetViewPos();
  if (follow) {
    // Growth counts only beyond the larger of the old client and the new view: view 100, old
    // client 300 and new client 340 give g = 40.
    const float h = std::max(m_fClientLength, viewLength);
    if (clientLength > h) {
      const float g = clientLength - h;
      // A zero, negative or NaN anchor shifts the view by the growth: a view at 200 (the old end)
      // with the client going from 300 to 350 gives 250, the new end.
      if (!(anchor > 0))
        f += g;
      else if (g > viewLength)
        f = anchor;
      else if (anchor + g > viewLength + f)
        f = viewLength + f - g;
    }
  }
  // SetViewPos must map f onto the new travel, so the client length and thumb are updated before
  // it runs.
  m_fClientLength = clientLength;
  UpdateDragLength();
  SetViewPos(f);
  return true;
}

TResult CScrollItem::OnDragMove(const CEventArgs& args) {
  const SMouseEvent* e = dynamic_cast<const SMouseEvent*>(&args);
  if (!e) return TR_HANDLED;
  // Non-mouse arguments are ignored; otherwise the coordinate along the bar, less the front
  // arrow's length, becomes the position.
  m_fPos = IsVertical() ? e->m_fY - m_FrontBtn._GetHeight() : e->m_fX - m_FrontBtn._GetWidth();
  Update();
  // Handled: the thumb does not move itself; Update placed it.
  return TR_HANDLED;
}

TResult CScrollItem::OnlClickImage(const CEventArgs& args) {
  const SMouseEvent* e = dynamic_cast<const SMouseEvent*>(&args);
  if (!e) return TR_HANDLED;
  const float at = IsVertical() ? e->m_fY : e->m_fX;
  // The thumb's real coordinates are compared with the pointer: a press before the thumb moves
  // three steps toward the front, after it three toward the back, and on it nothing.
  const float start = IsVertical() ? m_Thumb.GetRealY() : m_Thumb.GetRealX();
  const float end = start + (IsVertical() ? m_Thumb._GetHeight() : m_Thumb._GetWidth());
  if (at < start)
    SetCurPos(m_fPos - 3 * m_fStep);
  else if (at > end)
    SetCurPos(m_fPos + 3 * m_fStep);
  return TR_HANDLED;
}

TResult CScrollItem::OnlClickFront(const CEventArgs&) {
  SetCurPos(m_fPos - m_fStep);
  return TR_HANDLED;
}

TResult CScrollItem::OnlClickQueen(const CEventArgs&) {
  SetCurPos(m_fPos + m_fStep);
  return TR_HANDLED;
}

}  // namespace NEngine
