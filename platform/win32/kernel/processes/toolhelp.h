// Process snapshots (Tool Help).
//
// Implemented: CreateToolhelp32Snapshot with TH32CS_SNAPPROCESS, Process32First, Process32Next
// (ERROR_NO_MORE_FILES after the last entry), PROCESSENTRY32 with Windows' fields and order.
// The snapshot lists the processes in /proc when it is made: szExeFile is the file name of the
// program (the last part of /proc/<pid>/exe, or the process name where that cannot be read) in
// GBK; cntThreads and th32ParentProcessID come from /proc/<pid>/status. Processes that end
// while the snapshot is made are left out. The snapshot handle is closed with CloseHandle.
// A dwSize smaller than sizeof(PROCESSENTRY32) fails with ERROR_INVALID_PARAMETER.
// Not implemented: thread, module and heap snapshots (their flags are ignored; without
// TH32CS_SNAPPROCESS the snapshot lists no process), the wide-text forms, th32DefaultHeapID
// and th32ModuleID (0), cntUsage (0, as on current Windows), pcPriClassBase (always 8, normal).
#pragma once

#include "platform/win32/kernel/types.h"

#define TH32CS_SNAPHEAPLIST 0x00000001u
#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPTHREAD 0x00000004u
#define TH32CS_SNAPMODULE 0x00000008u
#define TH32CS_SNAPMODULE32 0x00000010u
#define TH32CS_SNAPALL (TH32CS_SNAPHEAPLIST | TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE)

struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
};
typedef PROCESSENTRY32* LPPROCESSENTRY32;
static_assert(sizeof(PROCESSENTRY32) == 304, "PROCESSENTRY32 has its 64-bit Windows size");

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);
