// The fatal signals and an exception nothing catches, turned into a call of the process's
// unhandled-exception filter.
#include <execinfo.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <exception>

#include "platform/dbghelp/dbghelp.h"
#include "platform/dbghelp/thread_capture.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr unsigned kFilterSeconds = 30;
constexpr size_t kAlternativeStack = 256 * 1024;

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
std::atomic<bool> g_installed{false};
// Set by the first fault; any later one ends the process without calling the filter again.
std::atomic<bool> g_entered{false};

DWORD CodeOf(int signal, int code) {
  switch (signal) {
    case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS: return EXCEPTION_IN_PAGE_ERROR;
    case SIGILL: return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
      }
    default: return STATUS_FATAL_APP_EXIT;
  }
}

// Dies by `signal` with its default action, so the parent sees how the process ended.
[[noreturn]] void EndProcess(int signal) {
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  for (int fatal : kFatalSignals) sigaction(fatal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void CallFilter(EXCEPTION_RECORD& record, CONTEXT& context) {
  // A filter that hangs (a lock held by the faulting code) must not keep the process alive.
  alarm(kFilterSeconds);
  EXCEPTION_POINTERS pointers = {&record, &context};
  if (LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load()) filter(&pointers);
}

void OnFatalSignal(int signal, siginfo_t* info, void* machine) {
  if (g_entered.exchange(true)) EndProcess(signal);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = CodeOf(signal, info ? info->si_code : 0);
  record.ExceptionAddress = qvwin::detail::InstructionPointer(machine);
  if (!record.ExceptionAddress && info) record.ExceptionAddress = info->si_addr;
  if (signal == SIGSEGV || signal == SIGBUS) {
    record.NumberParameters = 2;
    record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info ? info->si_addr : nullptr);
  }
  CONTEXT context = {signal, info ? info->si_code : 0, machine};
  CallFilter(record, context);
  EndProcess(signal);
}

[[noreturn]] void OnTerminate() {
  if (g_entered.exchange(true)) EndProcess(SIGABRT);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = EXCEPTION_CPP_UNCAUGHT;
  record.ExceptionAddress = __builtin_return_address(0);
  CONTEXT context = {0, 0, nullptr};
  CallFilter(record, context);
  EndProcess(SIGABRT);
}

void Install() {
  // The first backtrace loads the unwinder; done here, as a signal handler must not load it.
  void* warm[4];
  backtrace(warm, 4);
  qvwin::detail::PrepareThreadCapture();
  stack_t stack = {};
  stack.ss_sp = mmap(nullptr, kAlternativeStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack.ss_sp != MAP_FAILED) {
    stack.ss_size = kAlternativeStack;
    sigaltstack(&stack, nullptr);
  }
  struct sigaction action = {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int fatal : kFatalSignals) sigaction(fatal, &action, nullptr);
  std::set_terminate(OnTerminate);
}

}  // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter.exchange(filter);
  if (!g_installed.exchange(true)) Install();
  return previous;
}
