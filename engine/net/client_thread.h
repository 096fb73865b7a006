// A worker thread that is also an event set: its body is a loop of RepetitionRun passes, started
// and stopped with a handshake. The download workers derive from it.
#pragma once

#include <atomic>

#include "engine/events/event_args.h"
#include "engine/events/event_set.h"
#include "platform/win32/kernel/types.h"

// The arguments of "EVT_ON_RUN".
class ThreadRunEvt : public NEngine::CEventArgs {};

class CClientThread : public NEngine::CEventSet {
 public:
  CClientThread();
  ~CClientThread() override;

  virtual bool IsRuning();
  virtual bool StartThead();
  // Clears the run flag and waits up to `milliseconds` for the worker; false (handle kept) on a
  // time-out. INFINITE waits without limit.
  virtual bool StopThread(DWORD milliseconds);
  virtual bool TerminateThread(DWORD exitCode);
  virtual bool ResumeThread();
  virtual bool SuspendThread();

 private:
  // Run on the worker thread: first, after the loop, and once per pass.
  virtual bool OnThreadStopEvent();
  virtual bool OnThreadStratEvent();
  virtual bool RepetitionRun();

  static unsigned __stdcall ThreadFunction(void* parameter);
  void CloseThreadHandle();

 protected:
  // Written by the owner, read by the worker before every pass. Derived workers read it inside
  // their passes and clear it to ask the worker to end.
  std::atomic<bool> m_bRun;

 private:
  DWORD m_dwThreadID;
  HANDLE m_hThread;
};
