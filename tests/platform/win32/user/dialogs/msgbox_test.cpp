#include "platform/win32/user/dialogs/msgbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/test/msgbox_hook.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

// Sets or unsets an environment variable for one test and puts it back afterwards.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Headless, with the log in a file of the test's own.
class HeadlessMessageBox : public ::testing::Test {
 protected:
  HeadlessMessageBox() : log_(scratch_.Host("msgbox.log")), logVar_("QV_MSGBOX_LOG", log_.c_str()) {
    qvwin::test::ClearMessageBoxHandler();
  }

  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  qvtest::ScratchFolder scratch_;
  std::string log_;
  EnvOverride display_{"DISPLAY", nullptr};
  EnvOverride wayland_{"WAYLAND_DISPLAY", nullptr};
  EnvOverride logVar_;
};

TEST_F(HeadlessMessageBox, AppendsOneUtf8LinePerBoxAndReturnsTheDefaultButton) {
  EXPECT_EQ(MessageBoxA(nullptr, "初始化网络失败", "", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "第一行\r\n第二行\n", "注册窗口", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(Log(), std::string(u8" | 初始化网络失败 | OK\n") + u8"注册窗口 | 第一行\\n第二行\\n | Yes/No\n");
}

struct ButtonCase {
  const char* name;
  UINT type;
  int expected;
  const char* buttons;
};

class HeadlessButtons : public HeadlessMessageBox, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HeadlessButtons, TheDefaultButtonFollowsTheTypeAndDefButtonFlags) {
  const ButtonCase& c = GetParam();
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.type), c.expected);
  EXPECT_EQ(Log(), std::string("c | t | ") + c.buttons + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Types, HeadlessButtons,
    ::testing::Values(ButtonCase{"Ok", MB_OK, IDOK, "OK"}, ButtonCase{"OkCancel", MB_OKCANCEL, IDOK, "OK/Cancel"},
                      ButtonCase{"OkCancelSecond", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, "OK/Cancel"},
                      ButtonCase{"YesNo", MB_YESNO, IDYES, "Yes/No"},
                      ButtonCase{"YesNoCancelThird", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "Yes/No/Cancel"},
                      ButtonCase{"AbortRetryIgnoreSecond", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY,
                                 "Abort/Retry/Ignore"},
                      ButtonCase{"FourthOfTwoIsTheFirst", MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY, "Retry/Cancel"},
                      ButtonCase{"IconAndFlagsIgnored", MB_OK | MB_ICONERROR | MB_TOPMOST, IDOK, "OK"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessMessageBox, NullTextAndCaptionAndWideTextAreLogged) {
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"大厅窗口注册失败，请重新登录", u"注册窗口", MB_OK), IDOK);
  EXPECT_EQ(Log(), std::string(u8"错误 |  | OK\n") + u8"注册窗口 | 大厅窗口注册失败，请重新登录 | OK\n");
}

TEST_F(HeadlessMessageBox, WorksFromAnyThreadBeforeAnyWindowExists) {
  int result = 0;
  std::thread worker([&] { result = MessageBoxA(nullptr, "Internet连接错误.", nullptr, MB_OK); });
  worker.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Log(), std::string(u8"错误 | Internet连接错误. | OK\n"));
}

// A storm of the same error while its box is up (a nested loop delivering the next bad message)
// shows no second box; the repeats are counted in one log line once it closes. Another text still
// shows, and the same text shows again once the first box has gone.
TEST_F(HeadlessMessageBox, TheSameBoxIsNotOpenedAgainWhileItIsUp) {
  std::vector<std::string> shown;
  int repeatsAnswered = 0;
  qvwin::test::SetMessageBoxHandler([&](HWND, const char* text, const char*, UINT) {
    shown.push_back(text);
    if (shown.size() == 1) {
      for (int i = 0; i < 1000; ++i) repeatsAnswered += MessageBoxA(nullptr, "数据包头错误", "数据包头错误", MB_OK) == IDOK;
      MessageBoxA(nullptr, "发送数据失败!", "发送数据失败!", MB_OK);
    }
    return IDOK;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "数据包头错误", "数据包头错误", MB_OK), IDOK);
  EXPECT_EQ(repeatsAnswered, 1000);
  EXPECT_EQ(shown, (std::vector<std::string>{"数据包头错误", "发送数据失败!"}));
  EXPECT_EQ(Log(), std::string(u8"数据包头错误 | 数据包头错误 | OK | 1000 more while shown\n"));
  MessageBoxA(nullptr, "数据包头错误", "数据包头错误", MB_OK);
  EXPECT_EQ(shown.size(), 3u);
  qvwin::test::ClearMessageBoxHandler();
}

// Headless, a storm of one box (a handler failing on every message of a flood) writes the box
// once and counts its repeats while it would still be open: one line with their number once that
// time is over. Another box shows meanwhile, and the same box shows again after the count.
TEST_F(HeadlessMessageBox, AStormOfTheSameBoxIsCountedWhileItWouldStillBeOpen) {
  constexpr int kStorm = 1000;
  for (int i = 0; i < kStorm; ++i) EXPECT_EQ(MessageBoxA(nullptr, "数据包头错误", "错误", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "发送数据失败!", "错误", MB_OK), IDOK);
  // Every box asked for, from the lines: one each, or the number counted.
  const std::regex counted(u8R"(^错误 \| 数据包头错误 \| OK \| (\d+) more while shown$)");
  auto asked = [&] {
    int boxes = 0;
    std::istringstream lines(Log());
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
      if (line == u8"错误 | 数据包头错误 | OK") ++boxes;
      if (std::regex_match(line, match, counted)) boxes += std::stoi(match[1]);
    }
    return boxes;
  };
  const std::string first = Log();
  EXPECT_EQ(first.substr(0, first.find('\n') + 1), std::string(u8"错误 | 数据包头错误 | OK\n"));
  EXPECT_NE(first.find(u8"错误 | 发送数据失败! | OK\n"), std::string::npos);
  const auto patience = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (asked() < kStorm && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(asked(), kStorm) << Log();
  std::istringstream lines(Log());
  int written = 0;
  for (std::string line; std::getline(lines, line);) written += line.find(u8"数据包头错误") != std::string::npos;
  EXPECT_LT(written, 20) << Log();  // a line for each two seconds the storm lasted, at the most
  // A box of other buttons is another box.
  const size_t before = Log().size();
  MessageBoxA(nullptr, "数据包头错误", "错误", MB_OKCANCEL);
  EXPECT_EQ(Log().substr(before), std::string(u8"错误 | 数据包头错误 | OK/Cancel\n"));
}

}  // namespace
