// A hidden top-level window whose only job is to turn window messages into a callback. Sockets
// receive their notifications on one, the resource loader its hand-backs.
#pragma once

#include "engine/events/event_args.h"
#include "engine/events/event_set.h"
#include "platform/win32/user/window.h"

namespace NEngine {

class WndMsgEvent : public CEventArgs {
 public:
  WndMsgEvent(UINT message, WPARAM wParam, LPARAM lParam) : m_uMsg(message), m_wParam(wParam), m_lParam(lParam) {}

  UINT m_uMsg;
  WPARAM m_wParam;
  LPARAM m_lParam;
};

class CQVWnd {
 public:
  CQVWnd();
  virtual ~CQVWnd();
  CQVWnd(const CQVWnd&) = delete;
  CQVWnd& operator=(const CQVWnd&) = delete;

  // True when the message was handled: the callback's result was not -1.
  virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam);

  bool CreateWnd();

  HWND m_hWnd;
  HINSTANCE m_hInstance;
  // The owner binds itself here: a member function taking a WndMsgEvent.
  CEventSet::TCallBack m_CallBack;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace NEngine
