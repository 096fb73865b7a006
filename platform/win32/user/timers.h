// Timers that arrive as WM_TIMER messages.
//
// Implemented: SetTimer for a window of the calling thread (returns the requested id; setting
// an id again replaces its period and procedure and restarts it) and for the thread
// (hwnd NULL: the requested id is ignored unless it names a thread timer of the calling thread
// already, and a fresh non-zero id is returned), KillTimer. Periods below 10 ms count as 10 ms.
// WM_TIMER is made when a timer is due and only once however late: while it waits to be
// retrieved, further periods are not counted, and after retrieval the next tick falls on the
// timer's original grid. It comes last in the retrieval order. lParam carries the TIMERPROC,
// which DispatchMessage calls instead of the window procedure. Due times follow
// qvwin::detail::NowMs(), so the test clock drives them. A destroyed window's timers end with it.
// Not implemented: SetCoalescableTimer, timers of another thread's windows.
// Added (not in Win32): DeferTimer and ResumeTimer, by which a loop with nothing to do for a while
// lets a timer of its thread skip the ticks in between without moving its grid.
#pragma once

#include "platform/win32/kernel/types.h"

typedef VOID(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace qvwin {

// The timer's next WM_TIMER comes on the first tick of its grid at or after `until` (on the clock
// of GetTickCount), never earlier than it would have come. False when the calling thread has no
// such timer.
BOOL DeferTimer(HWND window, UINT_PTR id, DWORD until);
// Undoes DeferTimer: the next WM_TIMER comes back to the first tick of its grid not yet passed,
// never later than it would have come.
BOOL ResumeTimer(HWND window, UINT_PTR id);

}  // namespace qvwin
