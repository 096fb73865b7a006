// The subsystem's one lock: a critical section behind two virtual operations, and a guard that
// holds it for one block.
#pragma once

#include "platform/win32/kernel/sync.h"

class CThreadLock {
 public:
  CThreadLock();
  ~CThreadLock();
  CThreadLock(const CThreadLock&) = delete;
  CThreadLock& operator=(const CThreadLock&) = delete;

  virtual void Lock();
  virtual void Unlock();

 private:
  CRITICAL_SECTION m_csLock;
};

class CThreadSafe {
 public:
  explicit CThreadSafe(CThreadLock* lock);
  virtual ~CThreadSafe();
  CThreadSafe(const CThreadSafe&) = delete;
  CThreadSafe& operator=(const CThreadSafe&) = delete;

 private:
  CThreadLock* m_pLock;
};
