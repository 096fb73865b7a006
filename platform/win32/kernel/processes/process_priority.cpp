// SetPriorityClass and GetPriorityClass.
#include "platform/win32/kernel/processes/process_priority.h"

#include <sys/resource.h>

#include <atomic>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace {

// The class last set with success; GetPriorityClass reports it rather than reading the nice value
// back.
std::atomic<DWORD> g_class{NORMAL_PRIORITY_CLASS};

// Maps each supported class to a nice value, from 19 for idle down to -20 for realtime; any other
// value returns false, so SetPriorityClass refuses it with ERROR_INVALID_PARAMETER.
bool NiceFor(DWORD priorityClass, int* nice) {
  switch (priorityClass) {
    case IDLE_PRIORITY_CLASS: *nice = 19; return true;
    case BELOW_NORMAL_PRIORITY_CLASS: *nice = 5; return true;
    case NORMAL_PRIORITY_CLASS: *nice = 0; return true;
    case ABOVE_NORMAL_PRIORITY_CLASS: *nice = -5; return true;
    case HIGH_PRIORITY_CLASS: *nice = -10; return true;
    case REALTIME_PRIORITY_CLASS: *nice = -20; return true;
    default: return false;
  }
}

}  // namespace

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
  int nice = 0;
  if (process != GetCurrentProcess() || !NiceFor(priorityClass, &nice)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Who 0 is the calling process; when the system refuses (lowering nice without privilege),
  // g_class keeps its old class.
  if (setpriority(PRIO_PROCESS, 0, nice) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  g_class = priorityClass;
  return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return g_class;
}
