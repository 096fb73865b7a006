/*
 * Captures every thread's registers and backtrace for the crash dump by stopping the threads one
 * at a time with a signal. The dump's writer lists /proc/self/task and, for each other thread,
 * stores its id in g_askedThread and sends it the capture signal with tgkill. That thread's
 * handler writes its own section through the writer shared in g_out and then posts g_answered,
 * which the asker waits on for at most 200 ms. PrepareThreadCapture must run before any fault, as
 * it creates the semaphore and installs the handler.
 */
#include "platform/dbghelp/thread_capture.h"

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace qvwin::detail {
namespace {

// Frames deeper than this are dropped from each thread's backtrace.
constexpr int kMaxFrames = 64;
// A thread that blocks the signal or never runs its handler costs this wait once, then is reported
// as not answering.
constexpr long kAnswerNanoseconds = 200L * 1000 * 1000;

// SIGRTMIN is not a compile-time constant, so the signal number is computed at each use.
int CaptureSignal() { return SIGRTMIN + 3; }

sem_t g_answered;
// The one thread allowed to write its section; 0 between requests.
std::atomic<long> g_askedThread{0};
std::atomic<SignalSafeWriter*> g_out{nullptr};

long ThisThread() { return syscall(SYS_gettid); }

// Prints the general registers from the signal's ucontext, each as 16 hex digits; other
// architectures get a fixed line instead.
void WriteRegisters(SignalSafeWriter& out, void* machine) {
#if defined(__x86_64__)
  const auto* context = static_cast<const ucontext_t*>(machine);
  static const struct {
    const char* name;
    int index;
  } kRegisters[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
                    {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
                    {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
                    {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
  out.Text("  registers:");
  for (const auto& reg : kRegisters) {
    out.Char(' ').Text(reg.name).Char('=').Hex(static_cast<uint64_t>(context->uc_mcontext.gregs[reg.index]), 16);
  }
  out.Char('\n');
#else
  (void)machine;
  out.Text("  registers: not kept on this machine\n");
#endif
}

// The semaphore is posted even when nothing was written; a stale post is drained by the next
// AskThread.
void OnCaptureSignal(int, siginfo_t*, void* machine) {
  SignalSafeWriter* out = g_out.load();
  // A late answer after the asker moved on writes nothing.
  if (out && g_askedThread.load() == ThisThread()) WriteThisThread(*out, ThisThread(), machine, "");
  sem_post(&g_answered);
}

bool AskThread(long tid) {
  // Drains posts from answers that arrived after their deadline, so they are not taken as the next
  // thread's answer.
  while (sem_trywait(&g_answered) == 0) {
  }
  g_askedThread.store(tid);
  // tgkill fails when the thread has exited since the listing; the caller then reports that it did
  // not answer.
  if (syscall(SYS_tgkill, getpid(), tid, CaptureSignal()) != 0) return false;
  timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  // sem_timedwait needs an absolute CLOCK_REALTIME deadline; overflow is carried: 900,000,000 ns +
  // 200,000,000 ns becomes one more second and 100,000,000 ns.
  deadline.tv_nsec += kAnswerNanoseconds;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  bool answered = false;
  while (!answered) {
    if (sem_timedwait(&g_answered, &deadline) == 0) answered = true;
    else if (errno != EINTR) break;
  }
  // Reset so a handler that runs late finds no match and writes nothing into the next thread's
  // section.
  g_askedThread.store(0);
  return answered;
}

}  // namespace

// Reads rip from the ucontext on x86-64; elsewhere, or without a context, it returns null and
// OnFatalSignal falls back to si_addr.
void* InstructionPointer(void* machine) {
#if defined(__x86_64__)
  if (machine) return reinterpret_cast<void*>(static_cast<ucontext_t*>(machine)->uc_mcontext.gregs[REG_RIP]);
#endif
  (void)machine;
  return nullptr;
}

void PrepareThreadCapture() {
  static std::atomic<bool> prepared{false};
  // Only the first call initialises the semaphore and registers the handler.
  if (prepared.exchange(true)) return;
  sem_init(&g_answered, 0, 0);
  struct sigaction action = {};
  action.sa_sigaction = OnCaptureSignal;
  // SA_RESTART lets system calls the captured thread was blocked in resume after the handler.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(CaptureSignal(), &action, nullptr);
}

void WriteThisThread(SignalSafeWriter& out, long tid, void* machine, const char* label) {
  out.Text("thread ").Decimal(tid);
  if (label && *label) out.Char(' ').Text(label);
  out.Char('\n');
  if (machine) WriteRegisters(out, machine);
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  out.Text("  backtrace:\n");
  // backtrace_symbols_fd bypasses the buffer, so buffered text is written first to keep the order
  // of lines.
  out.Flush();
  // Writes "module(symbol+offset) [address]" per frame straight to the descriptor.
  backtrace_symbols_fd(frames, count, out.Descriptor());
}

void WriteOtherThreads(SignalSafeWriter& out) {
  int folder = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    out.Text("threads: /proc/self/task cannot be read\n");
    return;
  }
  const long self = ThisThread();
  g_out.store(&out);
  alignas(8) char entries[4096];
  for (;;) {
    // getdents64 reads the directory into a stack buffer, as opendir would allocate.
    long read = syscall(SYS_getdents64, folder, entries, sizeof entries);
    if (read <= 0) break;
    for (long at = 0; at < read;) {
      auto* entry = reinterpret_cast<struct dirent64*>(entries + at);
      at += entry->d_reclen;
      // Skips "." and "..", whose names do not start with a digit.
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      long tid = std::strtol(entry->d_name, nullptr, 10);
      if (tid == self) continue;
      // Pending text is written before the asked thread appends its own section through the same
      // writer.
      out.Flush();
      if (!AskThread(tid)) out.Text("thread ").Decimal(tid).Text(" did not answer\n");
    }
  }
  g_out.store(nullptr);
  close(folder);
}

}  // namespace qvwin::detail
