// Idle child programs under a name of the test's choosing, for tests that find and end processes
// by file name: a copy of the system's sleep program, started directly or as another user.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace qvtest {

// Copies the sleep program to path (executable by every user); false when that fails.
inline bool MakeIdleProgram(const std::string& path) {
  std::error_code error;
  std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing, error);
  if (error) return false;
  std::filesystem::permissions(path, std::filesystem::perms::all & ~std::filesystem::perms::others_write, error);
  return !error;
}

// Starts the program so that it waits an hour; its process id once it runs the program (not
// before: posix_spawn returns after the exec), or -1.
inline pid_t StartIdleChild(const std::string& path) {
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("3600"), nullptr};
  pid_t child = -1;
  return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) == 0 ? child : -1;
}

// The same as the user `uid`; only root can do this. Returns once the program runs, or -1.
inline pid_t StartIdleChildAs(const std::string& path, uid_t uid) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("3600"), nullptr};
    if (setgid(uid) == 0 && setuid(uid) == 0) execv(path.c_str(), argv);
    _exit(127);
  }
  close(ready[1]);
  char byte;
  // The pipe closes on the exec (or the exit).
  while (child > 0 && read(ready[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(ready[0]);
  return child;
}

// How the child ended: the signal that ended it, 0 for a normal exit, -1 when it cannot be reaped.
inline int ReapChild(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// True while the child has not ended.
inline bool ChildRuns(pid_t child) {
  int status = 0;
  return waitpid(child, &status, WNOHANG) == 0;
}

}  // namespace qvtest
