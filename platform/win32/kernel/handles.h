// Kernel handles: one table per process behind every HANDLE the layer gives out.
//
// Implemented: CloseHandle, WaitForSingleObject, GetLastError/SetLastError (per thread), and the
// table that the kernel objects (files, threads, events, snapshots, mappings) register in.
// A handle stays valid after the thing it names has ended (a thread handle can still be waited
// on) until CloseHandle; an object lives while a handle or a user of it remains, so closing a
// handle never strands a thread that is still waiting on it.
// Not implemented: DuplicateHandle, inheritance. Waits on several objects at once are in sync.h.
#pragma once

#include <memory>

#include "platform/win32/kernel/types.h"

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD GetLastError();
void SetLastError(DWORD error);

namespace qvwin::detail {

// Base of everything a HANDLE can name.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits until the object is signalled or the time runs out: WAIT_OBJECT_0, WAIT_TIMEOUT, or
  // WAIT_FAILED (with the last error set) for objects that cannot be waited on.
  virtual DWORD Wait(DWORD milliseconds);
};

// Registers an object and returns its new handle (never null, never INVALID_HANDLE_VALUE).
HANDLE AddHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (last error ERROR_INVALID_HANDLE) when the handle is
// unknown or names an object of another kind.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace qvwin::detail
