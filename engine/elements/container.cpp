/*
 * Keeps a container's children in draw order and passes drawing and mouse hits through them.
 * RenderAt adds the container's position to the origin, rotates the sprite batch through
 * BeginRender when needed, and draws each child at that origin, narrowing the device scissor
 * rectangle to its own bounds when clipping is on. CaptureMouseEvent walks the children from last
 * to first so the topmost hit wins. Children are only pointed to: adding sets their parent, and
 * removal or destruction clears it only while it still names this container. Raise moves a child
 * to the end of the list, which puts it on top for both drawing and hits.
 */
#include "engine/elements/container.h"

#include "engine/elements/element_device.h"
#include "engine/elements/root_container.h"
#include "platform/win32/kernel/crt.h"

namespace NEngine {

CDxContainer::CDxContainer(DxEleType type)
    : CDxElement(type), m_bScissor(false), m_bMouseChildren(true), m_bModal(false) {}

// Clearing every child's parent here means a child destroyed later does not call RemoveChild on
// this freed container.
CDxContainer::~CDxContainer() { RemoveAllChild(); }

// Neither m_Children nor m_fUnseenRowHeight is copied: the copy starts with an empty list and row
// skipping off.
CDxContainer::CDxContainer(const CDxContainer& other)
    : CDxElement(other),
      m_bScissor(other.m_bScissor),
      m_bMouseChildren(other.m_bMouseChildren),
      m_bModal(other.m_bModal) {}

// The target keeps its own child list and row height.
CDxContainer& CDxContainer::operator=(const CDxContainer& other) {
  if (this == &other) return *this;
  CDxElement::operator=(other);
  m_bScissor = other.m_bScissor;
  m_bMouseChildren = other.m_bMouseChildren;
  m_bModal = other.m_bModal;
  return *this;
}

bool CDxContainer::IsContainer() const { return true; }

namespace {

// The screen area drawing can reach: the scissor rectangle while the test is on and nothing
// turns the sprites; false when that cannot be told.
bool DrawableArea(CDxRenderManager* manager, RECT* area) {
  // The scissor rectangle is in screen coordinates, so row positions can be compared with it only
  // while sprites draw untransformed.
  IDirect3DDevice9* device = detail::DeviceOf(manager);
  ID3DXSprite* sprite = detail::SpriteOf(manager);
  if (device == nullptr || sprite == nullptr) return false;
  DWORD scissorTest = FALSE;
  // With the scissor test off the rectangle limits nothing, so there is no area to test rows
  // against.
  if (FAILED(device->GetRenderState(D3DRS_SCISSORTESTENABLE, &scissorTest)) || !scissorTest) return false;
  D3DXMATRIX transform;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  if (FAILED(sprite->GetTransform(&transform)) || !(transform == identity)) return false;
  return SUCCEEDED(device->GetScissorRect(area));
}

bool RowLiesOutside(const CDxElement& row, float rowHeight, const SPoint& at, const RECT& area) {
  // A rotated row may sweep outside its band, so it is never skipped.
  if (row._GetRot().GetRadian() != 0) return false;
  const float top = at.y + row._GetY();
  // With at.y = 100, area top 0 and bottom 300, height 20: a row at y 250 has top 350 and is
  // skipped; one at y -130 spans -30 to -10 and is skipped. A top equal to the bottom edge counts
  // as outside.
  return top >= static_cast<float>(area.bottom) || top + rowHeight <= static_cast<float>(area.top);
}

}  // namespace

bool CDxContainer::RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip) {
  // Hidden or empty: nothing is drawn and the transform is untouched.
  if (!_GetVisiable() || m_Children.GetSize() == 0) return false;
  // From here at is this container's origin on the screen, which every child receives as its
  // parent's origin.
  at += _GetPos();
  D3DXMATRIX saved;
  // True only when rotated and a sprite exists; saved then holds the transform that EndRender must
  // restore.
  bool transformed = BeginRender(manager, at, saved);

  // A child may draw nothing or be null; the list is read by index each time, so a child's
  // drawing that changes the list cannot make the loop read past it.
  auto drawChildren = [&] {
    RECT area{};
    // Decided once per draw; it stays off while this container is rotated, since child positions
    // are then not screen positions.
    const bool skipUnseen = m_fUnseenRowHeight > 0 && !transformed && DrawableArea(manager, &area);
    for (int i = 0; i < m_Children.GetSize(); ++i) {
      CDxElement* child = m_Children.GetAt(i);
      if (child == nullptr || (skipUnseen && RowLiesOutside(*child, m_fUnseenRowHeight, at, area))) continue;
      child->RenderAt(manager, at, clip);
    }
  };

  if (!m_bScissor) {
    drawChildren();
  } else if (IDirect3DDevice9* device = detail::DeviceOf(manager)) {
    ID3DXSprite* sprite = detail::SpriteOf(manager);
    RECT previous{};
    device->GetScissorRect(&previous);
    // The origin is truncated to whole pixels for the scissor rectangle.
    LONG atX = static_cast<LONG>(at.x);
    LONG atY = static_cast<LONG>(at.y);
    RECT mine{atX, atY, static_cast<LONG>(_GetWidth()) + atX, static_cast<LONG>(_GetHeight()) + atY};
    // The overlap of the current scissor rectangle and this container: previous (0,0,800,600) with
    // mine (700,500,900,700) gives (700,500,800,600).
    RECT both{previous.left > mine.left ? previous.left : mine.left, previous.top > mine.top ? previous.top : mine.top,
              previous.right < mine.right ? previous.right : mine.right,
              previous.bottom < mine.bottom ? previous.bottom : mine.bottom};
    // Only an overlap with an area clips: an empty scissor rectangle would be refused by the
    // device and leave the children unclipped.
    if (both.left < both.right && both.top < both.bottom) {
      // Flushing first draws the sprites queued so far under the old rectangle; the second flush
      // draws the children's sprites under the narrowed one before it is restored.
      if (sprite) sprite->Flush();
      device->SetScissorRect(&both);
      drawChildren();
      if (sprite) sprite->Flush();
      // When clipping is on and there is no device or no overlap, no child is drawn, yet the call
      // still returns true.
      device->SetScissorRect(&previous);
    }
  }

  // Restored only after every child has drawn, and only when BeginRender changed the transform.
  if (transformed) EndRender(manager, saved);
  return true;
}

void CDxContainer::_SetVisiable(bool visible) {
  CDxElement::_SetVisiable(visible);
  // Raise moves this container to the top of its parent's list.
  if (visible && (_GetEnableDrag() || m_bModal)) {
    CDxContainer* parent = _GetParent();
    if (parent) parent->Raise(this);
  }
  // Called on every change, hiding as well as showing, so the root's modal list follows
  // visibility.
  if (m_bModal) CDxRootContainer::SetModeFormat(this, visible);
}

bool CDxContainer::CaptureMouseEvent(SPoint point, CSafePtrArray<CDxElement>& hits) {
  if (!_GetVisiable() || !_GetEnableMouse() || !_GetEnable()) return false;
  // IsHit turns point into this container's coordinates in place, so the children below test it
  // relative to this container.
  bool hit = IsHit(point);
  // Nothing inside a clipping container is reachable outside its rectangle.
  if (!hit && m_bScissor) return false;
  bool result = false;
  if (m_bMouseChildren) {
    // Last child first; the search stops at the first child that reports a hit.
    for (int i = m_Children.GetSize() - 1; i >= 0; --i) {
      CDxElement* child = m_Children.GetAt(i);
      if (child && child->CaptureMouseEvent(point, hits)) {
        result = true;
        break;
      }
    }
  }
  // This container is added after any child, so hits runs from deepest to outermost; a hit on the
  // container returns true even when no child was hit.
  if (hit) {
    hits.Add(this);
    return true;
  }
  // Without clipping, a child lying outside this container's rectangle can still be hit.
  return result;
}

bool CDxContainer::Release() {
  // The probe only recognises a null object; a dangling pointer cannot be told apart.
  if (IsBadReadPtr(this, sizeof(*this)) || IsBadWritePtr(this, sizeof(*this))) return false;
  try {
    // Only after a completed destructor is true returned; the object must not be touched
    // afterwards.
    delete this;
  } catch (...) {
    return false;
  }
  return true;
}

bool CDxContainer::AddChild(CDxElement* element) {
  if (!element) return false;
  // The parent is set before the pointer is added; an element listed twice is drawn and hit-tested
  // twice.
  element->_SetParent(this);
  m_Children.Add(element);
  return true;
}

bool CDxContainer::AddChildAt(CDxElement* element, DWORD index) {
  // An index equal to the count appends.
  if (!element || index > static_cast<DWORD>(m_Children.GetSize())) return false;
  element->_SetParent(this);
  m_Children.InsertAt(static_cast<int>(index), element);
  return true;
}

void CDxContainer::Raise(CDxElement* element) {
  int index = m_Children.Find(element);
  if (index >= 0) Raise(static_cast<DWORD>(index));
}

void CDxContainer::Raise(DWORD index) {
  DWORD count = static_cast<DWORD>(m_Children.GetSize());
  // The second test catches 0xFFFFFFFF, for which index + 1 wraps to 0; a count of 0 returns at
  // the first test.
  if (index + 1 >= count || index >= count) return;
  CDxElement* element = m_Children.GetAt(static_cast<int>(index));
  // Removing and then appending keeps the other children in their order.
  m_Children.RemoveAt(static_cast<int>(index));
  m_Children.Add(element);
}

bool CDxContainer::RemoveChildAt(DWORD index) {
  if (index >= static_cast<DWORD>(m_Children.GetSize())) return false;
  CDxElement* element = m_Children.GetAt(static_cast<int>(index));
  m_Children.RemoveAt(static_cast<int>(index));
  // A child that another container has taken since keeps that container as its parent.
  if (element && element->_GetParent() == this) element->_SetParent(nullptr);
  return true;
}

void CDxContainer::RemoveChild(CDxElement* element) {
  // Find returns the first match, so only one entry of a duplicated child is removed.
  int index = m_Children.Find(element);
  if (index >= 0) RemoveChildAt(static_cast<DWORD>(index));
}

void CDxContainer::RemoveAllChild() {
  for (int i = 0; i < m_Children.GetSize(); ++i) {
    CDxElement* element = m_Children.GetAt(i);
    if (element && element->_GetParent() == this) element->_SetParent(nullptr);
  }
  // The pointers are dropped without destroying any child.
  m_Children.RemoveAll();
}

DWORD CDxContainer::GetChildCount() const { return static_cast<DWORD>(m_Children.GetSize()); }

DWORD CDxContainer::GetChildIndex(CDxElement* element) const {
  int index = m_Children.Find(element);
  // The index is returned as a DWORD, so kNoChild stands for not found.
  return index < 0 ? kNoChild : static_cast<DWORD>(index);
}

void CDxContainer::SetScissorRect(bool scissor) { m_bScissor = scissor; }
bool CDxContainer::IsModeCtrl() const { return m_bModal; }
bool CDxContainer::IsDragEnable() const { return _GetEnableDrag(); }

CDxElement* CDxContainer::GetChildAt(DWORD index) const {
  if (index >= static_cast<DWORD>(m_Children.GetSize())) return nullptr;
  return m_Children.GetAt(static_cast<int>(index));
}

void CDxContainer::SetMouseChildren(bool enable) { m_bMouseChildren = enable; }
bool CDxContainer::GetMouseChildren() const { return m_bMouseChildren; }
void CDxContainer::SetModeCtrl(bool modal) { m_bModal = modal; }
bool CDxContainer::IsElementHit(CDxElement* element) { return m_Children.Find(element) >= 0; }

}  // namespace NEngine
