/*
 * Wraps one Win32 critical section; CThreadSafe enters it when built and leaves it when destroyed,
 * so a block holds it for its scope.
 */
#include "engine/net/thread_lock.h"

CThreadLock::CThreadLock() { InitializeCriticalSection(&m_csLock); }

CThreadLock::~CThreadLock() { DeleteCriticalSection(&m_csLock); }

void CThreadLock::Lock() { EnterCriticalSection(&m_csLock); }

void CThreadLock::Unlock() { LeaveCriticalSection(&m_csLock); }

CThreadSafe::CThreadSafe(CThreadLock* lock) : m_pLock(lock) { m_pLock->Lock(); }

CThreadSafe::~CThreadSafe() { m_pLock->Unlock(); }
