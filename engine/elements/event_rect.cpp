/*
 * Sizes an invisible, mouse-enabled element from the rectangles of other elements. GetElementRect
 * measures an element and recurses into containers. AddChildRect passes the result through SetRect
 * into this element's position and size. m_bFirst is copied with the element and decides whether
 * the next measured rectangle is taken as it is or widened to hold the origin.
 */
#include "engine/elements/event_rect.h"

#include <algorithm>

#include "engine/elements/container.h"

namespace NEngine {

CEventRect::CEventRect() : CDxElement(DX_ELE_ELEMENT), m_bFirst(true) { _SetEnableMouse(true); }

CEventRect::~CEventRect() = default;

CEventRect::CEventRect(const CEventRect& other) : CDxElement(other), m_bFirst(other.m_bFirst) {}

CEventRect& CEventRect::operator=(const CEventRect& other) {
  if (this == &other) return *this;
  CDxElement::operator=(other);
  m_bFirst = other.m_bFirst;
  return *this;
}

void CEventRect::GetElementRect(CDxElement* element, SRect& out) {
  if (!element) {
    out = SRect();
    return;
  }
  out = element->_GetRect();
  if (!element->IsContainer()) return;
  CDxContainer* container = static_cast<CDxContainer*>(element);
  bool any = false;
  SRect box;
  DWORD count = container->GetChildCount();
  // Children are measured recursively, so nested containers contribute their own grown rectangles;
  // null children are skipped.
  for (DWORD i = 0; i < count; ++i) {
    CDxElement* child = container->GetChildAt(i);
    if (!child) continue;
    SRect r;
    GetElementRect(child, r);
    if (!any) {
      box = r;
      any = true;
    } else {
      box.left = std::min(box.left, r.left);
      box.top = std::min(box.top, r.top);
      box.right = std::max(box.right, r.right);
      box.bottom = std::max(box.bottom, r.bottom);
    }
  }
  // A container whose children are all null keeps its own rectangle unchanged.
  if (!any) return;
  out.left += box.left;
  out.top += box.top;
  out.right += box.right;
  out.bottom += box.bottom;
}

bool CEventRect::AddChildRect(CDxElement* element) {
  SRect r;
  GetElementRect(element, r);
  if (m_bFirst) {
    m_bFirst = false;
  } else {
    // Example: a measured (5, 8, 40, 30) becomes (0, 0, 40, 30), and (-3, 2, 10, 12) becomes (-3,
    // 0, 10, 12).
    r = SRect(std::min(r.left, 0.0f), std::min(r.top, 0.0f), std::max(r.right, 0.0f), std::max(r.bottom, 0.0f));
  }
  SetRect(r);
  return true;
}

void CEventRect::SetRect(const SRect& rect) {
  _SetX(rect.left);
  _SetY(rect.top);
  _SetHeight(rect.bottom - rect.top);
  _SetWidth(rect.right - rect.left);
}

}  // namespace NEngine
