// Whether a program of the suite runs from the install folder.
#pragma once

#include <string>

namespace remover {

// The answers of the check.
constexpr int kNothingRuns = 4;
constexpr int kUserGaveUp = 2;

// Looks for "Login.exe", "Parlor.exe" and "Tourney.exe" of the install folder among the running
// processes; while one runs, asks the player to quit it (Retry looks again, Cancel gives up).
// When the question cannot be shown, the program found is ended; when even that fails, a
// notice is shown and Remover exits with code -1.
int CheckSuiteRunning(const std::string& installFolder);

}  // namespace remover
