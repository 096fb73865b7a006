// The records of mouse and keyboard input as the engine hands them to its listeners and the
// elements. The object of the base is the element an event is delivered to.
#pragma once

#include "engine/events/event_args.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CDxElement;

enum EMouseButtonID { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 16 };

class SMouseEvent : public CObjectEvent<CDxElement> {
 public:
  SMouseEvent() { m_strTypeName = "NEngine::SMouseEvent"; }

  UINT m_uMessage = 0;
  UINT m_uKeyState = 0;  // the mouse-key flags (MK_*)
  int m_nWheel = 0;      // wheel delta of a wheel message
  float m_fX = 0;        // client pixels
  float m_fY = 0;
};

class SKeyboardEvent : public CObjectEvent<CDxElement> {
 public:
  SKeyboardEvent() { m_strTypeName = "NEngine::SKeyboardEvent"; }

  DWORD m_dwKey = 0;      // the virtual-key code, or the character of a character message
  UINT m_uRepeat = 0;     // repeat count
  DWORD m_dwKeyData = 0;  // lParam whole
  WORD m_wKeyCode = 0;
};

}  // namespace NEngine
