/*
 * Implements the element node. Geometry, colour and visibility setters store values through
 * ReportChange, which asks the engine for a frame only when a value differs; colours are kept as
 * floats from 0 to 1 and turned into bytes on read. Drawing runs BeginRender, then the derived
 * RenderAt, then EndRender, with the rotation applied to the sprite transform around the element's
 * axis. Mouse input first passes CaptureMouseEvent and IsHit, which turn a parent-space point into
 * local space; the On handlers then fire named events with the element set as each event's object.
 */
#include "engine/elements/element.h"

#include <cmath>

#include "engine/elements/container.h"
#include "engine/elements/element_device.h"
#include "engine/elements/root_container.h"
#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"

namespace NEngine {

namespace {

// p turned by `radian` around `axis`, with the sprite transform's convention (row vectors,
// y downwards): a positive angle turns clockwise on the screen.
SPoint Rotate(const SPoint& p, const SPoint& axis, float radian) {
  // Example: p = (10, 0), axis (0, 0), a quarter turn: c = 0, s = 1 gives (0, 10), straight down
  // on the screen.
  float c = std::cos(radian);
  float s = std::sin(radian);
  float dx = p.x - axis.x;
  float dy = p.y - axis.y;
  return SPoint(axis.x + dx * c - dy * s, axis.y + dx * s + dy * c);
}

}  // namespace

// New elements are visible, opaque white, unparented, and take no mouse, drag or focus input.
CDxElement::CDxElement(DxEleType type)
    : m_Size(0, 0),
      m_Pos(0, 0),
      m_Rot(0),
      m_Axis(0, 0),
      m_pParent(nullptr),
      m_bVisible(true),
      m_bEnableMouse(false),
      m_bEnableDrag(false),
      m_bEnableFocus(false),
      m_fRed(1),
      m_fGreen(1),
      m_fBlue(1),
      m_fAlpha(1),
      m_byEleType(type),
      m_dwUserData(0) {}

CDxElement::~CDxElement() {
  // RemoveChild also clears m_pParent, since this container is still named as the parent.
  if (m_pParent) m_pParent->RemoveChild(this);
  // The routing lists are the root's, whether or not a render system holds a root: an element
  // destroyed while listed must never be reached through them again.
  CDxRootContainer::RemoveMouseElement(this);
}

CDxElement::CDxElement(const CDxElement& other)
    : CEventSet(other),
      m_Size(other.m_Size),
      m_Pos(other.m_Pos),
      m_Rot(other.m_Rot),
      m_Axis(other.m_Axis),
      m_pParent(nullptr),
      m_rcRect(other.m_rcRect),
      m_rcAbsRect(other.m_rcAbsRect),
      m_ptRealPoint(other.m_ptRealPoint),
      m_bVisible(other.m_bVisible),
      m_bEnableMouse(other.m_bEnableMouse),
      m_bEnableDrag(other.m_bEnableDrag),
      m_bEnableFocus(other.m_bEnableFocus),
      m_fRed(other.m_fRed),
      m_fGreen(other.m_fGreen),
      m_fBlue(other.m_fBlue),
      m_fAlpha(other.m_fAlpha),
      m_byEleType(other.m_byEleType),
      m_dwUserData(other.m_dwUserData) {}

// The target keeps its own callbacks and its place in the tree.
CDxElement& CDxElement::operator=(const CDxElement& other) {
  if (this == &other) return *this;
  CEventSet::operator=(other);
  m_Size = other.m_Size;
  m_Pos = other.m_Pos;
  m_Rot = other.m_Rot;
  m_Axis = other.m_Axis;
  m_rcRect = other.m_rcRect;
  m_rcAbsRect = other.m_rcAbsRect;
  m_ptRealPoint = other.m_ptRealPoint;
  m_bVisible = other.m_bVisible;
  m_bEnableMouse = other.m_bEnableMouse;
  m_bEnableDrag = other.m_bEnableDrag;
  m_bEnableFocus = other.m_bEnableFocus;
  m_fRed = other.m_fRed;
  m_fGreen = other.m_fGreen;
  m_fBlue = other.m_fBlue;
  m_fAlpha = other.m_fAlpha;
  m_byEleType = other.m_byEleType;
  m_dwUserData = other.m_dwUserData;
  return *this;
}

// The corners are relative to the element's own origin; its position is not added.
void CDxElement::_GetRectEx(CRectEx& out) const {
  float radian = m_Rot.GetRadian();
  out.m_ptTopLeft = Rotate(SPoint(0, 0), m_Axis, radian);
  out.m_ptBottomRight = Rotate(SPoint(m_Size.width, m_Size.height), m_Axis, radian);
  out.m_ptBottomLeft = Rotate(SPoint(0, m_Size.height), m_Axis, radian);
  out.m_ptTopRight = Rotate(SPoint(m_Size.width, 0), m_Axis, radian);
}

bool CDxElement::IsContainer() const { return false; }

DxEleType CDxElement::GetEleType() { return static_cast<DxEleType>(m_byEleType); }

float CDxElement::GetRealX() const { return GetRealPoint().x; }

float CDxElement::GetRealY() const { return GetRealPoint().y; }

// Example: an element at (5, 5) in a parent at (100, 50) inside a root at (0, 0) gives (105, 55).
const SPoint& CDxElement::GetRealPoint() const {
  SPoint real = m_Pos;
  for (const CDxElement* up = m_pParent; up; up = up->_GetParent()) real += up->_GetPos();
  // The result is cached in a mutable member so a reference can be returned from a const method;
  // the next call overwrites it.
  m_ptRealPoint = real;
  return m_ptRealPoint;
}

bool CDxElement::BeginRender(CDxRenderManager* manager, const SPoint& at, D3DXMATRIX& saved) {
  // Only an angle of exactly 0 counts as unrotated.
  if (m_Rot.GetRadian() == 0) return false;
  ID3DXSprite* sprite = detail::SpriteOf(manager);
  if (!sprite) return false;
  // The pivot in screen coordinates: the parent's origin plus the axis, not the element's
  // position.
  D3DXVECTOR2 centre(at.x + m_Axis.x, at.y + m_Axis.y);
  D3DXMATRIX rotation;
  // Only the rotation centre and the angle are given, so the matrix turns about the centre without
  // scaling or moving.
  D3DXMatrixTransformation2D(&rotation, nullptr, 0, nullptr, &centre, m_Rot.GetRadian(), nullptr);
  // The transform is read before being changed so EndRender can put it back.
  sprite->GetTransform(&saved);
  D3DXMATRIX combined;
  // With row vectors the element's rotation acts first and the enclosing transform after, so
  // rotated containers nested in each other compound.
  D3DXMatrixMultiply(&combined, &rotation, &saved);
  sprite->SetTransform(&combined);
  return true;
}

bool CDxElement::RenderAt(CDxRenderManager*, SPoint, const SRect&) { return true; }

bool CDxElement::EndRender(CDxRenderManager* manager, const D3DXMATRIX& saved) {
  if (ID3DXSprite* sprite = detail::SpriteOf(manager)) sprite->SetTransform(&saved);
  return true;
}

// Going through ReportChange, a write of an equal value requests no frame.
void CDxElement::_SetX(float x) { ReportChange(m_Pos.x, x); }
void CDxElement::_SetY(float y) { ReportChange(m_Pos.y, y); }
void CDxElement::_SetPos(const SPoint& pos) {
  ReportChange(m_Pos.x, pos.x);
  ReportChange(m_Pos.y, pos.y);
}
const SPoint& CDxElement::_GetPos() const { return m_Pos; }
float CDxElement::_GetX() const { return m_Pos.x; }
float CDxElement::_GetY() const { return m_Pos.y; }
void CDxElement::_SetWidth(float width) { ReportChange(m_Size.width, width); }
void CDxElement::_SetHeight(float height) { ReportChange(m_Size.height, height); }
void CDxElement::_SetSize(const SSize& size) {
  ReportChange(m_Size.width, size.width);
  ReportChange(m_Size.height, size.height);
}
const SSize& CDxElement::_GetSize() const { return m_Size; }
float CDxElement::_GetWidth() const { return m_Size.width; }
float CDxElement::_GetHeight() const { return m_Size.height; }
// Rotation and axis are stored without ReportChange, so changing only them requests no frame.
void CDxElement::_SetRot(const CAngle& rot) { m_Rot = rot; }
const CAngle& CDxElement::_GetRot() const { return m_Rot; }
void CDxElement::_SetAxisX(float x) { m_Axis.x = x; }
void CDxElement::_SetAxisY(float y) { m_Axis.y = y; }
void CDxElement::_SetAxis(const SPoint& axis) { m_Axis = axis; }
const SPoint& CDxElement::_GetAxis() const { return m_Axis; }
float CDxElement::_GetAxisX() const { return m_Axis.x; }
float CDxElement::_GetAxisY() const { return m_Axis.y; }

void CDxElement::ReportFrameChange() {
  // Without an engine nothing is requested.
  if (CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr()) engine->RequestFrame();
}

BYTE CDxElement::ComponentToByte(float component) {
  // Example: 0.5 gives 127.5 + 0.5 = 128; 0.2 gives 51 + 0.5, which truncates to 51.
  if (!(component > 0)) return 0;  // NaN reads as 0 as well
  if (component >= 1) return 255;
  return static_cast<BYTE>(component * 255.0f + 0.5f);
}

void CDxElement::SetColorBytes(BYTE alpha, BYTE red, BYTE green, BYTE blue) {
  // Each component changes through ReportChange, so a frame is requested once for each component
  // that differs.
  ReportChange(m_fAlpha, alpha / 255.0f);
  ReportChange(m_fRed, red / 255.0f);
  ReportChange(m_fGreen, green / 255.0f);
  ReportChange(m_fBlue, blue / 255.0f);
}

void CDxElement::_SetAlpha(unsigned char alpha) {
  // Red, green and blue pass through bytes and back, so a red of 0.3 becomes 77/255.
  SetColorBytes(alpha, ComponentToByte(m_fRed), ComponentToByte(m_fGreen), ComponentToByte(m_fBlue));
}

unsigned char CDxElement::_GetAlpha() const { return ComponentToByte(m_fAlpha); }

void CDxElement::SetColor(DWORD argb) {
  // Example: 0x80FF0000 gives alpha 128, red 255, green 0 and blue 0.
  SetColorBytes(static_cast<BYTE>(argb >> 24), static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8),
                static_cast<BYTE>(argb));
}

DWORD CDxElement::GetColor() const {
  return (static_cast<DWORD>(ComponentToByte(m_fAlpha)) << 24) | GetRgb();
}

void CDxElement::SetRgb(DWORD rgb) {
  // Example: a stored alpha of 0x40 with a top byte of 0x80 in rgb gives 0xC0.
  BYTE alpha = static_cast<BYTE>(ComponentToByte(m_fAlpha) | static_cast<BYTE>(rgb >> 24));
  SetColorBytes(alpha, static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

DWORD CDxElement::GetRgb() const {
  return (static_cast<DWORD>(ComponentToByte(m_fRed)) << 16) | (static_cast<DWORD>(ComponentToByte(m_fGreen)) << 8) |
         ComponentToByte(m_fBlue);
}

// Showing or hiding through ReportChange asks for a frame only when the flag changes.
void CDxElement::_SetVisiable(bool visible) { ReportChange(m_bVisible, visible); }
bool CDxElement::_GetVisiable() const { return m_bVisible; }
// Only the pointer is stored; no container's list is touched.
void CDxElement::_SetParent(CDxContainer* parent) { m_pParent = parent; }
CDxContainer* CDxElement::_GetParent() const { return m_pParent; }

const SRect& CDxElement::_GetRect() const {
  // Recomputed on every call into a mutable member, so the returned reference changes when the
  // position or size does.
  m_rcRect.Set(m_Pos.x, m_Pos.y, m_Pos.x + m_Size.width, m_Pos.y + m_Size.height);
  return m_rcRect;
}

const SRect& CDxElement::_GetAbsRect() const {
  // GetRealPoint walks every ancestor each time, so the absolute rectangle follows any ancestor's
  // move.
  const SPoint& real = GetRealPoint();
  m_rcAbsRect.Set(real.x, real.y, real.x + m_Size.width, real.y + m_Size.height);
  return m_rcAbsRect;
}

bool CDxElement::_GetEnableFocus() const { return m_bEnableFocus; }
void CDxElement::_SetEnableFocus(bool enable) { m_bEnableFocus = enable; }
void CDxElement::_SetEnableMouse(bool enable) { m_bEnableMouse = enable; }
bool CDxElement::_GetEnableMouse() const { return m_bEnableMouse; }
void CDxElement::_SetEnableDrag(bool enable) { m_bEnableDrag = enable; }
bool CDxElement::_GetEnableDrag() const { return m_bEnableDrag; }
void CDxElement::_SetUserData(DWORD data) { m_dwUserData = data; }
DWORD CDxElement::_GetUserData() const { return m_dwUserData; }

bool CDxElement::IsHit(SPoint& point) {
  // The caller's point is changed: after the call it is in this element's coordinates.
  point -= m_Pos;
  // Undoing the rotation around the axis makes a rotated element's hit area follow its drawn
  // shape.
  if (m_Rot.GetRadian() != 0) point = Rotate(point, m_Axis, -m_Rot.GetRadian());
  return SRect(0, 0, m_Size.width, m_Size.height).IsInside(point);
}

bool CDxElement::CaptureMouseEvent(SPoint point, CSafePtrArray<CDxElement>& hits) {
  // All three flags are checked before IsHit, so a refused element leaves point unchanged.
  if (!_GetEnable() || !m_bVisible || !m_bEnableMouse) return false;
  if (!IsHit(point)) return false;
  hits.Add(this);
  return true;
}

TResult CDxElement::FireMouseEvent(const SMouseEvent& e) {
  // A copy is fired so the caller's event keeps its own object.
  SMouseEvent copy(e);
  copy.m_pObject = this;
  BaseString name = e.m_strEventName;
  return FireEvent(name, copy);
}

TResult CDxElement::FireNamedMouseEvent(const BaseString& name, const SMouseEvent& e) {
  SMouseEvent copy(e);
  copy.m_pObject = this;
  copy.m_strEventName = name;
  // Routing through the virtual FireMouseEvent lets an override see every named mouse event.
  return FireMouseEvent(copy);
}

TResult CDxElement::FireNamedKeyEvent(const BaseString& name, const SKeyboardEvent& e) {
  SKeyboardEvent copy(e);
  copy.m_pObject = this;
  return FireEvent(name, copy);
}

bool CDxElement::OnMouseMoved(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_MOVE, e);
  return true;
}

bool CDxElement::OnMouseWheeled(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_WHEEL, e);
  return true;
}

bool CDxElement::OnLButtonDown(const SMouseEvent& e) {
  // Pressing a draggable handle of a draggable panel brings the panel to the front.
  if (m_bEnableDrag && m_pParent && m_pParent->_GetEnableDrag()) {
    CDxContainer* grandparent = m_pParent->_GetParent();
    if (grandparent) grandparent->Raise(m_pParent);
  }
  FireNamedMouseEvent(EVT_LDOWN, e);
  return true;
}

bool CDxElement::OnLButtonUp(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_LUP, e);
  return true;
}

bool CDxElement::OnLButtonClick(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_LCLICK, e);
  return true;
}

bool CDxElement::OnLButtonDblclk(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_LDBLCLK, e);
  return true;
}

bool CDxElement::OnRButtonDown(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_RDOWN, e);
  return true;
}

bool CDxElement::OnRButtonUp(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_RUP, e);
  return true;
}

bool CDxElement::OnMButtonDown(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_MDOWN, e);
  return true;
}

bool CDxElement::OnMButtonUp(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_MUP, e);
  return true;
}

bool CDxElement::OnMouseHover(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_HOVER, e);
  return true;
}

bool CDxElement::OnMouseLeave(const SMouseEvent& e) {
  FireNamedMouseEvent(EVT_LEAVE, e);
  return true;
}

bool CDxElement::OnMouseDragMove(const SMouseEvent& e) {
  // A callback of the drag event takes the move over; without one the element follows.
  if (FireNamedMouseEvent(EVT_DRAG_MOVE, e) == TR_UNHANDLED) _SetPos(SPoint(e.m_fX, e.m_fY));
  return true;
}

// Focus changes and characters fire no event here and report success.
bool CDxElement::OnEnterFocus(const SMouseEvent&) { return true; }
bool CDxElement::OnLeaveFocus(const SMouseEvent&) { return true; }
bool CDxElement::OnChar(const SKeyboardEvent&) { return true; }

bool CDxElement::OnKeyDown(const SKeyboardEvent& e) {
  // Key events are fired under a fixed name; the name stored in e is not used.
  FireNamedKeyEvent(EVT_KEYDOWN, e);
  return true;
}

bool CDxElement::OnKeyUp(const SKeyboardEvent& e) {
  FireNamedKeyEvent(EVT_KEYUP, e);
  return true;
}

}  // namespace NEngine
