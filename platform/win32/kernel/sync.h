// Synchronisation objects: events, critical sections and waits on several objects.
//
// Implemented: CreateEventA for unnamed events (manual or auto reset, initial state), SetEvent,
// ResetEvent, event handles waited on with WaitForSingleObject or WaitForMultipleObjects (any
// or all, up to MAXIMUM_WAIT_OBJECTS); the CRITICAL_SECTION family, recursive as on Windows
// (the owner may enter again and must leave as often). Closing an event handle while other
// threads wait on it leaves them waiting on the live object: they wake for a SetEvent made
// before the close, and the close itself wakes nobody, as on Windows.
// Every wait here is a cooperative point at which a suspended thread is held (threads.h).
// Wait time-outs run on the real monotonic clock, also while the test clock is manual.
// Not implemented: named events (CreateEventA with a name fails with ERROR_NOT_SUPPORTED),
// PulseEvent, semaphores, alertable waits (mutexes are in mutex.h). Spin counts are kept but
// do not change how a critical section waits. Entering a critical section that was never
// initialised, or was deleted, does nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/types.h"

#define MAXIMUM_WAIT_OBJECTS 64

// Holds a recursive lock. The storage is ours, sized for the host's lock; nothing of the suite
// reads the fields, so the Windows field layout is not kept.
struct CRITICAL_SECTION {
  alignas(8) unsigned char lock[40];
  DWORD magic;      // set while initialised
  DWORD SpinCount;  // kept for the record only
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                             DWORD milliseconds);

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

namespace qvwin::detail {

// One lock guards the signal state of every waitable object, so that a wait on several objects
// looks at and takes them at one instant (a wait for all auto-reset events takes all or none).
std::mutex& WaitLock();

// Waits on `changed` (with `lock` on WaitLock) until `ready` holds or the time runs out on the
// real monotonic clock; INFINITE waits without limit. Returns whether `ready` held.
template <typename Ready>
bool WaitOn(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, DWORD milliseconds,
            Ready ready) {
  if (milliseconds == INFINITE) {
    changed.wait(lock, ready);
    return true;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  return changed.wait_until(lock, deadline, ready);
}

// Base of the objects WaitForSingleObject and WaitForMultipleObjects can wait on.
class WaitableObject : public KernelObject {
 public:
  DWORD Wait(DWORD milliseconds) override;

  // Both with WaitLock held. A satisfied wait calls AcquireLocked (an auto-reset event clears).
  virtual bool IsSignalledLocked() const = 0;
  virtual void AcquireLocked() {}

 protected:
  // With WaitLock held, after the object may have become signalled: wakes its waiters.
  void NotifyLocked();

 private:
  std::condition_variable changed_;
};

}  // namespace qvwin::detail
