/*
 * Runs a worker thread whose body is either the hooked callback or a message loop. Start creates
 * an auto-reset event, spawns the thread and blocks until ThreadProc has given the thread its
 * queue and set m_bRunning, then closes the event. The loop hands window messages to their
 * windows, stops on kQuitMessage and passes other thread messages to OnThreadMessage. The
 * destructor posts that quit message and waits for the thread to end.
 */
#include "engine/net/thread.h"

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/messages.h"

namespace NEngine {

CThread::CThread() : m_bRunning(0), m_hThread(nullptr), m_dwThreadId(0), m_hStartEvent(nullptr) {}

CThread::~CThread() {
  // Inside the destructor this is CThread's own PostThreadMsg, whatever a derived class overrides;
  // before Start the thread id is 0 and the post just fails.
  PostThreadMsg(kQuitMessage, 0, 0);
  m_bRunning = 0;
  if (m_hThread != nullptr) {
    // With m_CallBack set nothing reads the quit message, so this wait lasts until the callback
    // returns.
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
  }
  m_hThread = nullptr;
  m_dwThreadId = 0;
  m_bRunning = 0;
}

bool CThread::Start() {
  m_hStartEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (m_hStartEvent == nullptr) return false;
  m_hThread = CreateThread(nullptr, 0, &CThread::ThreadProc, this, 0, &m_dwThreadId);
  // Waited on only when the thread exists; a failed CreateThread returns false at once.
  if (m_hThread != nullptr) WaitForSingleObject(m_hStartEvent, INFINITE);
  CloseHandle(m_hStartEvent);
  m_hStartEvent = nullptr;
  return m_hThread != nullptr;
}

bool CThread::PostThreadMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostThreadMessageA(m_dwThreadId, message, wParam, lParam) != FALSE;
}

int CThread::PostQuit() { return PostThreadMsg(kQuitMessage, 0, 0) ? 1 : 0; }

DWORD WINAPI CThread::ThreadProc(LPVOID parameter) {
  auto* self = static_cast<CThread*>(parameter);
  // The queue exists before the starter goes on: a quit posted right after the start must not
  // be lost, or the destructor's wait would never end.
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  self->m_bRunning = 1;
  SetEvent(self->m_hStartEvent);
  int result = self->Run();
  self->m_bRunning = 0;
  return static_cast<DWORD>(result);
}

int CThread::Run() {
  if (!m_CallBack.IsEmpty()) {
    CObjectEvent<CThread> event(this);
    return m_CallBack.Invoke(event);
  }
  MSG msg;
  // A failing GetMessageA (-1) ends the loop as well.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd != nullptr) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else if (msg.message == kQuitMessage) {
      // kQuitMessage is not WM_QUIT, so GetMessageA keeps returning it and the loop must break
      // here.
      break;
    } else {
      OnThreadMessage(msg.message, msg.wParam, msg.lParam);
    }
  }
  return 0;
}

void CThread::OnThreadMessage(UINT, WPARAM, LPARAM) {}

}  // namespace NEngine
