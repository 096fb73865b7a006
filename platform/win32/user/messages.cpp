// The message functions: retrieval, posting, sending and dispatch.
#include "platform/win32/user/messages.h"

#include <algorithm>
#include <climits>

#include "platform/win32/ipc/ipc_windows.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/timers.h"
#include "platform/win32/user/window_table.h"

namespace {

using qvwin::detail::MessageFilter;
using qvwin::detail::ThreadQueue;
using qvwin::detail::WindowRoute;

// Per thread. Get and Peek set it from the time of the retrieved message, which is NowMs truncated
// to 32 bits.
thread_local LONG tLastMessageTime = 0;

// The same sentinel MessageFilter uses for "thread messages only".
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

bool FilterWindowValid(HWND window) {
  // Null and the thread-only sentinel are always valid filters. Any other handle must be a known
  // window, or the filter fails with ERROR_INVALID_WINDOW_HANDLE.
  if (!window || window == kThreadMessagesOnly || qvwin::detail::LookupWindowRoute(window, nullptr)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

BOOL Get(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // Returns -1 for bad arguments, 0 for WM_QUIT and 1 for any other message.
    return -1;
  }
  if (!FilterWindowValid(window)) return -1;
  auto queue = ThreadQueue::Current(true);
  const MessageFilter filter{window, filterMin, filterMax};
  // Hooks run once before the first Peek. After that the loop alternates Peek with Wait, and each
  // Wait has already pumped. The next call's PumpNow is skipped because of that wait.
  queue->PumpNow();
  while (!queue->Peek(msg, filter, true)) {
    // The window filtered on may have gone while we slept.
    if (!FilterWindowValid(window)) return -1;
    queue->Wait(filter);
  }
  tLastMessageTime = static_cast<LONG>(msg->time);
  return msg->message == WM_QUIT ? 0 : 1;
}

BOOL Peek(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!FilterWindowValid(window)) return FALSE;
  auto queue = ThreadQueue::Current(true);
  queue->PumpNow();
  // Never waits. Only the PM_REMOVE bit decides removal, and paint marks stay either way.
  if (!queue->Peek(msg, MessageFilter{window, filterMin, filterMax}, (removeMessage & PM_REMOVE) != 0)) return FALSE;
  tLastMessageTime = static_cast<LONG>(msg->time);
  return TRUE;
}

BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG msg{window, message, wParam, lParam, static_cast<DWORD>(qvwin::detail::NowMs()), {0, 0}};
  // A null window posts a thread message to the caller's own queue, making the queue if needed.
  if (!window) return ThreadQueue::Current(true)->Post(msg) ? TRUE : FALSE;
  WindowRoute route;
  if (!qvwin::detail::LookupWindowRoute(window, &route)) {
    // A window of another of the user's processes: a record in its thread's inbox.
    if (qvwin::detail::IsForeignHandle(window)) {
      return qvwin::detail::PostToForeignWindow(window, message, wParam, lParam) ? TRUE : FALSE;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A known window whose thread has no queue counts as an invalid window.
  auto queue = ThreadQueue::ForThread(route.threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return queue->Post(msg) ? TRUE : FALSE;
}

// Does not make a queue: a thread that has none fails with ERROR_INVALID_THREAD_ID.
BOOL PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  auto queue = ThreadQueue::ForThread(threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  const MSG msg{nullptr, message, wParam, lParam, static_cast<DWORD>(qvwin::detail::NowMs()), {0, 0}};
  return queue->Post(msg) ? TRUE : FALSE;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!qvwin::detail::LookupWindowRoute(window, &route)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A window of the calling thread gets a direct call with no queueing. Windows of other processes
  // are not handled here and fail as invalid.
  if (route.threadId == GetCurrentThreadId()) {
    return qvwin::detail::CallWindowProcedure(window, message, wParam, lParam);
  }
  auto target = ThreadQueue::ForThread(route.threadId);
  // A target thread that has ended, or that shuts down before queueing, gives 0 at once.
  if (!target) return 0;
  auto self = ThreadQueue::Current(true);
  auto reply = std::make_shared<qvwin::detail::SendReply>();
  reply->sender = self;
  if (!target->QueueSent(window, message, wParam, lParam, reply)) return 0;
  return self->WaitForReply(reply);
}

LRESULT Dispatch(const MSG* msg) {
  if (!msg) return 0;
  // A timer message with a procedure calls that procedure instead of the window's. When the
  // procedure is not a live timer's, it falls through to the window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure of a live timer is called: lParam of a posted message is anyone's value.
    auto procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
    auto queue = ThreadQueue::Current(false);
    if (queue && queue->HasTimerProc(msg->hwnd, msg->wParam, procedure)) {
      procedure(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(qvwin::detail::NowMs()));
      return 0;
    }
  }
  // Thread messages other than timers with a procedure are ignored and return 0.
  if (!msg->hwnd) return 0;
  WindowRoute route;
  // Only windows of the calling thread are dispatched; others fail as invalid.
  if (!qvwin::detail::LookupWindowRoute(msg->hwnd, &route) || route.threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return qvwin::detail::CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  return Get(msg, window, filterMin, filterMax);
}
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  return Get(msg, window, filterMin, filterMax);
}
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  return Peek(msg, window, filterMin, filterMax, removeMessage);
}
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  return Peek(msg, window, filterMin, filterMax, removeMessage);
}
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Post(window, message, wParam, lParam);
}
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Post(window, message, wParam, lParam);
}
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToThread(threadId, message, wParam, lParam);
}
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToThread(threadId, message, wParam, lParam);
}
void PostQuitMessage(int exitCode) { ThreadQueue::Current(true)->PostQuit(exitCode); }
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(window, message, wParam, lParam);
}
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(window, message, wParam, lParam);
}
LRESULT DispatchMessageA(const MSG* msg) { return Dispatch(msg); }
LRESULT DispatchMessageW(const MSG* msg) { return Dispatch(msg); }

// Only key presses produce characters, which are posted after any already in the queue. All four
// key messages return TRUE even when no characters are pending; every other message returns FALSE.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // The characters the display tied to this press come next in the queue, as Windows posts
      // them.
      qvwin::detail::PendingChars chars;
      if (msg->hwnd && qvwin::detail::TakePendingChars(msg->hwnd, &chars)) {
        qvwin::detail::PostChars(msg->hwnd, chars.system, chars.chars);
      }
      return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return TRUE;
    default:
      return FALSE;
  }
}

LONG GetMessageTime() { return tLastMessageTime; }

BOOL WaitMessage() {
  ThreadQueue::Current(true)->WaitForNew();
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD wakeMask) {
  // Handles cannot be waited on here, so only a count of 0 works.
  if (count > 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  // INFINITE becomes poll's -1; other values are capped at INT_MAX.
  const int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(milliseconds, INT_MAX));
  // Only the QS_TIMER bit of the mask is used: it decides whether a due timer ends the wait.
  // WAIT_OBJECT_0 means something arrived or a timer fell due.
  return ThreadQueue::Current(true)->WaitForNew(timeout, (wakeMask & QS_TIMER) != 0) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
