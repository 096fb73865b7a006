// The real lobby under a flood of its hall server's messages: logged in against the test bed,
// the hall sends the same messages over and over (the test bed's "hall flood" command, each round
// over once the lobby echoed the heartbeat after it, so every message was read and handled).
// What the lobby keeps per message must be bounded: the same messages again and again must not
// grow it. And a flood of wrong-typed messages shows each error box once while it would still be
// open, its repeats counted, not a box line per message.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/e2e/lobby_launch.h"
#include "tests/parlor/support/hall_servers.h"

namespace {

namespace fs = std::filesystem;
using qvtest::LoginEnd;
using qvtest::ReadAll;
using qvtest::TickUntil;

const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";

// The lobby's resident size in KiB, from the kernel; -1 once it is gone.
long ResidentKiB(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Under AddressSanitizer freed blocks wait in a quarantine of 256 MB before they are used again,
// so every message's passing blocks would show as growth: the lobby's quarantine is made small.
// The sanitizer's other options stay as the test command sets them.
std::string SanitizerOptions() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options ? options : "") +
         ":quarantine_size_mb=4:thread_local_quarantine_size_kb=64";
}

class HallFlood : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qv-hall-flood-" + std::to_string(getpid()));
    loginHost_ = qvtest::OwnLoopbackHost(41);
    ASSERT_NO_FATAL_FAILURE(qvtest::MakeLobbyProgram(folder_, loginHost_, &web_));
    servers_ = std::make_unique<qvtest::TestbedServer>(
        "lobby", std::vector<std::string>{"--host", loginHost_, "--port", "2020"});
    ASSERT_GT(servers_->port(), 0);
  }
  void TearDown() override {
    if (lobby_ > 0) {
      kill(lobby_, SIGKILL);
      waitpid(lobby_, nullptr, 0);
    }
    servers_.reset();
    web_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path program() const { return folder_ / "program"; }
  fs::path boxes() const { return folder_ / "msgbox.log"; }

  // Starts the lobby as Login does and waits until it is logged in to the hall.
  void StartLoggedIn(LoginEnd& login) {
    lobby_ = qvtest::StartLobby((program() / "Parlor.exe").string(), program(),
                                {qvtest::LoginCommandLine(0), "QV_MSGBOX_LOG=" + boxes().string(),
                                 "QV_DEBUG_LOG=" + (folder_ / "debug.log").string(), SanitizerOptions()});
    ASSERT_GT(lobby_, 0);
    ASSERT_TRUE(TickUntil([&] { return !login.codes.empty(); }));
    ASSERT_EQ(login.codes, std::vector<int>{3});
    // The hall takes a flood once the lobby logged in to it; a one-message flood says so.
    ASSERT_TRUE(TickUntil([&] { return Flood(1, "").compare(0, 3, "ok ") == 0; }));
  }

  // One round: `count` messages (the hall's usual mix, or the JSON list given), answered once the
  // lobby echoed the heartbeat after them.
  std::string Flood(int count, const std::string& messages) {
    return servers_->Command("hall flood " + std::to_string(count) +
                             (messages.empty() ? "" : " {\"messages\": " + messages + "}"));
  }

  fs::path folder_;
  std::string loginHost_;
  std::unique_ptr<qvtest::TestbedServer> web_;
  std::unique_ptr<qvtest::TestbedServer> servers_;
  pid_t lobby_ = -1;
};

// The same messages over and over do not grow the lobby: after a warm-up round (the first
// notices fill the lists the hall keeps anyway) the hall's usual mix, 180,000 messages of which
// 20,000 are notices for the ticker and its list, grows the resident size by at most the bound.
TEST_F(HallFlood, TheSameMessagesOverAndOverDoNotGrowTheLobby) {
  constexpr int kRoundMessages = 9000;  // the usual mix is nine messages
  constexpr int kRounds = 20;
  constexpr long kGrowthBoundKiB = 8 * 1024;
  LoginEnd login(LoginEnd::HandOver::kAccount, "alice", kAliceDigest, 0);
  StartLoggedIn(login);
  ASSERT_EQ(Flood(kRoundMessages, "").compare(0, 3, "ok "), 0);
  const long warm = ResidentKiB(lobby_);
  ASSERT_GT(warm, 0);
  for (int round = 0; round < kRounds; ++round) {
    const std::string answer = Flood(kRoundMessages, "");
    ASSERT_EQ(answer.compare(0, 3, "ok "), 0) << "round " << round << ": " << answer;
  }
  const long grown = ResidentKiB(lobby_) - warm;
  std::printf("the lobby grew by %ld KiB over %d messages after the warm-up\n", grown, kRounds * kRoundMessages);
  EXPECT_LE(grown, kGrowthBoundKiB) << "the lobby grew by " << grown / 1024 << " MB over " << kRounds * kRoundMessages
                                    << " messages";
  // The mix's notices show in the hall's own notice box, never in a system box.
  EXPECT_EQ(ReadAll(boxes()), "");
}

// What the box log says: each box shown, and how many repeats it counted while it was up.
struct BoxLog {
  int lines = 0;
  long boxes = 0;  // every box asked for, shown or counted
};

BoxLog ReadBoxLog(const fs::path& file) {
  BoxLog log;
  std::istringstream lines(ReadAll(file));
  const std::regex repeats(R"( \| (\d+) more while shown$)");
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    ++log.lines;
    log.boxes += std::regex_search(line, match, repeats) ? std::stol(match[1]) : 1;
  }
  return log;
}

// A flood of one wrong-typed message: each brings the JSON library's box and the handler's
// "Error:#209" box. Headless as on a display, a box asked for again while the first would still
// be open is counted in one line with the number, not written again.
TEST_F(HallFlood, AStormOfTheSameBoxWritesAFewLinesWithTheirCounts) {
  constexpr int kMessages = 20000;
  LoginEnd login(LoginEnd::HandOver::kAccount, "alice", kAliceDigest, 0);
  StartLoggedIn(login);
  const std::string wrong = R"([{"malformed": "wrong_type", "of": "timeFresh"}])";
  for (int sent = 0; sent < kMessages; sent += 5000) {
    const std::string answer = Flood(5000, wrong);
    ASSERT_EQ(answer.compare(0, 3, "ok "), 0) << answer;
  }
  // The repeats' lines come once the boxes would have been closed.
  EXPECT_TRUE(TickUntil([&] { return ReadBoxLog(boxes()).boxes >= 2 * kMessages; })) << ReadBoxLog(boxes()).boxes;
  const BoxLog log = ReadBoxLog(boxes());
  EXPECT_EQ(log.boxes, 2 * kMessages);
  EXPECT_LE(log.lines, 400) << "one line per box: " << log.lines;
  const std::string text = ReadAll(boxes());
  EXPECT_NE(text.find("Error:#209"), std::string::npos) << text.substr(0, 400);
}

}  // namespace
