// Windows across processes: the directory of the user's windows and the inboxes that carry
// posts between processes. Internal to the platform layer; window.cpp and messages.cpp
// route handles of other processes here.
//
// The directory lives in the runtime folder (ipc_runtime.h): windows/<pid>-<start>/ holds one
// small file per window of the process {handle, process, thread, parent, flags, creation order,
// class, title}, each replaced whole on a change, and a process's folder goes when it exits.
// A process that dies without cleaning up leaves a folder whose (pid, start time) names no
// living process: readers ignore it at once and the next full scan removes it, so a process
// that ends takes its windows with it.
//
// Posts: every thread that owns windows has an inbox, a FIFO msg/<pid>-<start>/<thread id>,
// that its message loop watches and moves into its queue. A poster writes one record
// {window, message, wParam, lParam} without waiting; an inbox holds up to the 10,000 posts of a
// thread's queue, so a busy thread loses none, and past that posts fail with
// ERROR_NOT_ENOUGH_QUOTA, as on Windows.
#pragma once

#include <string>

#include "platform/win32/kernel/types.h"

namespace qvwin::detail {

// True when the handle carries another process's id (whether or not it names a live window).
bool IsForeignHandle(HWND window);

// Called on the owner thread once a window exists; returns `window`. Also makes the thread's
// loop watch the thread's inbox.
HWND PublishWindow(HWND window);
// After a change others can see (the title).
void RepublishWindow(HWND window);
// The window has been freed.
void UnpublishWindow(HWND window);

// A live window of another process: its owner thread and process. False (last error untouched)
// otherwise.
bool LookupForeignWindow(HWND window, DWORD* threadId, DWORD* processId);

// Whether a live window of another process was shown (WS_VISIBLE) when its process last
// published it; false for no such window.
bool IsForeignWindowVisible(HWND window);
// Whether it was minimised (WS_MINIMIZE) then.
bool IsForeignWindowMinimized(HWND window);
// Where a live window of another process was on the screen when its process last published it
// (placing a window publishes it again); false for no such window.
bool ForeignWindowRect(HWND window, RECT* screen);

// FindWindowExA over other processes' windows: the children of `parent` when it is another
// process's window, else top-level windows. Classes and titles compare without regard to case;
// an atom class name matches nothing outside its process. Null (ERROR_INVALID_WINDOW_HANDLE for a
// bad parent or child-after window) when none matches.
HWND FindForeignWindow(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);

// Queues a message to another process's window, without waiting. False with the last error
// set: ERROR_INVALID_WINDOW_HANDLE when there is no such window (or its thread or process is
// gone), ERROR_NOT_ENOUGH_QUOTA when its thread's inbox is full.
bool PostToForeignWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The inbox side (ipc_post.cpp): the calling thread's inbox, opened once and watched by its
// loop; its end with the thread; and the end of every inbox when the process exits.
void WatchThreadInbox();
void CloseThreadInbox();
void CloseAllInboxes();

// The directory's name for a process: "<pid>-<start time>"; empty when it is not running.
std::string ProcessKey(DWORD processId);

}  // namespace qvwin::detail
