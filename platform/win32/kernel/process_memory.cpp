#include "platform/win32/kernel/process_memory.h"

#include <malloc.h>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimumSize, SIZE_T maximumSize) {
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (minimumSize == static_cast<SIZE_T>(-1) && maximumSize == static_cast<SIZE_T>(-1)) malloc_trim(0);
  return TRUE;
}
