// Watching the programs ShellExecuteA starts.
#include "platform/test/program_starts.h"

#include <sys/wait.h>

#include "platform/win32/shell/shell.h"

namespace qvwin::test {

void WatchProgramStarts() { detail::WatchProgramStarts(true); }
void StopWatchingProgramStarts() { detail::WatchProgramStarts(false); }

std::vector<ProgramStart> TakeProgramStarts() {
  std::vector<ProgramStart> out;
  for (const auto& record : detail::TakeProgramStarts()) {
    // Each internal record is copied into the public struct, keeping their order.
    out.push_back({record.hostPath, record.commandLine, record.processId});
  }
  return out;
}

int WaitForProgram(int processId) {
  int status = 0;
  // waitpid blocks until that child ends. Any other result, such as a process id that is not our
  // child, gives -1.
  if (waitpid(processId, &status, 0) != processId) return -1;
  // Only a normal exit yields its code: a program ended by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qvwin::test
