// The engine's mouse and keyboard dispatchers: lists of listeners, not owned.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/events/listeners.h"

namespace NEngine {

class CDxMouse {
 public:
  CDxMouse() = default;
  virtual ~CDxMouse() = default;
  CDxMouse(const CDxMouse&) = delete;
  CDxMouse& operator=(const CDxMouse&) = delete;

  CSafePtrArray<CMouseListener> m_Listeners;
};

class CDxKeyboard {
 public:
  CDxKeyboard() = default;
  CDxKeyboard(const CDxKeyboard&) = delete;
  CDxKeyboard& operator=(const CDxKeyboard&) = delete;

  // The down bit of the key's state for the message being handled.
  bool IsKeyDown(UINT virtualKey) const;
  // The key's name as the system gives it (at most 1024 bytes), kept in this dispatcher.
  const BaseString& GetKeyName(LPARAM keyData);

  // Refuses null and a listener already present.
  bool AddListener(CKeyboardListener* listener);
  bool RemoveListener(CKeyboardListener* listener);

  bool KeyPressed(const SKeyboardEvent& event);
  bool KeyReleased(const SKeyboardEvent& event);
  bool KeyChar(const SKeyboardEvent& event);

 private:
  BaseString m_strKeyName;
  CSafePtrArray<CKeyboardListener> m_Listeners;
};

}  // namespace NEngine
