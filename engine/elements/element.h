// The node of the element tree: geometry, colour, visibility, input flags and named events.
//
// Images, texts, animations, widgets and the screens of other libraries derive from CDxElement
// and override its operations by slot, so the order of the virtual operations below (including
// the protected and private ones) is part of the interface between our libraries. An element
// never owns its parent; its owner creates and destroys it.
#pragma once

#include "engine/base/geometry.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/events/event_set.h"
#include "engine/events/input_events.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CDxContainer;
class CDxRenderManager;

// The kind of an element, given to its constructor and held in one byte.
enum DxEleType : BYTE {
  DX_ELE_ELEMENT = 0,
  DX_ELE_TEXT = 1,
  DX_ELE_IMAGE = 2,
  DX_ELE_ATOMIC = 3,
  DX_ELE_CONTAINER = 4,
  DX_ELE_ROOT = 5,
};

// A rotation in radians; 0 means none.
class CAngle {
 public:
  CAngle() : m_fRadian(0) {}
  CAngle(float radian) : m_fRadian(radian) {}  // NOLINT: angles are written as plain floats

  float GetRadian() const { return m_fRadian; }
  void SetRadian(float radian) { m_fRadian = radian; }
  operator float() const { return m_fRadian; }

  float m_fRadian;
};

// The corners of an element's rotated rectangle, in this order.
struct CRectEx {
  SPoint m_ptTopLeft;
  SPoint m_ptBottomRight;
  SPoint m_ptBottomLeft;
  SPoint m_ptTopRight;
};

class CDxElement : public CEventSet {
 public:
  explicit CDxElement(DxEleType type = DX_ELE_ELEMENT);
  // Removes the element from its parent and from the root's input lists.
  ~CDxElement() override;
  // A copy takes the geometry, flags, colour, type and user data, never the callbacks. It starts
  // outside every container: the source's parent does not list it, and a pointer to a parent
  // that may be destroyed before the copy would be left dangling.
  CDxElement(const CDxElement& other);
  CDxElement& operator=(const CDxElement& other);

 private:
  // 9: the corners (0,0), (w,h), (0,h), (w,0) turned by the rotation around the axis.
  virtual void _GetRectEx(CRectEx& out) const;

 public:
  virtual bool IsContainer() const;
  virtual DxEleType GetEleType();
  // The position plus the positions of every ancestor; rotations are not applied.
  virtual float GetRealX() const;
  virtual float GetRealY() const;
  virtual const SPoint& GetRealPoint() const;
  // Turns the sprite batch by the rotation around at + axis, keeping the old transform in
  // saved; false (and nothing changed) when the element is not rotated.
  virtual bool BeginRender(CDxRenderManager* manager, const SPoint& at, D3DXMATRIX& saved);
  // Draws nothing; derived kinds draw. at is the parent's origin on the screen.
  virtual bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip);
  virtual bool EndRender(CDxRenderManager* manager, const D3DXMATRIX& saved);

  virtual void _SetX(float x);
  virtual void _SetY(float y);
  virtual void _SetPos(const SPoint& pos);
  virtual const SPoint& _GetPos() const;
  virtual float _GetX() const;
  virtual float _GetY() const;
  virtual void _SetWidth(float width);
  virtual void _SetHeight(float height);
  virtual void _SetSize(const SSize& size);
  virtual const SSize& _GetSize() const;
  virtual float _GetWidth() const;
  virtual float _GetHeight() const;
  virtual void _SetRot(const CAngle& rot);
  virtual const CAngle& _GetRot() const;
  virtual void _SetAxisX(float x);
  virtual void _SetAxisY(float y);
  virtual void _SetAxis(const SPoint& axis);
  virtual const SPoint& _GetAxis() const;
  virtual float _GetAxisX() const;
  virtual float _GetAxisY() const;
  virtual void _SetAlpha(unsigned char alpha);
  virtual unsigned char _GetAlpha() const;
  // ARGB, alpha in the top byte.
  virtual void SetColor(DWORD argb);
  virtual DWORD GetColor() const;
  // Keeps the alpha byte and ors the argument's top byte into it; red, green and blue from the
  // low three bytes.
  virtual void SetRgb(DWORD rgb);
  virtual DWORD GetRgb() const;
  virtual void _SetVisiable(bool visible);
  virtual bool _GetVisiable() const;

 protected:
  virtual void _SetParent(CDxContainer* parent);

 public:
  virtual CDxContainer* _GetParent() const;
  // (x, y, x + width, y + height) in the parent's coordinates; the absolute one is placed at
  // GetRealPoint.
  virtual const SRect& _GetRect() const;
  virtual const SRect& _GetAbsRect() const;
  virtual bool _GetEnableFocus() const;
  virtual void _SetEnableFocus(bool enable);
  virtual void _SetEnableMouse(bool enable);
  virtual bool _GetEnableMouse() const;
  virtual void _SetEnableDrag(bool enable);
  virtual bool _GetEnableDrag() const;
  virtual void _SetUserData(DWORD data);
  virtual DWORD _GetUserData() const;
  // Turns point (parent's coordinates) into this element's coordinates in place; true when it
  // lies in (0, 0, width, height), edges included.
  virtual bool IsHit(SPoint& point);
  // Appends the element to hits when it is enabled, visible, mouse enabled and hit.
  virtual bool CaptureMouseEvent(SPoint point, CSafePtrArray<CDxElement>& hits);
  // Fires a copy of e, with this element as its object, under the name stored in e.
  virtual TResult FireMouseEvent(const SMouseEvent& e);
  virtual bool OnMouseMoved(const SMouseEvent& e);
  virtual bool OnMouseWheeled(const SMouseEvent& e);
  virtual bool OnLButtonDown(const SMouseEvent& e);
  virtual bool OnLButtonUp(const SMouseEvent& e);
  virtual bool OnLButtonClick(const SMouseEvent& e);
  virtual bool OnLButtonDblclk(const SMouseEvent& e);
  virtual bool OnRButtonDown(const SMouseEvent& e);
  virtual bool OnRButtonUp(const SMouseEvent& e);
  virtual bool OnMButtonDown(const SMouseEvent& e);
  virtual bool OnMButtonUp(const SMouseEvent& e);
  virtual bool OnMouseHover(const SMouseEvent& e);
  virtual bool OnMouseLeave(const SMouseEvent& e);
  virtual bool OnMouseDragMove(const SMouseEvent& e);
  virtual bool OnEnterFocus(const SMouseEvent& e);
  virtual bool OnLeaveFocus(const SMouseEvent& e);
  virtual bool OnChar(const SKeyboardEvent& e);
  virtual bool OnKeyDown(const SKeyboardEvent& e);
  virtual bool OnKeyUp(const SKeyboardEvent& e);

  void EnableFocus(bool enable) { _SetEnableFocus(enable); }

  // A colour component as a byte: f * 255 + 1/2 truncated, 255 from 1 up, 0 from 0 down.
  static BYTE ComponentToByte(float component);

 protected:
  // What this element shows changed: the engine's loop builds the next frame.
  static void ReportFrameChange();
  // Sets `field` and reports a change when the value differs.
  template <class T>
  static void ReportChange(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ReportFrameChange();
  }

 private:
  friend class CDxContainer;

  // Fires a copy of e named `name` with this element as its object.
  TResult FireNamedMouseEvent(const BaseString& name, const SMouseEvent& e);
  TResult FireNamedKeyEvent(const BaseString& name, const SKeyboardEvent& e);
  void SetColorBytes(BYTE alpha, BYTE red, BYTE green, BYTE blue);

  SSize m_Size;
  SPoint m_Pos;
  CAngle m_Rot;
  SPoint m_Axis;
  CDxContainer* m_pParent;
  mutable SRect m_rcRect;
  mutable SRect m_rcAbsRect;
  mutable SPoint m_ptRealPoint;
  bool m_bVisible;
  bool m_bEnableMouse;
  bool m_bEnableDrag;
  bool m_bEnableFocus;
  float m_fRed;
  float m_fGreen;
  float m_fBlue;
  float m_fAlpha;
  BYTE m_byEleType;
  DWORD m_dwUserData;
};

}  // namespace NEngine
