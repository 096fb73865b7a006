/*
 * Registers a window class under the executable's module handle when built and unregisters it when
 * destroyed; a failed registration shows a message box, and the object still exists.
 */
#include "engine/net/window_class.h"

#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/dialogs/msgbox.h"

CWindowClass::CWindowClass(const char* className, WNDPROC procedure)
    : m_hInstance(GetModuleHandleA(nullptr)), m_strClassName(className) {
  WNDCLASSA windowClass = {};
  windowClass.style = 0;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = m_hInstance;
  // Points into m_strClassName, which lives as long as the registration.
  windowClass.lpszClassName = m_strClassName.c_str();
  if (RegisterClassA(&windowClass) == 0) MessageBoxA(nullptr, "窗口注册失败", "注册窗口", MB_OK);
}

CWindowClass::~CWindowClass() { UnregisterClassA(m_strClassName.c_str(), m_hInstance); }
