// A match-hall process that crashes inside a named function, with the match hall's crash handler
// installed as its entry installs it. Its current folder receives the dump.
#include <cstdint>

#include "tourney/app/crash_handler.h"
#include "platform/dbghelp/dbghelp.h"

namespace {
volatile uintptr_t g_badAddress = 16;
}

// Exported, so the dump's backtrace names it.
extern "C" __attribute__((noinline, no_sanitize("undefined"))) void CircusCrashesHere() {
  *reinterpret_cast<volatile int*>(g_badAddress) = 1;
}

int main() {
  SetUnhandledExceptionFilter(OnUnhandledException);
  CircusCrashesHere();
  return 0;
}
