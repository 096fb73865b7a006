// The lobby left alone with its hall shown presents only the frames that what changes on screen
// asks for: the real Parlor.exe, logged in against the test bed's servers, counted by the
// platform's switch QV_PRESENTED_FRAMES (a line per frame shown, with the band it drew). So does a
// hall whose activity list, or one of whose activity pictures, cannot be had: its activity strip
// stops waiting instead of animating.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/e2e/lobby_launch.h"
#include "tests/parlor/support/hall_servers.h"

namespace {

namespace fs = std::filesystem;
using qvtest::LoginEnd;
using qvtest::TickUntil;

// The MD5 hex of "pw", alice's password on the test bed's login server.
const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";

struct Presented {
  DWORD ms;
  int x, y, width, height;
};

std::vector<Presented> ReadPresented(const fs::path& file) {
  std::vector<Presented> frames;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    unsigned long ms = 0;
    Presented frame{};
    if (fields >> ms >> frame.x >> frame.y >> frame.width >> frame.height) {
      frame.ms = static_cast<DWORD>(ms);
      frames.push_back(frame);
    }
  }
  return frames;
}

// Frames shown from `from` on (the lobby's clock and the test's are the same monotonic clock).
std::vector<Presented> Since(const std::vector<Presented>& frames, DWORD from) {
  std::vector<Presented> after;
  for (const Presented& frame : frames) {
    if (static_cast<LONG>(frame.ms - from) >= 0) after.push_back(frame);
  }
  return after;
}

struct IdleCase {
  const char* name;
  const char* screen;       // QV_SCREEN, which decides the lobby's screen mode
  int framesPerSecond;      // what changes on screen asks for
  const char* whatChanges;
};

class IdleHallFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qv-idle-hall-" + std::to_string(getpid()));
    loginHost_ = qvtest::OwnLoopbackHost(23);
  }
  // The lobby's program folder, its config.ini naming the activity folder of `activity` (by default
  // the test bed's, whole), and the login and hall servers.
  void MakeHall(const qvtest::ActivitySource& activity = {}) {
    ASSERT_NO_FATAL_FAILURE(qvtest::MakeLobbyProgram(folder_, loginHost_, &web_, activity));
    servers_ = std::make_unique<qvtest::TestbedServer>(
        "lobby", std::vector<std::string>{"--host", loginHost_, "--port", "2020", "--record", record().string()});
    ASSERT_GT(servers_->port(), 0);
  }
  void TearDown() override {
    StopLobby();
    servers_.reset();
    web_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path program() const { return folder_ / "program"; }
  fs::path record() const { return folder_ / "servers.jsonl"; }
  fs::path presented() const { return folder_ / "presented.txt"; }

  bool HallAsked() const {
    for (const Json::Value& record : qvtest::ReadRecords(record().string())) {
      if (record["type"].asString() == "message" && record["func"].asString() == "getGlobalDic") return true;
    }
    return false;
  }

  void StopLobby() {
    if (lobby_ <= 0) return;
    kill(lobby_, SIGKILL);
    int status = 0;
    waitpid(lobby_, &status, 0);
    lobby_ = -1;
  }

  // Starts lobby number `number` in the case's screen and logs it in; once its hall is shown and
  // has settled, watches it for six seconds with nothing happening (no server message, no input):
  // it presents no more frames than what moves asks for (a second's margin), each drawing only the
  // band that changed. Then Login tells it to quit.
  void WatchIdleHall(const IdleCase& c, int number) {
    constexpr DWORD kSettleMs = 3000;
    constexpr DWORD kWatchMs = 6000;
    constexpr int kSmallBand = 100 * 20;
    fs::remove(presented());
    LoginEnd login(LoginEnd::HandOver::kAccount, "alice", kAliceDigest, number);
    lobby_ = qvtest::StartLobby((program() / "Parlor.exe").string(), program(),
                                {qvtest::LoginCommandLine(number), std::string("QV_SCREEN=") + c.screen,
                                 "QV_PRESENTED_FRAMES=" + presented().string()});
    ASSERT_GT(lobby_, 0);
    ASSERT_TRUE(TickUntil([&] { return !login.codes.empty(); }));
    ASSERT_EQ(login.codes, std::vector<int>{3});
    ASSERT_TRUE(TickUntil([&] { return HallAsked() && !ReadPresented(presented()).empty(); }));
    // The hall's start settles (its strip slides, its pictures arrive) before it is watched.
    const DWORD shown = timeGetTime();
    ASSERT_TRUE(TickUntil([&] { return timeGetTime() - shown >= kSettleMs; }));
    const DWORD from = timeGetTime();
    ASSERT_TRUE(TickUntil([&] { return timeGetTime() - from >= kWatchMs; }));
    const std::vector<Presented> frames = Since(ReadPresented(presented()), from);
    const int allowed = c.framesPerSecond * static_cast<int>((kWatchMs + 999) / 1000 + 1);
    EXPECT_LE(static_cast<int>(frames.size()), allowed) << "while only " << c.whatChanges << " changed";
    for (const Presented& frame : frames) {
      EXPECT_LE(frame.width * frame.height, kSmallBand)
          << "a frame drew " << frame.width << " x " << frame.height << " at (" << frame.x << ", " << frame.y
          << ") while only " << c.whatChanges << " changed";
    }
    // The lobby quits when Login tells it to.
    EXPECT_TRUE(login.Send(200, 3));
    const bool ended = TickUntil([&] {
      int status = 0;
      return waitpid(lobby_, &status, WNOHANG) == lobby_;
    });
    EXPECT_TRUE(ended) << "the lobby did not quit";
    if (ended) lobby_ = -1;
    StopLobby();
  }

  fs::path folder_;
  std::string loginHost_;
  std::unique_ptr<qvtest::TestbedServer> web_;
  std::unique_ptr<qvtest::TestbedServer> servers_;
  pid_t lobby_ = -1;
};

TEST_F(IdleHallFrames, AStillHallPresentsOnlyWhatChanges) {
  ASSERT_NO_FATAL_FAILURE(MakeHall());
  const IdleCase cases[] = {
      {"normal window", "1280x1024", 1, "the title bar's clock, once a second"},
      {"small window", "1280x800", 5, "the pull tab's blinking, five steps a second"},
  };
  int number = 0;
  for (const IdleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(WatchIdleHall(c, ++number));
  }
}

// The activity folder's address answers nothing (port 9 of the test's own loopback address, where
// nothing listens: refused at once). The strip gives up waiting for its list, and its waiting
// animation no longer asks for frames.
TEST_F(IdleHallFrames, AHallWithoutItsActivityListPresentsOnlyWhatChanges) {
  ASSERT_NO_FATAL_FAILURE(MakeHall({"http://" + loginHost_ + ":9/activity/", ""}));
  WatchIdleHall({"normal window, no activity list", "1280x1024", 1, "the title bar's clock, once a second"}, 1);
}

// The list is served, but the update server lacks one activity's picture (404) in either window:
// the strip stops waiting once every picture has answered, in the small window the lobby starts in.
TEST_F(IdleHallFrames, AHallMissingAnActivityPicturePresentsOnlyWhatChanges) {
  ASSERT_NO_FATAL_FAILURE(MakeHall({"", "missing_picture"}));
  WatchIdleHall({"small window, an activity picture missing", "1280x800", 5,
                 "the pull tab's blinking, five steps a second"},
                1);
}

}  // namespace
