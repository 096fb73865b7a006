// Starts a helper program of the tests (a stand-in Login or match hall) as a second process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qvtest {

// Starts words[0] with the words as its arguments and its standard output in the file
// stdoutPath; the process id, or -1 when it did not start.
pid_t SpawnWithOutput(std::vector<std::string> words, const std::string& stdoutPath);

// Runs a shell command with this process's environment and returns its standard output.
std::string CommandOutput(const std::string& command);

}  // namespace qvtest
