/*
 * Events and waits on several objects are built on one process-wide mutex, the hub's lock returned
 * by WaitLock, together with condition variables. A wait on a single object sleeps on that
 * object's own condition variable. A wait on several objects sleeps on the hub's anyChanged, which
 * NotifyLocked also signals while manyWaiters is above zero. Signal checks and acquires all run
 * under that one lock. Critical sections are recursive pthread mutexes built inside the
 * CRITICAL_SECTION storage and tagged with kSectionMagic.
 */
#include "platform/win32/kernel/sync.h"

#include <pthread.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/win32/kernel/threads.h"

namespace qvwin::detail {
namespace {

struct WaitHub {
  std::mutex lock;
  // Woken on every change while a wait on several objects is in progress.
  std::condition_variable anyChanged;
  // This counts the WaitForMultipleObjects calls that are sleeping right now. It changes only
  // under the lock, so NotifyLocked skips the broadcast when it is zero.
  int manyWaiters = 0;
};

WaitHub& Hub() {
  static WaitHub* hub = new WaitHub;  // never destroyed: waits may run during static teardown
  return *hub;
}

class EventObject : public WaitableObject {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  bool IsSignalledLocked() const override { return signalled_; }
  void AcquireLocked() override {
    // An auto-reset event is cleared by the wait that takes it, so a single SetEvent lets only one
    // waiter through. A manual-reset event stays set for every waiter.
    if (!manualReset_) signalled_ = false;
  }

  void Set() {
    std::lock_guard<std::mutex> guard(WaitLock());
    signalled_ = true;
    NotifyLocked();
  }
  void Reset() {
    std::lock_guard<std::mutex> guard(WaitLock());
    // There is no notify here, because clearing the event cannot satisfy any wait.
    signalled_ = false;
  }

 private:
  const bool manualReset_;
  bool signalled_;
};

constexpr DWORD kSectionMagic = 0x43534543;  // "CSEC"

pthread_mutex_t* SectionLock(LPCRITICAL_SECTION section) {
  static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::lock), "lock storage too small");
  static_assert(alignof(pthread_mutex_t) <= 8, "lock storage alignment");
  // A null section, or one whose magic is not kSectionMagic, gives null, which turns the calls
  // below into no-ops.
  if (section == nullptr || section->magic != kSectionMagic) return nullptr;
  return reinterpret_cast<pthread_mutex_t*>(section->lock);
}

}  // namespace

std::mutex& WaitLock() { return Hub().lock; }

void WaitableObject::NotifyLocked() {
  changed_.notify_all();
  if (Hub().manyWaiters > 0) Hub().anyChanged.notify_all();
}

DWORD WaitableObject::Wait(DWORD milliseconds) {
  SuspendPoint();
  DWORD result = WAIT_TIMEOUT;
  {
    std::unique_lock<std::mutex> lock(WaitLock());
    // The predicate is checked before sleeping. An object that is already signalled returns at
    // once, and a time-out of 0 acts as a poll.
    if (WaitOn(lock, changed_, milliseconds, [this] { return IsSignalledLocked(); })) {
      AcquireLocked();
      result = WAIT_OBJECT_0;
    }
  }
  SuspendPoint();
  return result;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
  auto object = LookupHandleAs<EventObject>(event);
  if (!object) return FALSE;
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = LookupHandleAs<EventObject>(event);
  if (!object) return FALSE;
  object->Reset();
  return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  // For example, a count of 65 fails here with ERROR_INVALID_PARAMETER.
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // The objects stay alive for the whole wait even if their handles are closed meanwhile.
  std::vector<std::shared_ptr<WaitableObject>> objects;
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandleAs<WaitableObject>(handles[i]);
    // A bad handle ends the call before any wait, and no error code is set at this point.
    if (!object) return WAIT_FAILED;
    if (waitAll) {
      for (const auto& earlier : objects) {
        if (earlier == object) {  // Windows refuses the same object twice in a wait for all
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
      }
    }
    objects.push_back(std::move(object));
  }

  SuspendPoint();
  DWORD result = WAIT_TIMEOUT;
  {
    WaitHub& hub = Hub();
    std::unique_lock<std::mutex> lock(hub.lock);
    // This runs under the hub lock at every wake-up. In a wait for all, it takes nothing unless
    // every object is signalled. In a wait for any, it takes the lowest-indexed signalled object:
    // if objects 0 and 2 are both set, the result is WAIT_OBJECT_0 and object 2 is left untouched.
    auto satisfied = [&] {
      if (waitAll) {
        for (const auto& object : objects) {
          if (!object->IsSignalledLocked()) return false;
        }
        for (const auto& object : objects) object->AcquireLocked();
        result = WAIT_OBJECT_0;
        return true;
      }
      for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->IsSignalledLocked()) {
          objects[i]->AcquireLocked();
          result = WAIT_OBJECT_0 + i;
          return true;
        }
      }
      return false;
    };
    // Counting this waiter makes NotifyLocked on any object wake this wait, which then checks all
    // the objects again.
    ++hub.manyWaiters;
    // On a time-out, satisfied never assigned result, so WAIT_TIMEOUT is returned.
    WaitOn(lock, hub.anyChanged, milliseconds, satisfied);
    --hub.manyWaiters;
  }
  SuspendPoint();
  return result;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  InitializeCriticalSectionAndSpinCount(section, 0);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  if (section == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Windows critical sections may be entered again by their owner.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  // The pthread mutex is built in place in the section's byte storage, whose size and alignment
  // are checked by the static_asserts in SectionLock.
  pthread_mutex_init(new (section->lock) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
  section->SpinCount = spinCount;
  // The magic is set only after the mutex has been initialised.
  section->magic = kSectionMagic;
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_t* lock = SectionLock(section)) pthread_mutex_lock(lock);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_t* lock = SectionLock(section);
  // This also succeeds when the caller already owns the section, since the mutex is recursive.
  return lock != nullptr && pthread_mutex_trylock(lock) == 0;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_t* lock = SectionLock(section)) pthread_mutex_unlock(lock);
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_t* lock = SectionLock(section)) {
    pthread_mutex_destroy(lock);
    // Clearing the magic turns later Enter, TryEnter and Leave calls on this section into no-ops
    // until it is initialised again.
    section->magic = 0;
  }
}
