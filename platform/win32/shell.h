// Starting programs through the shell.
//
// Implemented: ShellExecuteA with the verb "open" (any case) or null on a program of the suite
// (a path, relative ones from the current folder, found as files are with paths.h): the program
// runs as a process of its own, not waited for, and its GetCommandLineA is "\"<full path>\" "
// followed by the parameters exactly as given (working folder: the given one, else the
// caller's); an "http://" or "https://" address goes to the desktop's opener (xdg-open),
// detached, or is appended as one line to the file QV_SHELL_LOG names when that is set.
// Returns a value above 32 on success, SE_ERR_FNF (2) for a program that is not there and
// SE_ERR_ACCESSDENIED (5) when it cannot be started.
// Not implemented: other verbs, documents opened by their type, batch files, show commands
// (every program is shown as it shows itself).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

namespace qvwin::detail {

// The programs ShellExecuteA started, for tests (platform/test/program_starts.h).
struct ProgramStartRecord {
  std::string hostPath;
  std::string commandLine;
  int processId = 0;
};
void WatchProgramStarts(bool on);
void NoteProgramStart(const std::string& hostPath, const std::string& commandLine, int processId);
std::vector<ProgramStartRecord> TakeProgramStarts();

}  // namespace qvwin::detail
