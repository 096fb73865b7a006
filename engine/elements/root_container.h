// The container at the top of the element tree and the listener the engine feeds with input.
//
// It finds the elements under the cursor (deepest first, then the hit ancestors), sends hover
// and leave notices when that set changes, delivers button, wheel, move and key calls, builds
// clicks from a press and a release on the same element, moves dragged panels, keeps the input
// focus and confines the mouse to the topmost modal container. The routing state is static: one
// root per process. Everything runs on the engine's loop thread; nothing is locked.
//
// Every list is walked with the removal-tolerant cursor, so a handler may destroy elements
// (their destructors take them out of every list) while an event is being delivered.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/listeners.h"

namespace NEngine {

class CDxRootContainer : public CDxContainer, public CMouseListener, public CKeyboardListener {
 public:
  explicit CDxRootContainer(DxEleType type = DX_ELE_ROOT);
  ~CDxRootContainer() override;
  CDxRootContainer(const CDxRootContainer& other);
  CDxRootContainer& operator=(const CDxRootContainer& other);

 protected:
  // Rebuilds the hit list at e's position and sends leave and hover notices.
  virtual void FocusEvent(SMouseEvent& e);
  // The focus-enabled elements of hits take the input focus; the others lose it.
  virtual void InputFocusEvent(const CSafePtrArray<CDxElement>& hits, SMouseEvent& e);

 public:
  bool MouseMoved(const SMouseEvent& event) override;
  bool MouseLeaved(const SMouseEvent& event) override;
  bool MouseWheeled(const SMouseEvent& event) override;
  bool LButtonDown(const SMouseEvent& event) override;
  bool LButtonUp(const SMouseEvent& event) override;
  bool LButtonDblclk(const SMouseEvent& event) override;
  bool RButtonDown(const SMouseEvent& event) override;
  bool RButtonUp(const SMouseEvent& event) override;
  bool MButtonDown(const SMouseEvent& event) override;
  bool MButtonUp(const SMouseEvent& event) override;
  bool KeyPressed(const SKeyboardEvent& event) override;
  bool KeyReleased(const SKeyboardEvent& event) override;
  bool KeyChar(const SKeyboardEvent& event) override;

  // The deepest element under the cursor, or null.
  static CDxElement* GetNonceFocus();
  // The deepest element at the last left press, or null.
  static CDxElement* GetDownFocus();
  static bool IsDownFocus(CDxElement* element);
  static CDxElement* GetDragFocus();
  static bool IsInputFocus(CDxElement* element);
  // Takes element out of the modal list and, when on, puts it back on top (the active modal
  // container) and ends any drag.
  static void SetModeFormat(CDxElement* element, bool on);
  // Forgets element in every routing list; called by every element's destructor.
  static bool RemoveMouseElement(CDxElement* element);

 private:
  // Calls handler(element, copy) for each element of list with the removal-tolerant walk.
  template <class Handler>
  static void Deliver(CSafePtrArray<CDxElement>& list, Handler handler);

  static CSafePtrArray<CDxElement> m_msCurEventList;
  static CSafePtrArray<CDxElement> m_msOldEventList;
  static CSafePtrArray<CDxElement> m_pIDownFocus;
  static CSafePtrArray<CDxElement> m_pICurrentMode;
  static CSafePtrArray<CDxElement> m_InputFocus;
  static CSafePtrArray<CDxElement> m_OldInputFocus;
  static CDxElement* m_pIDragFocus;
  static SPoint m_dragOffset;
};

}  // namespace NEngine
