/*
 * Turns window messages into a callback. CreateWnd makes a hidden top-level "CQVWnd" window and
 * stores the object in its user data. WindowProc finds the object there and calls OnWndMsg, which
 * wraps the message in a WndMsgEvent for m_CallBack.
 */
#include "engine/net/qv_wnd.h"

#include "engine/net/window_class.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace NEngine {
namespace {

// Registered on the first construction in the process and unregistered at exit.
const CWindowClass& QVWndClass(WNDPROC procedure) {
  static const CWindowClass windowClass("CQVWnd", procedure);
  return windowClass;
}

}  // namespace

// The class is a function-local static, so only the first construction's procedure is used and
// later objects share it.
CQVWnd::CQVWnd() : m_hWnd(nullptr), m_hInstance(QVWndClass(&CQVWnd::WindowProc).GetInstance()) {}

CQVWnd::~CQVWnd() {
  if (m_hWnd != nullptr) {
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
}

bool CQVWnd::CreateWnd() {
  m_hWnd = CreateWindowExA(0, "CQVWnd", "CQVWnd", 0, 0, 0, 0, 0, nullptr, nullptr, m_hInstance, nullptr);
  if (m_hWnd == nullptr) {
    MessageBoxA(nullptr, "窗口创建失败", "", MB_OK);
    return false;
  }
  SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return true;
}

bool CQVWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  WndMsgEvent event(message, wParam, lParam);
  return m_CallBack.Invoke(event) != TR_UNHANDLED;
}

LRESULT CALLBACK CQVWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* owner = reinterpret_cast<CQVWnd*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages that arrive before CreateWnd stores the pointer, and those the callback leaves
  // unhandled, get default handling.
  if (owner != nullptr && owner->OnWndMsg(message, wParam, lParam)) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace NEngine
