// A stand-in match hall (match_hall_peer) started as a second process with its steps, for the
// local link's tests; its output is kept in a file.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/kernel/types.h"
#include "support/child_process.h"
#include "tests/engine/net/net_test_support.h"

namespace qvtest {

class MatchHall {
 public:
  MatchHall(const std::string& folder, int port, const std::vector<std::string>& steps, const std::string& tag) {
    output_ = folder + "/" + tag + ".out";
    std::vector<std::string> words = {QV_MATCH_HALL_PEER, std::to_string(port)};
    words.insert(words.end(), steps.begin(), steps.end());
    pid_ = qvtest::SpawnWithOutput(words, output_);
    EXPECT_GT(pid_, 0);
  }
  ~MatchHall() {
    if (status_ < 0 && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ended() {
    if (status_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return true;
  }
  int status() const { return status_; }
  DWORD pid() const { return static_cast<DWORD>(pid_); }
  std::string Output() const { return qvtest::ReadText(output_); }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace qvtest
