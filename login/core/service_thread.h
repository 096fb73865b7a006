// Login's worker-thread base: a thread that runs one virtual pass after another until the pass
// says it is done or the owner stops it.
//
// The start waits until OnThreadStart has run on the new thread and reports its answer; the
// thread seeds the runtime's random generator with the time first. Exceptions thrown by a pass
// are swallowed and the loop goes on; one thrown by OnThreadStart counts as false. Stopping
// clears the running flag and waits for the pass under way (a pass never looks at the flag).
// Classes that override the passes must stop the thread in their own destructor: by the time
// this base's destructor waits, the overrides are gone.
#pragma once

#include <atomic>

#include "platform/win32/kernel/types.h"

class IServiceThread {
 public:
  virtual ~IServiceThread() = default;
  virtual bool IsRunning() = 0;
  virtual bool StartThread() = 0;
  // Milliseconds to wait, INFINITE (-1) for no limit; false when the thread did not end in time.
  virtual bool StopThread(DWORD milliseconds) = 0;
  virtual bool TerminateThread(DWORD exitCode) = 0;
};

class CServiceThread : public IServiceThread {
 public:
  CServiceThread() = default;
  ~CServiceThread() override;
  CServiceThread(const CServiceThread&) = delete;
  CServiceThread& operator=(const CServiceThread&) = delete;

  bool IsRunning() override;
  bool StartThread() override;
  bool StopThread(DWORD milliseconds) override;
  bool TerminateThread(DWORD exitCode) override;

 protected:
  virtual bool OnThreadStart() { return true; }
  virtual void OnThreadConclude() {}
  // One pass of the loop; the loop ends when it returns false.
  virtual bool OnThreadRun() = 0;

  // The loop's condition, cleared by StopThread.
  std::atomic<int> m_bRun{0};

 private:
  static DWORD WINAPI ThreadFunction(LPVOID parameter);
  void CloseThreadHandle();

  DWORD m_dwThreadID = 0;
  HANDLE m_hThreadHandle = nullptr;
};
