// The crash path: the process's unhandled-exception filter and the crash dump.
//
// Implemented: SetUnhandledExceptionFilter. The first call installs handlers for the fatal
// signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, on an alternative stack for the installing
// thread) and for a C++ exception that nothing catches (std::terminate); each of them calls the
// filter with EXCEPTION_POINTERS: the record's code is the Windows code of the fault
// (EXCEPTION_ACCESS_VIOLATION for SIGSEGV, EXCEPTION_IN_PAGE_ERROR for SIGBUS,
// EXCEPTION_ILLEGAL_INSTRUCTION, EXCEPTION_INT_DIVIDE_BY_ZERO or EXCEPTION_FLT_* for SIGFPE,
// STATUS_FATAL_APP_EXIT for SIGABRT, 0xE06D7363 for a C++ exception), its address the faulting
// instruction and, for access violations, ExceptionInformation[1] the faulting address. The
// CONTEXT carries the host's signal, its code and the machine context. After the filter the
// process ends (whatever it returns, as no handler follows): it dies by the same signal with the
// default action. A fault inside the filter, or a second fault on another thread meanwhile, ends
// the process at once instead of calling the filter again; an alarm ends a filter that has not
// finished after 30 seconds.
// MiniDumpWriteDump writes our own text dump (not a Windows minidump) to an open file handle:
// the signal, its code and the faulting address; for every thread of the process its id, its
// registers and its backtrace with symbol names (the threads are stopped one after the other
// with a signal and report themselves); and the loaded modules with their address ranges, paths
// and GNU build ids, then a copy of /proc/self/maps. It uses only calls that are safe inside a
// signal handler: no allocation, no locks beyond the file-handle lookup at its start. Symbol
// names come from the dynamic symbol tables (programs export theirs with ENABLE_EXPORTS);
// static functions show as module + offset, which the build id and the address resolve offline.
// Not implemented: the dump types (every type writes the same), user and callback streams,
// dumping another process, AddVectoredExceptionHandler, RaiseException.
#pragma once

#include "platform/win32/kernel/types.h"

#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_IN_PAGE_ERROR 0xC0000006u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_FLT_DIVIDE_BY_ZERO 0xC000008Eu
#define EXCEPTION_FLT_INVALID_OPERATION 0xC0000090u
#define EXCEPTION_FLT_OVERFLOW 0xC0000091u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_INT_OVERFLOW 0xC0000095u
#define STATUS_FATAL_APP_EXIT 0x40000015u
#define EXCEPTION_CPP_UNCAUGHT 0xE06D7363u

#define EXCEPTION_MAXIMUM_PARAMETERS 15

struct EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  EXCEPTION_RECORD* ExceptionRecord;
  PVOID ExceptionAddress;
  DWORD NumberParameters;
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// Not Windows' register block: the host's view of the faulting thread.
struct CONTEXT {
  int HostSignal;      // the signal number; 0 for a C++ exception nothing caught
  int HostCode;        // the signal's si_code
  PVOID HostContext;   // the signal's machine context (ucontext_t*), null when there is none
};

struct EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  CONTEXT* ContextRecord;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;
typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* pointers);

// Returns the filter installed before (null the first time).
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

enum MINIDUMP_TYPE {
  MiniDumpNormal = 0x00000000,
  MiniDumpWithDataSegs = 0x00000001,
  MiniDumpWithFullMemory = 0x00000002,
};

#pragma pack(push, 4)
struct MINIDUMP_EXCEPTION_INFORMATION {
  DWORD ThreadId;
  EXCEPTION_POINTERS* ExceptionPointers;
  BOOL ClientPointers;
};
#pragma pack(pop)
typedef MINIDUMP_EXCEPTION_INFORMATION* PMINIDUMP_EXCEPTION_INFORMATION;

// The user and callback streams are accepted for the signature and must be null.
BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                       PMINIDUMP_EXCEPTION_INFORMATION exception, const void* userStreams,
                       const void* callback);
