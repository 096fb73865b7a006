// CWinThread.
#include "platform/mfc/afx_thread.h"

#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/messages.h"

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES attributes) {
  // Made suspended and let go once the handle is kept: a thread that ends at once and deletes
  // its object must not race with this assignment.
  m_hThread = ::CreateThread(attributes, stackSize, ThreadStart, this, flags | CREATE_SUSPENDED, &m_nThreadID);
  if (!m_hThread) return FALSE;
  if ((flags & CREATE_SUSPENDED) == 0) ResumeThread(m_hThread);
  return TRUE;
}

int CWinThread::Run() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return ExitInstance();
}

DWORD WINAPI CWinThread::ThreadStart(LPVOID self) {
  auto* thread = static_cast<CWinThread*>(self);
  const int code = thread->InitInstance() ? thread->Run() : thread->ExitInstance();
  if (thread->m_bAutoDelete) delete thread;
  return static_cast<DWORD>(code);
}
