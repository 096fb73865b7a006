/*
 * Keyboard dispatch: key state and key names come straight from the system, and each key event is
 * passed to the listeners through the array's Walk, their results ignored and true returned.
 */
#include "engine/events/input_dispatchers.h"

#include "engine/events/input_events.h"
#include "platform/win32/user/input/input.h"

namespace NEngine {

bool CDxKeyboard::IsKeyDown(UINT virtualKey) const {
  // GetKeyState returns a SHORT whose high bit is set while the key is down; the cast to USHORT
  // keeps the mask test unsigned.
  return (static_cast<USHORT>(GetKeyState(static_cast<int>(virtualKey))) & 0x8000) != 0;
}

const BaseString& CDxKeyboard::GetKeyName(LPARAM keyData) {
  char name[1024] = {};
  int length = GetKeyNameTextA(static_cast<LONG>(keyData), name, sizeof(name));
  // A failed lookup (length 0 or less) gives an empty name; the returned reference is overwritten
  // by the next call.
  m_strKeyName.assign(name, length > 0 ? static_cast<BaseString::size_type>(length) : 0);
  return m_strKeyName;
}

bool CDxKeyboard::AddListener(CKeyboardListener* listener) {
  if (listener == nullptr || m_Listeners.Find(listener) >= 0) return false;
  m_Listeners.Add(listener);
  return true;
}

bool CDxKeyboard::RemoveListener(CKeyboardListener* listener) {
  return listener != nullptr && m_Listeners.Remove(listener) != nullptr;
}

bool CDxKeyboard::KeyPressed(const SKeyboardEvent& event) {
  m_Listeners.Walk([&](CKeyboardListener* listener) { listener->KeyPressed(event); });
  return true;
}

bool CDxKeyboard::KeyReleased(const SKeyboardEvent& event) {
  m_Listeners.Walk([&](CKeyboardListener* listener) { listener->KeyReleased(event); });
  return true;
}

bool CDxKeyboard::KeyChar(const SKeyboardEvent& event) {
  m_Listeners.Walk([&](CKeyboardListener* listener) { listener->KeyChar(event); });
  return true;
}

}  // namespace NEngine
