/*
 * Builds a scroll view from a view container holding the client container, plus up to two
 * CScrollItem bars added as direct children beside the view. Size changes of the box or the client
 * go through UpdateScrollSize, which lays out the flagged bars and passes them the client and view
 * lengths. Each bar then fires EVT_SCROLL_CHANGED, and the matching handler moves the client by
 * the bar's view position and fires SCROLL_CHANGED_V or SCROLL_CHANGED_H. Bars take part only
 * after ScrollCreate sets their flags.
 */
#include "engine/widgets/scroll_ctrl_ex.h"

#include <cmath>

#include "engine/events/event_names.h"

namespace NEngine {

// Both bars start hidden; a bar shows itself once UpdateDragLength sees its lengths.
CScrollCtrlEx::CScrollCtrlEx() : CDxContainer(DX_ELE_CONTAINER), m_dwFlags(0) {
  SetScissorRect(true);
  _SetEnableMouse(true);
  m_Client._SetEnableMouse(true);
  m_View._SetEnableMouse(true);
  m_VScroll._SetVisiable(false);
  m_HScroll._SetVisiable(false);
  Assemble();
}

CScrollCtrlEx::~CScrollCtrlEx() {
  // The client is a child of the view, not of this box, so it is detached from the view before the
  // box's own children go.
  m_View.RemoveChild(&m_Client);
  RemoveAllChild();
}

CScrollCtrlEx::CScrollCtrlEx(const CScrollCtrlEx& other)
    : CDxContainer(other),
      m_dwFlags(other.m_dwFlags),
      m_Client(other.m_Client),
      m_View(other.m_View),
      m_VScroll(other.m_VScroll),
      m_HScroll(other.m_HScroll) {
  // The copy's members are its own objects, so it nests its own client in its own view and adds
  // its own flagged bars.
  Assemble();
  if (m_dwFlags & SCROLL_VERTICAL) AddChild(&m_VScroll);
  if (m_dwFlags & SCROLL_HORIZONTAL) AddChild(&m_HScroll);
  if (other.BarsAdded()) HookBars();
}

CScrollCtrlEx& CScrollCtrlEx::operator=(const CScrollCtrlEx& other) {
  if (this == &other) return *this;
  // Read before anything is assigned, so it reflects the bars this box had already added.
  const bool hadBars = BarsAdded();
  CDxContainer::operator=(other);
  m_Client = other.m_Client;
  m_View = other.m_View;
  m_VScroll = other.m_VScroll;
  m_HScroll = other.m_HScroll;
  if (!hadBars) {
    m_dwFlags = other.m_dwFlags;
    if (m_dwFlags & SCROLL_VERTICAL) AddChild(&m_VScroll);
    if (m_dwFlags & SCROLL_HORIZONTAL) AddChild(&m_HScroll);
    if (other.BarsAdded()) HookBars();
  }
  // A view that has its bars keeps the ones it added: the flags must keep naming its children.
  return *this;
}

void CScrollCtrlEx::Assemble() {
  AddChild(&m_View);
  m_View.AddChild(&m_Client);
}

void CScrollCtrlEx::HookBars() {
  // Both bars are hooked whatever the flags; an unflagged bar is neither created nor laid out by
  // this box.
  m_VScroll.HookEvent(CScrollItem::EVT_SCROLL_CHANGED, TCallBack(&CScrollCtrlEx::OnScrollChangedV, this));
  m_HScroll.HookEvent(CScrollItem::EVT_SCROLL_CHANGED, TCallBack(&CScrollCtrlEx::OnScrollChangedH, this));
}

bool CScrollCtrlEx::ScrollCreate(const char* folder, ScrollFlag bars, bool autoHide) {
  // A second call would list the bars twice among the children.
  if (BarsAdded()) return false;
  // Only the two direction bits are kept, so other bits of bars never reach GetScrollFlags.
  m_dwFlags = static_cast<DWORD>(bars) & (SCROLL_HORIZONTAL | SCROLL_VERTICAL);
  if (m_dwFlags & SCROLL_VERTICAL) {
    // The bar becomes a child before Create builds it, and stays one even when a null folder makes
    // Create build nothing.
    AddChild(&m_VScroll);
    m_VScroll.Create(folder, SCROLL_VERTICAL, autoHide);
  }
  if (m_dwFlags & SCROLL_HORIZONTAL) {
    AddChild(&m_HScroll);
    m_HScroll.Create(folder, SCROLL_HORIZONTAL, autoHide);
  }
  HookBars();
  return true;
}

bool CScrollCtrlEx::SetScrollRect(const SRect& rect) {
  _SetPos(SPoint(rect.left, rect.top));
  // Qualified so that this class's sizing runs even for a subclass that overrides _SetSize; rect
  // (10, 20, 110, 70) places the box at (10, 20) with size 100 x 50.
  CScrollCtrlEx::_SetSize(SSize(rect.right - rect.left, rect.bottom - rect.top));
  return true;
}

void CScrollCtrlEx::_SetSize(const SSize& size) {
  CDxContainer::_SetSize(size);
  // Both bar thicknesses are taken off whether or not the bars are flagged or shown: a 200 x 100
  // box with 16-pixel bars gets a 184 x 84 view.
  m_View._SetSize(SSize(size.width - m_VScroll._GetWidth(), size.height - m_HScroll._GetHeight()));
  UpdateScrollSize(false, SPoint(0, 0));
}

void CScrollCtrlEx::_SetWidth(float width) { CScrollCtrlEx::_SetSize(SSize(width, _GetHeight())); }
void CScrollCtrlEx::_SetHeight(float height) { CScrollCtrlEx::_SetSize(SSize(_GetWidth(), height)); }

bool CScrollCtrlEx::SetClientSize(const SSize& size, bool follow, const SPoint& anchor) {
  m_Client._SetSize(size);
  UpdateScrollSize(follow, anchor);
  return true;
}

void CScrollCtrlEx::SetClientPos(SPoint& position) {
  if (m_dwFlags & SCROLL_VERTICAL) m_VScroll.SetViewPos(position.y);
  if (m_dwFlags & SCROLL_HORIZONTAL) m_HScroll.SetViewPos(position.x);
}

bool CScrollCtrlEx::AddClientChild(CDxElement* element) { return m_Client.AddChild(element); }

void CScrollCtrlEx::UpdateScrollSize(bool follow, const SPoint& anchor) {
  if (m_dwFlags & SCROLL_VERTICAL) {
    m_VScroll._SetX(m_View._GetWidth());
    m_VScroll._SetHeight(m_View._GetHeight());
    // The bar's height was just set to the view's height, so the view length passed is the view's
    // height.
    m_VScroll.SetClientLength(m_Client._GetHeight(), m_VScroll._GetHeight(), follow, anchor.y);
  }
  if (m_dwFlags & SCROLL_HORIZONTAL) {
    m_HScroll._SetY(m_View._GetHeight());
    m_HScroll._SetWidth(m_View._GetWidth());
    m_HScroll.SetClientLength(m_Client._GetWidth(), m_HScroll._GetWidth(), follow, anchor.x);
  }
}

TResult CScrollCtrlEx::OnScrollChangedV(const CEventArgs&) {
  const float offset = m_VScroll.GetViewPos();
  // Truncation keeps the client on whole pixels: a view position of 37.8 puts it at y -37.
  m_Client._SetY(0.0f - std::trunc(offset));
  EventScrollChanged args(m_Client._GetX(), m_Client._GetY());
  FireEvent(SCROLL_CHANGED_V, args);
  return TR_HANDLED;
}

TResult CScrollCtrlEx::OnScrollChangedH(const CEventArgs&) {
  const float offset = m_HScroll.GetViewPos();
  m_Client._SetX(0.0f - std::trunc(offset));
  EventScrollChanged args(m_Client._GetX(), m_Client._GetY());
  FireEvent(SCROLL_CHANGED_H, args);
  return TR_HANDLED;
}

bool CScrollCtrlEx::OnMouseWheeled(const SMouseEvent& e) {
  if (e.m_nWheel == 0) return false;
  CScrollItem* bar = nullptr;
  // Visibility, not the flags, picks the bar, so a bar hidden by auto-hide lets the wheel reach
  // the other one.
  if (m_VScroll._GetVisiable())
    bar = &m_VScroll;
  else if (m_HScroll._GetVisiable())
    bar = &m_HScroll;
  if (bar) bar->OnParentMouseWheel(static_cast<float>(e.m_nWheel));
  return false;
}

}  // namespace NEngine
