// A hall with every panel and global window its server-message handlers act on, its handlers
// bound to an unconnected hall connection, and the message boxes it shows recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "engine/net/json_text.h"
#include "platform/test/msgbox_hook.h"
#include "tests/parlor/hall/messages/hall_message_stage.h"

namespace qvtest {

struct ShownBox {
  std::string caption;
  std::string text;
};

class HallMessageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes.push_back({caption ? caption : "", text ? text : ""});
      return 1;
    });
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_cbViewMode = 8;
    g_GlobalUnit.m_UserData = tagLoginUser();
    CEmailDlg::m_SAllEmailCount = 0;
    CEmailDlg::m_Static_Is_Send = false;
    CParcelDlg::m_SAllParceCount = 0;
  }

  void TearDown() override {
    stage_.reset();
    g_GlobalUnit.m_cbViewMode = 0;
    qvwin::test::ClearMessageBoxHandler();
  }

  // Fires the message (JSON text, GBK bytes) on the hall connection as if it had been received.
  NEngine::TResult Receive(const std::string& text) {
    Json::Value message;
    EXPECT_TRUE(NEngine::ParseJsonText(text.data(), text.size(), message)) << text;
    return stage_->Receive(message);
  }
  NEngine::TResult Receive(const char* text) { return Receive(std::string(text)); }
  // The text of the global message box, or empty when it is hidden.
  std::string Notice() const { return notify._GetVisiable() ? notify.GetNotifyText().c_str() : ""; }
  void HideNotice() { notify._SetVisiable(false); }

  std::vector<ShownBox> boxes;

 private:
  // Made with the fixture, before the names below refer into it.
  std::unique_ptr<HallMessageStage> stage_{new HallMessageStage};
  HallMessageStage& stage() { return *stage_; }

 protected:
  NEngine::CExpandSocket& socket = stage().socket;
  CHallViewItem& hall = stage().hall;
  CCircusDatum& list = stage().list;
  CInterBanner& banner = stage().banner;
  CMeteVision& strip = stage().strip;
  CRankDatum& rank = stage().rank;
  CSystemTips& tips = stage().tips;
  CUserRegedit& regedit = stage().regedit;
  CEventNotify& notify = stage().notify;
  CEventNotify& second = stage().second;
  CEmailDlg& mail = stage().mail;
  CParcelDlg& bag = stage().bag;
  CMerchandise& exchange = stage().exchange;
  CToolItemView& tools = stage().tools;
  CLevelAward& award = stage().award;
  COverItemView& title = stage().title;
};

}  // namespace qvtest
