// Batch files opened through the shell ("Open" of a ".bat" file).
//
// Implemented: the few commands a program's self-removal needs, run detached from the starting
// process (in a session of its own, not its child: it outlives it): "@echo off" and
// "@ echo off" (nothing to do), "ping <host> -n N" (waits N - 1 seconds, as N pings a second
// apart do; N from 1 to 60), "del \"<Windows path>\"" (removes that file or link, never what a
// link points to) and "rmdir \"<Windows path>\"" (removes that folder when it is empty). Lines
// end with "\r\n" or "\n"; blank lines are skipped. The file is read and its paths translated
// when it is opened; the batch is refused whole (nothing runs) when it holds anything else or
// is over 64 KiB.
// Not implemented: every other command, variables, labels, redirection, several commands on a
// line.
#pragma once

#include <string>

namespace qvwin::detail {

// Starts the batch file at the Windows path; false when it cannot be read, holds a command not
// listed above, or cannot be started.
bool RunBatchFile(const char* windowsPath);

// The shell script the batch file's commands become (for tests); false as above.
bool TranslateBatchFile(const char* windowsPath, std::string* script);

}  // namespace qvwin::detail
