// SetTimer and KillTimer; the timers themselves live in the owner thread's queue, which makes
// their WM_TIMER messages.
#include "platform/win32/user/timers.h"

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/window_table.h"

using qvwin::detail::ThreadQueue;

// Only a window owned by the calling thread may get a timer. A handle that resolves to no window
// fails with ERROR_INVALID_WINDOW_HANDLE, and one of another thread fails with
// ERROR_ACCESS_DENIED. A NULL window skips both checks and makes a thread timer.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  if (window) {
    qvwin::detail::WindowRoute route;
    if (!qvwin::detail::LookupWindowRoute(window, &route)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (route.threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  // Passing true lets this call create the calling thread's queue, so a timer can be set before
  // any other message call.
  const UINT_PTR made = ThreadQueue::Current(true)->SetTimer(window, id, elapse, timerProc);
  // Success must read as non-zero even for a window timer with id 0.
  return made ? made : 1;
}

// A window's timer is looked for in its owner thread's queue, and a thread timer only in the
// caller's. Current(false) makes no queue, so a thread without one fails with
// ERROR_INVALID_PARAMETER, as does an id its queue does not hold.
BOOL KillTimer(HWND window, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> queue;
  if (window) {
    qvwin::detail::WindowRoute route;
    if (!qvwin::detail::LookupWindowRoute(window, &route)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    queue = ThreadQueue::ForThread(route.threadId);
  } else {
    queue = ThreadQueue::Current(false);
  }
  if (!queue || !queue->KillTimer(window, id)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

namespace qvwin {

// DeferTimer and ResumeTimer act only on a queue the caller already has and never create one;
// without it they return FALSE.
BOOL DeferTimer(HWND window, UINT_PTR id, DWORD until) {
  auto queue = ThreadQueue::Current(false);
  return queue && queue->DeferTimer(window, id, until) ? TRUE : FALSE;
}

BOOL ResumeTimer(HWND window, UINT_PTR id) {
  auto queue = ThreadQueue::Current(false);
  return queue && queue->ResumeTimer(window, id) ? TRUE : FALSE;
}

}  // namespace qvwin
