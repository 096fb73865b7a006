// MFC's worker thread class CWinThread, for an object the program makes itself.
//
// Implemented: CreateThread (flags and stack size as CreateThread's), the thread running
// InitInstance and, when that returns TRUE, Run (a message loop until WM_QUIT) before
// ExitInstance, whose result is the thread's exit code; m_hThread (waitable until the object
// goes), m_nThreadID, m_bAutoDelete (TRUE: the object deletes itself when its thread ends; set
// it FALSE for an object that is not on the heap or outlives its thread).
// Not implemented: AfxBeginThread with run-time classes, user-interface threads' main windows,
// idle processing, SuspendThread/ResumeThread members.
#pragma once

#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/types.h"

class CWinThread {
 public:
  CWinThread() = default;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  virtual ~CWinThread();

  BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES attributes = nullptr);
  virtual BOOL InitInstance() { return FALSE; }
  virtual int Run();
  virtual int ExitInstance() { return 0; }

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;

 private:
  static DWORD WINAPI ThreadStart(LPVOID self);
};
