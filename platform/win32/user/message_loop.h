// Hooks by which other parts of the platform layer feed the message loop of a thread: sockets
// selected with WSAAsyncSelect, the inbox of cross-process posts, the display connection and
// its events, input, painting. Internal to the platform layer.
#pragma once

#include <functional>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// Makes the calling thread's message queue if it has none yet.
void EnsureThreadQueue();
bool ThreadHasQueue(DWORD threadId);
// The calling thread is ending: its queue refuses posts from now on and its windows go, before
// anyone can see the thread as ended.
void EndThreadQueue();

// Watches `fd` (poll events such as POLLIN) in the calling thread's loop. `onReady` runs on this
// thread, inside the loop's wait, with the poll result; it must consume the readiness or disarm
// the source (SetLoopSourceEvents with 0), because the loop polls level-triggered. Returns an id
// (> 0), or 0 for a negative fd or an empty callback.
int AddLoopSource(int fd, short events, std::function<void(short revents)> onReady);
bool SetLoopSourceEvents(int id, short events);
bool RemoveLoopSource(int id);

// Runs `pump` on the calling thread after every wake of its loop and at the start of every
// PeekMessage and GetMessage: the place to drain display events into the queue. Returns an id.
int AddPumpHook(std::function<void()> pump);
bool RemovePumpHook(int id);

// Queues an input message (keyboard, mouse) to the thread that owns msg.hwnd. Input comes after
// posted messages and before WM_PAINT and WM_TIMER. False for a window that is gone or a full
// queue.
bool PostInputMessage(const MSG& msg);

// Marks a window as needing WM_PAINT (kept until validated) or clears the mark.
void InvalidateWindowPaint(HWND window);
void ValidateWindowPaint(HWND window);

// The loop of `threadId` (0: none) moves the manual clock: each time its wait runs to a
// timer's due time with nothing else arriving, the manual time steps to that due time.
void PaceManualClock(DWORD threadId);

// Wakes the loop of a thread (for example after a change it must look at). False when the
// thread has no queue.
bool WakeThreadLoop(DWORD threadId);

// The window is being freed: drops its queued messages, paint mark and timers.
void ForgetWindowMessages(DWORD threadId, HWND window);

}  // namespace qvwin::detail
