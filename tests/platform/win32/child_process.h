// Runs this test program again as a second process with one test selected and extra
// environment, for tests of what processes share (windows, posts, named mappings). The child
// test does its part only when its role variable is set, and reports through its exit code.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace qvtest {

constexpr int kChildPassed = 42;

// Starts the child; -1 when it cannot be started.
inline pid_t StartChildTest(const std::string& test, const std::vector<std::string>& environment) {
  std::string filter = "--gtest_filter=" + test;
  std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), &filter[0], nullptr};
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& variable : env) envp.push_back(&variable[0]);
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return child;
}

// Waits for the child; its exit code, or -1 when it did not exit normally.
inline int WaitChildTest(pid_t child) {
  int status = 0;
  if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The value of a role variable in a child, or empty in a normal run.
inline std::string ChildRole(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

}  // namespace qvtest
