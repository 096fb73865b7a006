// The shell's special folders, mapped to the desktop's XDG folders.
//
// Implemented: SHGetSpecialFolderPathA and SHGetFolderPathA for the desktop
// (CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY: XDG_DESKTOP_DIR of the user's
// "user-dirs.dirs", else "~/Desktop"), the applications menu (CSIDL_PROGRAMS,
// CSIDL_COMMON_PROGRAMS: "$XDG_DATA_HOME/applications", else "~/.local/share/applications") and
// the application data (CSIDL_APPDATA: "$XDG_CONFIG_HOME", else "~/.config") and the user's home
// folder (CSIDL_PROFILE: "$HOME"), in Windows form.
// The "common" (all users) folders are the user's own: the suite installs for one user only.
// A shortcut in these folders is a desktop entry file ("<name>.desktop"), not a ".lnk" file.
// With the create flag (or CSIDL_FLAG_CREATE) a missing folder is made.
// Not implemented: every other folder id, tokens, SHGetKnownFolderPath, the W forms.
#pragma once

#include "platform/d3d9/unknown.h"
#include "platform/win32/kernel/types.h"

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019
#define CSIDL_APPDATA 0x001A
#define CSIDL_PROFILE 0x0028
#define CSIDL_FLAG_CREATE 0x8000

#define SHGFP_TYPE_CURRENT 0

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create);
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
