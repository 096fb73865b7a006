// The Windows interfaces the suite is written against, as our platform layer offers them.
// Each area's header lists what it implements and what it does not.
#pragma once

#include "platform/win32/kernel/types.h"
#include "platform/win32/kernel/handles.h"

// Kernel: threads, synchronisation, time, code pages, C runtime, process snapshots, file mappings,
// mutexes.
#include "platform/win32/kernel/threads.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/processes/toolhelp.h"
#include "platform/win32/kernel/processes/process_access.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/kernel/console.h"
#include "platform/win32/kernel/process_memory.h"
#include "platform/win32/kernel/files/file_mapping.h"
#include "platform/win32/kernel/mutex.h"
#include "platform/win32/kernel/processes/process_start.h"
#include "platform/win32/security/data_protection.h"

// Files, paths, INI files, version information, modules.
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/file_time.h"
#include "platform/win32/kernel/files/ini.h"
#include "platform/win32/kernel/processes/version.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/library.h"

// Windows, message queues, timers, message boxes, clipboard; showing windows, painting, the
// screen, input, cursors and icons, resources, hot keys, the tray icon, menus, input method.
#include "platform/win32/user/window.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/kernel/global_memory.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/display/paint.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/input/cursor.h"
#include "platform/win32/kernel/processes/resource.h"
#include "platform/win32/user/input/hotkey.h"
#include "platform/win32/shell/tray.h"
#include "platform/win32/user/dialogs/menu.h"
#include "platform/win32/user/input/imm.h"

// GDI: regions, rectangles, stock objects.
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/layered.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/text_extent.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/user/dialogs/dialog_template.h"
#include "platform/controls/controls.h"
#include "platform/controls/dialog.h"
#include "platform/win32/kernel/processes/wide_command_line.h"
