// The Windows interfaces the suite is written against, as our platform layer offers them.
// Each area's header lists what it implements and what it does not.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/handles.h"

// Kernel: threads, synchronisation, time, code pages, C runtime, process snapshots.
#include "platform/win32/threads.h"
#include "platform/win32/sync.h"
#include "platform/win32/time.h"
#include "platform/win32/codepage.h"
#include "platform/win32/crt.h"
#include "platform/win32/toolhelp.h"

// Files, paths, INI files, version information, modules.

// Windows, message queues, timers, message boxes, clipboard.
