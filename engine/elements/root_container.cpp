#include "engine/elements/root_container.h"

#include "engine/events/event_names.h"

namespace NEngine {

namespace {

// The mouse-key flag of the left button in a mouse message's key state.
constexpr UINT kLeftButtonDown = 0x0001;

// Set once the routing lists below are gone at unload; elements destroyed later (static objects
// of other modules) then find nothing to forget.
bool g_bRoutingGone = false;

}  // namespace

CSafePtrArray<CDxElement> CDxRootContainer::m_msCurEventList;
CSafePtrArray<CDxElement> CDxRootContainer::m_msOldEventList;
CSafePtrArray<CDxElement> CDxRootContainer::m_pIDownFocus;
CSafePtrArray<CDxElement> CDxRootContainer::m_pICurrentMode;
CSafePtrArray<CDxElement> CDxRootContainer::m_InputFocus;
CSafePtrArray<CDxElement> CDxRootContainer::m_OldInputFocus;
CDxElement* CDxRootContainer::m_pIDragFocus = nullptr;
SPoint CDxRootContainer::m_dragOffset;

namespace {

// Built after the lists, so destroyed before them: marks them gone while they are still whole.
struct RoutingGuard {
  ~RoutingGuard() { g_bRoutingGone = true; }
} g_routingGuard;

}  // namespace

CDxRootContainer::CDxRootContainer(DxEleType type) : CDxContainer(type) { _SetEnableMouse(true); }

CDxRootContainer::~CDxRootContainer() {}

CDxRootContainer::CDxRootContainer(const CDxRootContainer& other)
    : CDxContainer(other), CMouseListener(other), CKeyboardListener(other) {}

CDxRootContainer& CDxRootContainer::operator=(const CDxRootContainer& other) {
  CDxContainer::operator=(other);
  return *this;
}

template <class Handler>
void CDxRootContainer::Deliver(CSafePtrArray<CDxElement>& list, Handler handler) {
  // A handler that feeds input to the root again starts a walk of its own on the same list;
  // the outer walk then carries on from where it was.
  int outer = list.GetCursor();
  list.Walk([&](CDxElement* element) {
    if (element) handler(element);
  });
  list.SetCursor(outer);
}

void CDxRootContainer::FocusEvent(SMouseEvent& e) {
  m_msCurEventList.RemoveAll();
  CDxElement* target = this;
  SPoint point(e.m_fX, e.m_fY);
  int modal = m_pICurrentMode.GetSize();
  if (modal > 0 && m_pICurrentMode.GetAt(modal - 1)) {
    target = m_pICurrentMode.GetAt(modal - 1);
    // The modal container tests the point in its parent's coordinates.
    if (CDxContainer* parent = target->_GetParent()) point -= parent->GetRealPoint();
  }
  target->CaptureMouseEvent(point, m_msCurEventList);

  try {
    Deliver(m_msOldEventList, [&](CDxElement* element) {
      if (m_msCurEventList.Find(element) < 0) element->OnMouseLeave(e);
    });
  } catch (...) {
    // The hover set stays as it was; the next mouse event recomputes it.
    return;
  }
  Deliver(m_msCurEventList, [&](CDxElement* element) {
    if (m_msOldEventList.Find(element) < 0) element->OnMouseHover(e);
  });
  m_msOldEventList = m_msCurEventList;
}

void CDxRootContainer::InputFocusEvent(const CSafePtrArray<CDxElement>& hits, SMouseEvent& e) {
  m_OldInputFocus = m_InputFocus;
  m_InputFocus.RemoveAll();
  for (int i = 0; i < hits.GetSize(); ++i) {
    CDxElement* element = hits.GetAt(i);
    if (element && element->_GetEnableFocus()) m_InputFocus.Add(element);
  }
  Deliver(m_OldInputFocus, [&](CDxElement* element) {
    if (m_InputFocus.Find(element) < 0) element->OnLeaveFocus(e);
  });
  Deliver(m_InputFocus, [&](CDxElement* element) {
    if (m_OldInputFocus.Find(element) < 0) element->OnEnterFocus(e);
  });
}

bool CDxRootContainer::MouseMoved(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  if (m_pIDragFocus && (e.m_uKeyState & kLeftButtonDown)) {
    // The position in the dragged element's parent that keeps the grabbed point under the cursor.
    CDxElement* dragged = m_pIDragFocus;
    SPoint origin;
    if (CDxContainer* parent = dragged->_GetParent()) origin = parent->GetRealPoint();
    e.m_fX = e.m_fX - m_dragOffset.x - origin.x;
    e.m_fY = e.m_fY - m_dragOffset.y - origin.y;
    dragged->OnMouseDragMove(e);
    return true;
  }
  FocusEvent(e);
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnMouseMoved(e); });
  // A focus-enabled element that was pressed keeps hearing the cursor after it left.
  Deliver(m_pIDownFocus, [&](CDxElement* element) {
    if (element->_GetEnableFocus() && m_msCurEventList.Find(element) < 0) element->OnMouseMoved(e);
  });
  return true;
}

bool CDxRootContainer::MouseLeaved(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  Deliver(m_msOldEventList, [&](CDxElement* element) { element->OnMouseLeave(e); });
  m_msOldEventList.RemoveAll();
  m_msCurEventList.RemoveAll();
  return true;
}

bool CDxRootContainer::MouseWheeled(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_WHEEL;
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnMouseWheeled(e); });
  return true;
}

bool CDxRootContainer::LButtonDown(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_LDOWN;
  m_pIDownFocus.RemoveAll();
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnLButtonDown(e); });

  // The dragged object is the parent of the pressed handle.
  CDxElement* handle = m_msCurEventList.GetAt(0);
  if (handle && handle->_GetEnableDrag()) {
    CDxContainer* parent = handle->_GetParent();
    if (parent && parent->_GetEnableDrag()) {
      m_pIDragFocus = parent;
      m_dragOffset = SPoint(e.m_fX - parent->GetRealX(), e.m_fY - parent->GetRealY());
    }
  }
  m_pIDownFocus = m_msCurEventList;
  InputFocusEvent(m_msCurEventList, e);
  return true;
}

bool CDxRootContainer::LButtonUp(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  m_pIDragFocus = nullptr;
  CSafePtrArray<CDxElement> pressed(m_pIDownFocus);
  m_pIDownFocus.RemoveAll();
  FocusEvent(e);
  e.m_strEventName = EVT_LUP;
  Deliver(m_msCurEventList, [&](CDxElement* element) {
    element->OnLButtonUp(e);
    // An element that its release handler destroyed has left the list and hears no click.
    if (m_msCurEventList.GetAt(m_msCurEventList.GetCursor()) != element) return;
    if (pressed.Remove(element)) element->OnLButtonClick(e);
  });
  return true;
}

bool CDxRootContainer::LButtonDblclk(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_LDBLCLK;
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnLButtonDblclk(e); });
  return true;
}

bool CDxRootContainer::RButtonDown(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_RDOWN;
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnRButtonDown(e); });
  InputFocusEvent(m_msCurEventList, e);
  return true;
}

bool CDxRootContainer::RButtonUp(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_RUP;
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnRButtonUp(e); });
  return true;
}

bool CDxRootContainer::MButtonDown(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_MDOWN;
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnMButtonDown(e); });
  InputFocusEvent(m_msCurEventList, e);
  return true;
}

bool CDxRootContainer::MButtonUp(const SMouseEvent& event) {
  SMouseEvent e(event);
  e.m_pObject = this;
  FocusEvent(e);
  e.m_strEventName = EVT_MUP;
  Deliver(m_msCurEventList, [&](CDxElement* element) { element->OnMButtonUp(e); });
  return true;
}

bool CDxRootContainer::KeyPressed(const SKeyboardEvent& event) {
  SKeyboardEvent e(event);
  e.m_pObject = this;
  Deliver(m_InputFocus, [&](CDxElement* element) { element->OnKeyDown(e); });
  return true;
}

bool CDxRootContainer::KeyReleased(const SKeyboardEvent& event) {
  SKeyboardEvent e(event);
  e.m_pObject = this;
  Deliver(m_InputFocus, [&](CDxElement* element) { element->OnKeyUp(e); });
  return true;
}

bool CDxRootContainer::KeyChar(const SKeyboardEvent& event) {
  SKeyboardEvent e(event);
  e.m_pObject = this;
  Deliver(m_InputFocus, [&](CDxElement* element) { element->OnChar(e); });
  return true;
}

CDxElement* CDxRootContainer::GetNonceFocus() { return m_msCurEventList.GetAt(0); }

CDxElement* CDxRootContainer::GetDownFocus() { return m_pIDownFocus.GetAt(0); }

bool CDxRootContainer::IsDownFocus(CDxElement* element) { return m_pIDownFocus.Find(element) >= 0; }

CDxElement* CDxRootContainer::GetDragFocus() { return m_pIDragFocus; }

bool CDxRootContainer::IsInputFocus(CDxElement* element) { return m_InputFocus.Find(element) >= 0; }

void CDxRootContainer::SetModeFormat(CDxElement* element, bool on) {
  if (g_bRoutingGone) return;
  m_pICurrentMode.Remove(element);
  if (on) {
    m_pICurrentMode.Add(element);
    m_pIDragFocus = nullptr;
  }
}

bool CDxRootContainer::RemoveMouseElement(CDxElement* element) {
  if (g_bRoutingGone || !element) return true;
  while (m_msOldEventList.Remove(element)) {
  }
  while (m_msCurEventList.Remove(element)) {
  }
  while (m_pIDownFocus.Remove(element)) {
  }
  while (m_pICurrentMode.Remove(element)) {
  }
  while (m_InputFocus.Remove(element)) {
  }
  // The previous focus is walked while the focus changes; an element destroyed by a focus
  // handler must leave it too.
  while (m_OldInputFocus.Remove(element)) {
  }
  if (m_pIDragFocus == element) m_pIDragFocus = nullptr;
  return true;
}

}  // namespace NEngine
