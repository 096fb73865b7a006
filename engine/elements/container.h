// An element with an ordered list of children: index 0 is drawn first (bottom), the last child
// last (top) and the last child is hit-tested first.
//
// A container does not own its children: adding records the pointer and sets the child's
// parent, removing (or destroying the container) only clears the parent. Widgets and screens of
// other libraries derive from it and add their virtual operations after the ones below.
#pragma once

#include "engine/elements/element.h"

namespace NEngine {

class CDxContainer : public CDxElement {
 public:
  explicit CDxContainer(DxEleType type = DX_ELE_CONTAINER);
  // Detaches every child; none is destroyed.
  ~CDxContainer() override;
  // A copy takes the container's flags but starts with no children: the children name only the
  // source as their parent, so a second list would keep pointers nobody clears.
  CDxContainer(const CDxContainer& other);
  CDxContainer& operator=(const CDxContainer& other);

  bool IsContainer() const override;
  // Draws the children at this container's origin, clipped to its rectangle when the scissor
  // flag is set. False when hidden or empty.
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip) override;
  // Showing a draggable or modal container brings it to the front; a modal container joins
  // the root's modal list while shown.
  void _SetVisiable(bool visible) override;
  // Appends the deepest hit element first, then this container when it is hit too.
  bool CaptureMouseEvent(SPoint point, CSafePtrArray<CDxElement>& hits) override;

  // Deletes the container; false for an object that cannot be probed or a failing destructor.
  virtual bool Release();
  // No duplicate test, and no removal from an earlier parent. False only for null.
  virtual bool AddChild(CDxElement* element);
  // index from 0 to the count; false for null or an index beyond the list.
  virtual bool AddChildAt(CDxElement* element, DWORD index);
  virtual void Raise(CDxElement* element);
  // Moves child index to the top; nothing for the last child or an index beyond the list.
  virtual void Raise(DWORD index);
  // False for an index beyond the list.
  virtual bool RemoveChildAt(DWORD index);
  virtual void RemoveChild(CDxElement* element);
  virtual void RemoveAllChild();
  virtual DWORD GetChildCount() const;
  // 65535 when element is not a child.
  virtual DWORD GetChildIndex(CDxElement* element) const;
  virtual void SetScissorRect(bool scissor);
  virtual bool IsModeCtrl() const;
  virtual bool IsDragEnable() const;
  // Null when index is not less than the count.
  virtual CDxElement* GetChildAt(DWORD index) const;
  virtual void SetMouseChildren(bool enable);
  virtual bool GetMouseChildren() const;
  virtual void SetModeCtrl(bool modal);
  // Whether element is a direct child.
  virtual bool IsElementHit(CDxElement* element);

  static constexpr DWORD kNoChild = 65535;

  // For a container whose children are rows `rowHeight` high that draw only within their band,
  // such as the rows of a long list: rows lying wholly above or below the area the device can
  // draw to (its scissor rectangle, which a clipping owner narrows) are skipped. 0 (the default)
  // draws every child.
  void SetSkipUnseenRows(float rowHeight) { m_fUnseenRowHeight = rowHeight; }

 protected:
  bool m_bScissor;
  // Not owned; walked by index, never by the removal-tolerant cursor.
  CSafePtrArray<CDxElement> m_Children;
  bool m_bMouseChildren;
  bool m_bModal;
  float m_fUnseenRowHeight = 0;
};

}  // namespace NEngine
