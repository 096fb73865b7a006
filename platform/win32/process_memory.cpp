/*
 * Accepts only the current-process pseudo-handle, failing others with ERROR_ACCESS_DENIED; only
 * when both sizes are -1 does it trim free heap memory with malloc_trim.
 */
#include "platform/win32/process_memory.h"

#include <malloc.h>

#include "platform/win32/handles.h"
#include "platform/win32/threads.h"

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimumSize, SIZE_T maximumSize) {
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (minimumSize == static_cast<SIZE_T>(-1) && maximumSize == static_cast<SIZE_T>(-1)) malloc_trim(0);
  return TRUE;
}
