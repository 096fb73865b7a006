/*
 * Runs the thread life cycle behind CServiceThread. StartThread creates the thread and blocks on
 * an auto-reset event until ThreadFunction has run OnThreadStart and written its answer into a
 * StartParameter on the starter's stack. The loop then calls OnThreadRun while m_bRun stays set,
 * and calls OnThreadConclude once at the end. The thread handle and id are the shared state;
 * StopThread, TerminateThread and the destructor all reset them through CloseThreadHandle.
 */
#include "login/core/service_thread.h"

#include <ctime>

#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"

namespace {

// Handed to the new thread; lives on the starter's stack until the start event is set.
struct StartParameter {
  CServiceThread* thread;
  HANDLE startedEvent;
  bool started;
};

}  // namespace

CServiceThread::~CServiceThread() {
  if (IsRunning()) {
    m_bRun = 0;
    WaitForSingleObject(m_hThreadHandle, INFINITE);
  }
  CloseThreadHandle();
}

bool CServiceThread::IsRunning() {
  // A zero wait times out only while the thread lives; an ended thread's handle is signaled, so a
  // finished but unclosed handle reads as not running.
  return m_hThreadHandle != nullptr && WaitForSingleObject(m_hThreadHandle, 0) == WAIT_TIMEOUT;
}

void CServiceThread::CloseThreadHandle() {
  if (m_hThreadHandle != nullptr) CloseHandle(m_hThreadHandle);
  m_hThreadHandle = nullptr;
  m_dwThreadID = 0;
}

bool CServiceThread::StartThread() {
  if (IsRunning()) return true;
  // Drops the handle of a thread that ended on its own before a new one takes its place.
  CloseThreadHandle();
  StartParameter parameter{this, CreateEventA(nullptr, FALSE, FALSE, nullptr), false};
  if (parameter.startedEvent == nullptr) return false;
  // Set before CreateThread so that the loop's first test already sees it.
  m_bRun = 1;
  m_hThreadHandle = CreateThread(nullptr, 0, &CServiceThread::ThreadFunction, &parameter, 0, &m_dwThreadID);
  if (m_hThreadHandle == nullptr) {
    m_bRun = 0;
    CloseHandle(parameter.startedEvent);
    return false;
  }
  // The parameter lives in this frame, so this wait keeps it valid until the thread has stored
  // started and set the event.
  WaitForSingleObject(parameter.startedEvent, INFINITE);
  CloseHandle(parameter.startedEvent);
  if (parameter.started) return true;
  // When OnThreadStart said no, the thread returns right after the event; this waits for that and
  // closes the handle.
  StopThread(INFINITE);
  return false;
}

bool CServiceThread::StopThread(DWORD milliseconds) {
  if (IsRunning()) {
    m_bRun = 0;
    // On a timeout the handle is kept, so a later call can wait again.
    if (WaitForSingleObject(m_hThreadHandle, milliseconds) == WAIT_TIMEOUT) return false;
  }
  CloseThreadHandle();
  return true;
}

bool CServiceThread::TerminateThread(DWORD exitCode) {
  if (IsRunning()) ::TerminateThread(m_hThreadHandle, exitCode);
  CloseThreadHandle();
  return true;
}

DWORD WINAPI CServiceThread::ThreadFunction(LPVOID parameter) {
  auto* start = static_cast<StartParameter*>(parameter);
  CServiceThread* self = start->thread;
  qvwin::crt::srand(static_cast<unsigned>(std::time(nullptr)));
  bool started = false;
  try {
    started = self->OnThreadStart();
  } catch (...) {
    started = false;
  }
  start->started = started;
  // The starter's stack frame (and `start`) may be gone once the event is set.
  SetEvent(start->startedEvent);
  if (!started) return 0;
  bool more = true;
  // The flag is read only between passes, so a stop takes effect after the current pass returns.
  while (self->m_bRun && more) {
    try {
      more = self->OnThreadRun();
    } catch (...) {
      more = true;  // a failed pass does not end the loop
    }
  }
  try {
    self->OnThreadConclude();
  } catch (...) {
  }
  return 0;
}
