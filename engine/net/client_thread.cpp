/*
 * Runs a worker thread for an event-set object. StartThead creates the thread and blocks until the
 * worker has run OnThreadStratEvent and reported the result through a record on the starter's
 * stack; the worker then calls RepetitionRun while m_bRun is set and the pass returns true, runs
 * OnThreadStopEvent and exits. StopThread clears m_bRun and waits, closing the handle only once
 * the worker has ended.
 */
#include "engine/net/client_thread.h"

#include <ctime>

#include "engine/events/event_names.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"

namespace {

// Lives on the starting thread's stack while StartThead waits for the handshake.
struct StartRecord {
  // Written by the worker before it signals startEvent, read by the starter after its wait.
  BYTE started;
  HANDLE startEvent;
  CClientThread* owner;
};

}  // namespace

CClientThread::CClientThread() : m_bRun(false), m_dwThreadID(0), m_hThread(nullptr) {}

// The worker is only asked to stop here; whoever owns a running worker ends it, with a real
// wait, before destroying the object.
CClientThread::~CClientThread() { StopThread(0); }

// A thread handle becomes signalled when the thread exits, so a zero-time wait that times out
// means still running.
bool CClientThread::IsRuning() { return m_hThread != nullptr && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; }

void CClientThread::CloseThreadHandle() {
  if (m_hThread != nullptr) CloseHandle(m_hThread);
  m_hThread = nullptr;
  m_dwThreadID = 0;
}

bool CClientThread::StartThead() {
  // The handle of a thread that has already finished is closed before a new start.
  if (IsRuning()) return false;
  CloseThreadHandle();

  StartRecord record = {0, nullptr, this};
  // Auto-reset and initially unsignalled, so the wait below returns only after the worker's
  // SetEvent.
  record.startEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (record.startEvent == nullptr) return false;

  // Set before the thread exists, so the worker's first loop test already sees it.
  m_bRun = true;
  unsigned threadId = 0;
  m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CClientThread::ThreadFunction, &record, 0, &threadId));
  if (m_hThread == nullptr) {
    m_bRun = false;
    CloseHandle(record.startEvent);
    return false;
  }
  m_dwThreadID = threadId;

  // The record lives on this stack, so this wait must not end before the worker has signalled.
  WaitForSingleObject(record.startEvent, INFINITE);
  CloseHandle(record.startEvent);
  if (record.started) return true;
  // After a failed start the worker skips the loop, runs OnThreadStopEvent and exits; the
  // unlimited wait joins it and closes the handle.
  StopThread(INFINITE);
  return false;
}

unsigned __stdcall CClientThread::ThreadFunction(void* parameter) {
  auto* record = static_cast<StartRecord*>(parameter);
  CClientThread* owner = record->owner;  // the record is gone once the event is signalled
  qvwin::crt::srand(static_cast<unsigned>(std::time(nullptr)));

  bool started = false;
  try {
    started = owner->OnThreadStratEvent();
  } catch (...) {
    started = false;
  }
  record->started = started ? 1 : 0;
  SetEvent(record->startEvent);

  if (started) {
    try {
      // Empty body: the work happens in RepetitionRun; its false or a cleared m_bRun ends the
      // loop.
      while (owner->m_bRun && owner->RepetitionRun()) {
      }
    } catch (...) {
      // An exception ends the loop; nothing leaves the thread procedure.
    }
  }
  try {
    owner->OnThreadStopEvent();
  } catch (...) {
  }
  _endthreadex(0);
}

bool CClientThread::StopThread(DWORD milliseconds) {
  if (IsRuning()) {
    m_bRun = false;
    if (WaitForSingleObject(m_hThread, static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT) return false;
  }
  CloseThreadHandle();
  return true;
}

bool CClientThread::TerminateThread(DWORD exitCode) {
  if (IsRuning()) ::TerminateThread(m_hThread, exitCode);
  CloseThreadHandle();
  return true;
}

bool CClientThread::SuspendThread() {
  if (IsRuning() && m_hThread != nullptr) return ::SuspendThread(m_hThread) != static_cast<DWORD>(-1);
  return true;
}

bool CClientThread::ResumeThread() {
  if (m_hThread == nullptr) return true;
  return ::ResumeThread(m_hThread) != static_cast<DWORD>(-1);
}

bool CClientThread::OnThreadStopEvent() { return true; }

bool CClientThread::OnThreadStratEvent() { return true; }

bool CClientThread::RepetitionRun() {
  FireEvent(NEngine::EVT_ON_RUN, ThreadRunEvt());
  // The base pass fires EVT_ON_RUN once and returns false, so without an override the worker makes
  // a single pass.
  return false;
}
