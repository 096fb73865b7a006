/*
 * Runs a test bed server as a Python child process joined to this one by two pipes: the server
 * reads command lines on its standard input and prints lines on its standard output. The
 * constructor starts it with port 0 and reads its first line, "listening <port>", to learn the
 * port the system chose. Without that line the server is stopped and port stays 0. ReadLine
 * buffers the output in unread_ and hands out one line at a time, so Command and LabelledPort
 * share it and see lines in the order they were printed. Stop closes both pipes, sends SIGTERM,
 * and sends SIGKILL when the process outlives the limit.
 */
#include "testbed_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvtest {

namespace {

// Bounds on the server's start and end, so that a server that hangs fails its test rather than
// holding it until the test runner gives up.
constexpr int kStartLimitMs = 60000;
constexpr int kStopLimitMs = 20000;
constexpr int kAnswerLimitMs = 60000;

// Whether the descriptor becomes readable within the time.
bool ReadableWithin(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, milliseconds) > 0;
}

// Waits for the process to end for at most the time; false when it is still running.
bool EndsWithin(pid_t pid, int milliseconds) {
  // A pidfd becomes readable when the process ends, which lets poll bound the wait. When
  // pidfd_open fails, the code falls back to a waitpid with no time limit.
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidFd < 0) return waitpid(pid, nullptr, 0) == pid;
  const bool ended = ReadableWithin(pidFd, milliseconds);
  close(pidFd);
  // The child is reaped only once the pidfd shows it has ended, so no zombie is left behind.
  return ended && waitpid(pid, nullptr, 0) == pid;
}

}  // namespace

std::string TestbedFolder() { return std::string(QV_SOURCE_DIR) + "/testbed"; }

const char* TestbedPython() { return QV_TESTBED_PYTHON; }

TestbedServer::TestbedServer(const std::string& kind, const std::vector<std::string>& arguments) {
  int toServer[2], fromServer[2];
  if (pipe(toServer) != 0) return;
  if (pipe(fromServer) != 0) {
    close(toServer[0]);
    close(toServer[1]);
    return;
  }
  std::vector<std::string> words = {TestbedPython(), "-m", "qvtestbed", kind, "--port", "0"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets the read end of one pipe as its standard input and the write end of the other
  // as its standard output. It closes the two ends it does not use.
  posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
  posix_spawn_file_actions_addclose(&actions, toServer[1]);
  posix_spawn_file_actions_addclose(&actions, fromServer[0]);
  posix_spawn_file_actions_addchdir_np(&actions, TestbedFolder().c_str());
  int spawned = posix_spawnp(&pid_, TestbedPython(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends. Otherwise its own copy of the write end would keep read
  // from ever returning end of file.
  close(toServer[0]);
  close(fromServer[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(toServer[1]);
    close(fromServer[0]);
    return;
  }
  // The server keeps running while its standard input stays open.
  stdinPipe_ = toServer[1];

  stdoutPipe_ = fromServer[0];
  const std::string first = ReadLine(kStartLimitMs);
  // For "listening 40123" the port is 40123. A line that does not start with a number gives 0 from
  // atoi, which stops the server.
  if (first.compare(0, 10, "listening ") == 0) port_ = std::atoi(first.c_str() + 10);
  if (port_ == 0) Stop();
}

std::string TestbedServer::ReadLine(int milliseconds) {
  for (;;) {
    // A whole line already in the buffer is returned without reading the pipe again.
    const size_t end = unread_.find('\n');
    if (end != std::string::npos) {
      std::string line = unread_.substr(0, end);
      unread_.erase(0, end + 1);
      return line;
    }
    char chunk[256];
    // A timeout, a closed pipe and end of file all return empty, the same as an empty line the
    // server printed.
    if (stdoutPipe_ < 0 || !ReadableWithin(stdoutPipe_, milliseconds)) return std::string();
    const ssize_t got = read(stdoutPipe_, chunk, sizeof chunk);
    if (got <= 0) return std::string();
    unread_.append(chunk, static_cast<size_t>(got));
  }
}

std::string TestbedServer::Command(const std::string& line) {
  if (stdinPipe_ < 0) return std::string();
  const std::string text = line + "\n";
  // A short write is treated like a failed one and gives no answer.
  if (write(stdinPipe_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return std::string();
  // Lines the server printed at its start ("hall <port>") come before the answer.
  for (;;) {
    std::string answer = ReadLine(kAnswerLimitMs);
    // Any other line is skipped. An empty line, whether it came from a timeout or was printed,
    // ends the wait.
    if (answer.empty() || answer.compare(0, 3, "ok ") == 0 || answer.compare(0, 6, "error ") == 0) return answer;
  }
}

int TestbedServer::LabelledPort(const std::string& label) {
  const std::string line = ReadLine(kStartLimitMs);
  const std::string prefix = label + " ";
  // For label "field" and the line "field 5000" the result is 5000. The line is consumed even when
  // it does not match.
  return line.compare(0, prefix.size(), prefix) == 0 ? std::atoi(line.c_str() + prefix.size()) : 0;
}

TestbedServer::~TestbedServer() { Stop(); }

void TestbedServer::Stop() {
  if (stdinPipe_ >= 0) close(stdinPipe_);
  stdinPipe_ = -1;
  if (stdoutPipe_ >= 0) close(stdoutPipe_);
  stdoutPipe_ = -1;
  // pid_ is reset below, so a second Stop neither signals nor waits again.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!EndsWithin(pid_, kStopLimitMs)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_ = -1;
}

}  // namespace qvtest
