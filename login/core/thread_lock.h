// Login's lock: a critical section behind an interface, and a guard that counts its locks.
//
// The family lives in a namespace of its own: Engine exports a CThreadLock of a different shape
// in the global namespace, and two global definitions would stand in for each other when the
// program and the library are loaded together.
#pragma once

#include "platform/win32/kernel/sync.h"

namespace NLogin {

class IThreadLock {
 public:
  virtual ~IThreadLock() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

class CThreadLock : public IThreadLock {
 public:
  CThreadLock() { InitializeCriticalSection(&m_csLock); }
  ~CThreadLock() override { DeleteCriticalSection(&m_csLock); }
  CThreadLock(const CThreadLock&) = delete;
  CThreadLock& operator=(const CThreadLock&) = delete;

  void Lock() override { EnterCriticalSection(&m_csLock); }
  void Unlock() override { LeaveCriticalSection(&m_csLock); }

 private:
  CRITICAL_SECTION m_csLock;
};

// Locks once on construction when asked to; Lock and Unlock keep count, and the destructor
// unlocks as often as the count says.
class CThreadLockHandle {
 public:
  explicit CThreadLockHandle(IThreadLock* lock, bool lockNow = true) : m_pThreadLock(lock) {
    if (lockNow) Lock();
  }
  ~CThreadLockHandle() {
    while (m_nLockCount > 0) Unlock();
  }
  CThreadLockHandle(const CThreadLockHandle&) = delete;
  CThreadLockHandle& operator=(const CThreadLockHandle&) = delete;

  void Lock() {
    m_pThreadLock->Lock();
    ++m_nLockCount;
  }
  void Unlock() {
    if (m_nLockCount <= 0) return;
    --m_nLockCount;
    m_pThreadLock->Unlock();
  }
  int GetLockCount() const { return m_nLockCount; }

 private:
  IThreadLock* m_pThreadLock;
  int m_nLockCount = 0;
};

}  // namespace NLogin
