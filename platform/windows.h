// The Windows interfaces the suite is written against, as our platform layer offers them.
// Each area's header lists what it implements and what it does not.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/handles.h"

// Kernel: threads, synchronisation, time, code pages, C runtime, process snapshots.

// Files, paths, INI files, version information, modules.

// Windows, message queues, timers, message boxes, clipboard.
