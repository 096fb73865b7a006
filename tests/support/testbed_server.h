// Starts one of the test bed's stand-in servers (testbed/qvtestbed) as a child process for the
// length of a test and tells its port.
#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace qvtest {

class TestbedServer {
 public:
  // kind: "framed" or "http"; arguments follow it on the server's command line, for example
  // {"--script", path} or {"--root", folder}. The port is chosen by the system.
  TestbedServer(const std::string& kind, const std::vector<std::string>& arguments);
  ~TestbedServer();
  TestbedServer(const TestbedServer&) = delete;
  TestbedServer& operator=(const TestbedServer&) = delete;

  // 0 when the server did not start.
  int port() const { return port_; }
  // Stops the server and waits for it; later calls do nothing.
  void Stop();
  // Sends one command line to a running "lobby" server (testbed/qvtestbed/lobby_control.py:
  // "login down", "hall mute", ...) and returns its answer once it took effect: "ok <command>",
  // "error <reason>", or empty when the server did not answer within a minute.
  std::string Command(const std::string& line);
  // The port of the next start-up line "<label> <port>" (the match servers' "field <port>"); 0
  // when the next line is another.
  int LabelledPort(const std::string& label);

 private:
  // The next line the server printed, without its end; empty after the time or at its end.
  std::string ReadLine(int milliseconds);

  pid_t pid_ = -1;
  int stdinPipe_ = -1;
  int stdoutPipe_ = -1;
  std::string unread_;  // what the server printed beyond the lines taken
  int port_ = 0;
};

// The test bed's folder in the source tree.
std::string TestbedFolder();
// The Python interpreter the test bed runs on (a path, or "python3" found on the PATH).
const char* TestbedPython();

}  // namespace qvtest
