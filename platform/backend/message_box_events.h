// How a message box window gets its events while another thread may be running the display's
// loop: whichever thread pumps the toolkit's events hands a box window's events to the box, never
// to the window side. Internal to platform/backend/.
#pragma once

#include <functional>
#include <mutex>

#include "platform/backend/display.h"

namespace qvwin::backend {

// Held around taking the toolkit's events and around a box window's own toolkit calls, which run
// on the box's thread, so the two never meet inside the toolkit.
std::mutex& ToolkitEventLock();

// While attached, every event of `window` goes to `handler` (called on the pumping thread).
void AttachMessageBoxEvents(void* window, std::function<void(const DisplayEvent&)> handler);
void DetachMessageBoxEvents(void* window);
// True when the event was a box's and went to it.
bool RouteToMessageBox(const DisplayEvent& event);
bool IsMessageBoxWindow(void* window);

// True while the window side runs the display's loop and has looked for events lately (it takes
// every event, the boxes' too); otherwise a box takes the events itself.
bool DisplayLoopPumps();
// Takes the toolkit's pending events on a box's own thread: the boxes' go to them; the rest are
// queued again for the display loop, or dropped when there is none, as it would drop them.
void PumpEventsForMessageBoxes();

}  // namespace qvwin::backend
