// File mappings backed by memory (Windows' "paging file" sections).
//
// Implemented: CreateFileMappingA with INVALID_HANDLE_VALUE, PAGE_READONLY or PAGE_READWRITE
// and a non-zero size, named or unnamed; OpenFileMappingA; MapViewOfFile (FILE_MAP_READ,
// FILE_MAP_WRITE, FILE_MAP_ALL_ACCESS, FILE_MAP_COPY; offsets in multiples of 64 KiB; 0 bytes
// maps from the offset to the end of the section); UnmapViewOfFile; CloseHandle on the handle;
// VirtualQuery for addresses inside views (the region runs to the view's end rounded up to the
// page size, as on Windows, so a reader learns how far it may read).
//
// Named sections are shared by the user's processes that use the same runtime folder
// (QV_RUNTIME_DIR, see ipc_runtime.h), so parallel test runs with different folders never
// meet. Names are case-sensitive; the prefixes "Local\" and "Global\" are accepted and mean
// the same section. As on Windows:
// - creating a section that exists hands back the existing one, with its own size (which may be
//   smaller than asked), and sets the last error to ERROR_ALREADY_EXISTS; a new section sets
//   ERROR_SUCCESS and starts zeroed;
// - a section lives while any handle or view of it remains in any process; the last close
//   removes it, a process that exits lets go of what it still holds, and a section whose users
//   all died (a crash) counts as gone: the next create makes it anew and an open fails with
//   ERROR_FILE_NOT_FOUND;
// - a view larger than what the section holds past the offset fails (ERROR_ACCESS_DENIED), as
//   does a writable view of a read-only section.
// Not implemented: sections over files (a file handle fails with ERROR_INVALID_HANDLE),
// SEC_* attributes other than SEC_COMMIT, executable pages, inherited handles,
// MapViewOfFileEx at a chosen address, FlushViewOfFile (views are always coherent), security
// descriptors (sections are private to the user).
#pragma once

#include "platform/win32/kernel/types.h"

#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u
#define SEC_COMMIT 0x08000000u

#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

#ifndef ERROR_INVALID_ADDRESS
#define ERROR_INVALID_ADDRESS 487u
#endif
#ifndef ERROR_MAPPED_ALIGNMENT
#define ERROR_MAPPED_ALIGNMENT 1132u
#endif

#define MEM_COMMIT 0x00001000u
#define MEM_MAPPED 0x00040000u

struct MEMORY_BASIC_INFORMATION {
  PVOID BaseAddress;
  PVOID AllocationBase;
  DWORD AllocationProtect;
  WORD PartitionId;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};
typedef MEMORY_BASIC_INFORMATION* PMEMORY_BASIC_INFORMATION;

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);
// 0 (ERROR_INVALID_PARAMETER) for an address outside every view, or a buffer too small.
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length);
