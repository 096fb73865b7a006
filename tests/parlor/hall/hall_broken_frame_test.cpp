// A hall connection that the connection itself ends (the hall server sends a frame header out of
// step, or a frame longer than any the reader takes) is a lost hall: the hall shows its
// disconnected notice and writes its log line, as when the server drops the connection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/support/connected_hall.h"
#include "tests/parlor/support/hall_servers.h"

namespace {

class HallBrokenFrame : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT) {
      boxes_ += std::string(text) + "\n";
      return IDOK;
    });
    folder_ = qvtest::ScratchFolder();
    // After the login and the clock, the hall server's broken frame.
    servers_ = std::make_unique<qvtest::HallServers>(
        folder_,
        std::string(R"({"hall": {"pushes": [{"func": "timeFresh", "args": [[20, 0, 0, 2024, 6, 7]]},)") +
            R"({"wait": 0.2, "send": {"frame": ")" + GetParam() + R"("}}]}})",
        22);
    ASSERT_TRUE(servers_->started());
    savedUser_ = g_GlobalUnit.m_UserData;
    const std::string name = "hall_broken_frame_" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(g_GlobalUnit.OpenLogFile(name.c_str()));
    logPath_ = g_HallLog.GetPath();
    for (char& c : logPath_) c = c == '\\' ? '/' : c;
    if (logPath_.size() > 2 && logPath_[1] == ':') logPath_ = logPath_.substr(2);
    ASSERT_NO_FATAL_FAILURE(built_.Build());
    hall_ = built_.hall();
  }
  void TearDown() override {
    built_.Release();
    servers_.reset();
    g_GlobalUnit.m_UserData = savedUser_;
    qvwin::test::ClearMessageBoxHandler();
    std::remove(logPath_.c_str());
  }
  bool NoticeShown() const {
    return hall_->m_imgNoticeGround._GetVisiable() && hall_->m_txtNotice._GetVisiable() &&
           hall_->m_btnNotice._GetVisiable();
  }
  std::string LogText() const {
    std::ifstream in(logPath_, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::string folder_;
  std::string logPath_;
  std::string boxes_;
  std::unique_ptr<qvtest::HallServers> servers_;
  qvtest::ConnectedHall built_;
  CHallViewItem* hall_ = nullptr;
  tagLoginUser savedUser_{};
};

TEST_P(HallBrokenFrame, EndsTheHallWithItsNoticeAndLogLine) {
  const AccountOption alice = {"alice", "", "8fe4c11451281c094a6578e6ddbf5eed"};
  ASSERT_TRUE(hall_->ConnectLogin(alice, false));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return hall_->m_wServerTime[0] == 2024; })) << "logged in";
  ASSERT_TRUE(qvtest::PumpUntil([&] { return NoticeShown(); })) << GetParam() << "\n" << boxes_;
  EXPECT_EQ(hall_->GetHallSocket().GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  EXPECT_NE(LogText().find("与服务器链接断开"), std::string::npos) << LogText();
  EXPECT_EQ(boxes_.find('\n'), boxes_.size() - 1) << "one box: " << boxes_;
}

INSTANTIATE_TEST_SUITE_P(Frames, HallBrokenFrame, ::testing::Values("bad_magic", "too_long"));

}  // namespace
