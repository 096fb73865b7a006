/*
 * Runs each crash in a child process and inspects what the unhandled-exception filter left behind.
 * RunCrashingChild starts the CrashChild.Faults test again with QV_CRASH_KIND, QV_CRASH_FILTER and
 * QV_CRASH_DUMP set, waits for it, and returns the terminating signal and the file contents. In
 * the child, CrashChild.Faults installs the chosen filter, parks a second thread, and calls
 * QvCrashTestFaultingFunction to raise the requested fault. WriteDumpFilter writes a minidump to
 * the named file, while FaultingFilter logs one line and faults again.
 */
#include "platform/dbghelp/dbghelp.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "tests/platform/win32/child_process.h"

namespace fs = std::filesystem;

namespace {

// The address is read through a volatile at run time, so the store really goes to address 8; the
// dump test expects "faulting address 0x8".
volatile uintptr_t g_badAddress = 8;

void ThrowWhatNothingCatches() { throw std::runtime_error("nothing catches this"); }
// The throw is reached through a volatile function pointer, so CallWithoutCatching makes a real
// indirect call that can throw.
void (*volatile g_thrower)() = ThrowWhatNothingCatches;
// An exception leaving a noexcept function ends in std::terminate, past the test's own catch.
void CallWithoutCatching() noexcept { g_thrower(); }

}  // namespace

// Named and exported, so the dump's backtrace can show it by name. The sanitizers would report
// the faults themselves; the test wants the signals.
extern "C" __attribute__((noinline, no_sanitize("undefined"))) void QvCrashTestFaultingFunction(const char* kind) {
  std::string what(kind);
  if (what == "segv") {
    *reinterpret_cast<volatile int*>(g_badAddress) = 1;
  } else if (what == "fpe") {
    int zero = 0;
    // The machine's own division, which no compiler check stands in front of.
    asm volatile("movl $1, %%eax\n\tcltd\n\tidivl %0" : : "r"(zero) : "eax", "edx");
  } else if (what == "ill") {
    __builtin_trap();
  } else if (what == "bus") {
    // SIGBUS is raised directly as a signal rather than produced by a memory access.
    raise(SIGBUS);
  } else if (what == "abort") {
    std::abort();
  } else if (what == "throw") {
    CallWithoutCatching();
  }
}

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Each search restarts one past the previous match, so overlapping occurrences are counted too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

LONG WriteDumpFilter(EXCEPTION_POINTERS* pointers) {
  const char* path = std::getenv("QV_CRASH_DUMP");
  // The path comes from the environment the parent set, and CREATE_ALWAYS replaces any earlier
  // file.
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The current thread is named as the faulting one, and FALSE says the exception pointers belong
  // to this process.
  MINIDUMP_EXCEPTION_INFORMATION info = {GetCurrentThreadId(), pointers, FALSE};
  MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &info, nullptr, nullptr);
  CloseHandle(file);
  // Returning EXCEPTION_EXECUTE_HANDLER lets the process end; the tests expect it to die by the
  // original signal.
  return EXCEPTION_EXECUTE_HANDLER;
}

// Counts its calls in a file, then faults itself.
__attribute__((no_sanitize("undefined"))) LONG FaultingFilter(EXCEPTION_POINTERS*) {
  // The filter appends rather than truncates, so a second call would show up as a second line.
  std::ofstream(std::getenv("QV_CRASH_DUMP"), std::ios::app) << "filter\n";
  *reinterpret_cast<volatile int*>(g_badAddress) = 2;
  return EXCEPTION_EXECUTE_HANDLER;
}

void* WaitForever(void*) {
  pause();
  return nullptr;
}

struct ChildResult {
  int signal = 0;
  std::string dump;
};

ChildResult RunCrashingChild(const std::string& kind, const std::string& filter) {
  // The file name carries the parent's pid and the kind, so cases and concurrent runs never share
  // a dump, and any leftover file is removed first.
  fs::path dump = fs::temp_directory_path() / ("qv-crash-" + std::to_string(getpid()) + "-" + kind + ".txt");
  fs::remove(dump);
  pid_t child = qvtest::StartChildTest("CrashChild.Faults",
                                       {"QV_CRASH_KIND=" + kind, "QV_CRASH_FILTER=" + filter, "QV_CRASH_DUMP=" + dump.string()});
  int status = 0;
  ChildResult result;
  // signal stays 0 unless the child started, was reaped, and was killed by a signal. A missing
  // dump file reads back as an empty string.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.dump = ReadAll(dump);
  fs::remove(dump);
  return result;
}

TEST(CrashChild, Faults) {
  std::string kind = qvtest::ChildRole("QV_CRASH_KIND");
  // Without the role variables this is an ordinary test run, and the test skips itself.
  if (kind.empty()) GTEST_SKIP() << "runs as a child only";
  SetUnhandledExceptionFilter(qvtest::ChildRole("QV_CRASH_FILTER") == "faulting" ? FaultingFilter : WriteDumpFilter);
  pthread_t other;
  // The parked thread gives the dump a second thread to list.
  pthread_create(&other, nullptr, WaitForever, nullptr);
  QvCrashTestFaultingFunction(kind.c_str());
  // This is reached only if the fault returned; exiting normally leaves signal 0, so the parent's
  // checks fail.
  std::exit(1);
}

TEST(CrashDumpTest, EachFatalSignalReachesTheFilterAndTheProcessDiesByIt) {
  struct Case {
    const char* kind;
    int signal;
    const char* code;
  } cases[] = {
      {"segv", SIGSEGV, "exception 0xc0000005"}, {"fpe", SIGFPE, "exception 0xc0000094"},
      {"ill", SIGILL, "exception 0xc000001d"},   {"bus", SIGBUS, "exception 0xc0000006"},
      {"abort", SIGABRT, "exception 0x40000015"}, {"throw", SIGABRT, "exception 0xe06d7363"},
  };
  // Each kind runs in a fresh child with the dump-writing filter. The child must die by the listed
  // signal, and its dump must contain the listed code text.
  for (const Case& c : cases) {
    ChildResult result = RunCrashingChild(c.kind, "dump");
    EXPECT_EQ(result.signal, c.signal) << c.kind;
    EXPECT_NE(result.dump.find(c.code), std::string::npos) << c.kind << "\n" << result.dump.substr(0, 400);
  }
}

TEST(CrashDumpTest, TheDumpHoldsTheFaultEveryThreadWithItsBacktraceAndTheModules) {
  ChildResult result = RunCrashingChild("segv", "dump");
  const std::string& dump = result.dump;
  // rfind at position 0 is true only when the dump begins with the header line.
  EXPECT_EQ(dump.rfind("QV crash dump 1\n", 0), 0u);
  EXPECT_NE(dump.find("signal 11 SIGSEGV (segmentation fault)"), std::string::npos);
  EXPECT_NE(dump.find("faulting address 0x8\n"), std::string::npos);
  EXPECT_NE(dump.find("(crashed)\n  registers: rip=0x"), std::string::npos);
  EXPECT_NE(dump.find("QvCrashTestFaultingFunction"), std::string::npos) << dump.substr(0, 3000);
  // The test's main thread, gtest's none, and the one waiting thread: at least two.
  EXPECT_GE(CountOf(dump, "\nthread "), 2u);
  EXPECT_EQ(CountOf(dump, "did not answer"), 0u);
  EXPECT_NE(dump.find("modules:\n"), std::string::npos);
  EXPECT_NE(dump.find("libqvplatform.so build-id "), std::string::npos);
  EXPECT_NE(dump.find("\nend\n"), std::string::npos);
}

TEST(CrashDumpTest, AFaultInsideTheFilterEndsTheProcessWithoutCallingItAgain) {
  // A fault inside the filter still kills the child by SIGSEGV, and the file holds exactly one
  // "filter" line, so the filter ran once.
  ChildResult result = RunCrashingChild("segv", "faulting");
  EXPECT_EQ(result.signal, SIGSEGV);
  EXPECT_EQ(result.dump, "filter\n");
}

TEST(CrashDumpTest, ADumpOfAnotherProcessOrToABadHandleIsRefused) {
  // A process id other than the caller's, and INVALID_HANDLE_VALUE as the file, each make the call
  // return FALSE. The second case also sets ERROR_INVALID_HANDLE.
  EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId() + 1, nullptr, MiniDumpNormal, nullptr,
                                 nullptr, nullptr));
  EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), INVALID_HANDLE_VALUE, MiniDumpNormal,
                                 nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
