// Registers and backtraces of the process's threads, for the crash dump; safe in a signal handler.
#pragma once

#include "platform/dbghelp/signal_safe_writer.h"

namespace qvwin::detail {

// The instruction pointer of a signal's machine context (ucontext_t*), null when unknown.
void* InstructionPointer(void* machine);
// Installs the handler through which other threads report themselves; call outside a handler.
void PrepareThreadCapture();
// "thread <tid> <label>", the registers of `machine` (when not null) and the backtrace of the
// calling thread with symbol names.
void WriteThisThread(SignalSafeWriter& out, long tid, void* machine, const char* label);
// Every other thread of the process, stopped one after the other by a signal, writes itself the
// same way; a thread that does not answer within a fifth of a second is listed as such.
void WriteOtherThreads(SignalSafeWriter& out);

}  // namespace qvwin::detail
