// Starting a program and learning its process id.
//
// Implemented: CreateProcessA. With an application name, that file (relative names from the
// current directory) is started; without one, the command line's first word (quoted or up to the
// first blank) names the program, looked for in the program's own folder and then in the current
// directory. Names are resolved without regard to ASCII letter case (paths.h). As Windows has no
// execute permission, a program file of the user's that lacks it (a downloaded program) is given
// it for the user before it starts. The child's
// GetCommandLineA reads the command line exactly as given (module.h); without a command line it
// reads the application name. The process information carries the child's id and a handle that
// OpenProcess would give (PROCESS_TERMINATE), closed with CloseHandle; hThread is null and
// dwThreadId equals the process id. The child starts in `currentDirectory` when one is given.
// Not implemented: inherited handles (none ever are), creation flags other than
// CREATE_NEW_CONSOLE and NORMAL_PRIORITY_CLASS (the rest are ignored; no console is made), the
// environment block (the child gets ours), STARTUPINFO's fields (ignored), the W form.
// Children that end stay unreaped until this process ends, as with ShellExecuteA.
#pragma once

#include "platform/win32/kernel/types.h"

#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// ERROR_FILE_NOT_FOUND when the program is not found or not executable, ERROR_INVALID_PARAMETER
// without a program name or process information, ERROR_NOT_ENOUGH_MEMORY when it cannot start.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
