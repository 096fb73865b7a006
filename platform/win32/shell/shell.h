// Starting programs and opening documents through the shell.
//
// Implemented: ShellExecuteA with the verbs "open"/"Open" (or none). A file with "://" in it is a
// link and goes to xdg-open; any other file is a program, looked for in the program's own folder
// and then in the current folder (the exact name first, then without regard to ASCII letter
// case) and started with the parameters as its command line: the child's GetCommandLineA reads
// "\"<Windows path of the program>\" <parameters>" (module.h). The started program is not waited
// for. Success is a value above 32 (42), failure SE_ERR_FNF when the program is not found and
// SE_ERR_ACCESSDENIED/SE_ERR_NOASSOC when it cannot be started or the verb is unknown.
// The call allocates nothing and takes no lock, so a crash handler may use it: paths are built
// in fixed buffers (a program path over 4,095 bytes or a command line over 8,191 bytes fails
// with SE_ERR_FNF or SE_ERR_OOM rather than being cut), the child is made with vfork and
// execve, and the parameters pass as they are (GBK bytes, not converted).
// Tests may also watch the programs it starts (platform/test/program_starts.h); only then does a
// start take a lock and allocate, which a crash handler never meets.
// Test switch: when the environment variable QV_SHELL_LOG names a file when the layer loads,
// nothing is started; each call appends "ShellExecuteA|<verb>|<file>|<parameters>|<folder>|<show>"
// and a line feed to that file (a null text is written empty) and reports success.
// A file ending ".bat" runs as a batch file, detached (batch_file.h); the call allocates then.
// Not implemented: other verbs ("edit", "print", "runas"), the working folder argument (the child
// keeps ours), the show command (recorded only), file associations, ShellExecuteEx, the W form.
// Children that end stay unreaped until this process ends.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show);

namespace qvwin::detail {

// The programs ShellExecuteA started while watched, for tests (platform/test/program_starts.h).
struct ProgramStartRecord {
  std::string hostPath;
  std::string commandLine;
  int processId = 0;
};
void WatchProgramStarts(bool on);
std::vector<ProgramStartRecord> TakeProgramStarts();

}  // namespace qvwin::detail
