// Registers a window class for the process, for the executable's instance, and unregisters it
// when the process or the library goes away.
#pragma once

#include "engine/base/base_string.h"
#include "platform/win32/user/window.h"

class CWindowClass {
 public:
  CWindowClass(const char* className, WNDPROC procedure);
  ~CWindowClass();
  CWindowClass(const CWindowClass&) = delete;
  CWindowClass& operator=(const CWindowClass&) = delete;

  HINSTANCE GetInstance() const { return m_hInstance; }
  const BaseString& GetClassName() const { return m_strClassName; }

 private:
  HINSTANCE m_hInstance;
  BaseString m_strClassName;
};
