// The programs ShellExecuteA starts, seen by tests: what was started with which command line,
// and waiting for one to end.
#pragma once

#include <string>
#include <vector>

namespace qvwin::test {

struct ProgramStart {
  std::string hostPath;
  std::string commandLine;  // what the program's GetCommandLineA gives
  int processId = 0;
};

// Records the starts from now on, until StopWatchingProgramStarts.
void WatchProgramStarts();
void StopWatchingProgramStarts();
// The starts recorded since the last call.
std::vector<ProgramStart> TakeProgramStarts();
// Waits for a program this process started to end; its exit code, or -1.
int WaitForProgram(int processId);

}  // namespace qvwin::test
