// Parts of the stage as they are built: the sign-up counter's bar is a progress bar of its two
// pictures, the revive offer answers through the stage it was given, and the notice strip's text
// keeps 12 pixels between its lines.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/elements/ui_root.h"
#include "engine/widgets/process_bar.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/tourney/stage/stand_in_peer.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

class StageParts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(g_GlobalUnit.m_szNickName, "Alice");
    ASSERT_TRUE(engine_.InitEngine(&root_));
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
};

// The counter's bar is a progress bar made of "circus\dlg\ct_back.png" under
// "circus\dlg\ct_over.png", 242 x 20 at (14, 57), filled count of total.
TEST_F(StageParts, TheSignUpCountersBarIsAProgressBar) {
  CCounterDlg counter;
  counter.InitCounterDlg();
  NEngine::CProcessBar* bar = nullptr;
  for (DWORD i = 0; i < counter.GetChildCount() && !bar; ++i) {
    bar = dynamic_cast<NEngine::CProcessBar*>(counter.GetChildAt(i));
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->_GetX(), 14);
  EXPECT_EQ(bar->_GetY(), 57);
  ASSERT_NE(bar->GetBackImage(), nullptr);
  ASSERT_NE(bar->GetBarImage(), nullptr);
  EXPECT_STREQ(bar->GetBackImage()->GetResourceName().c_str(), "circus\\dlg\\ct_back.png");
  EXPECT_STREQ(bar->GetBarImage()->GetResourceName().c_str(), "circus\\dlg\\ct_over.png");
  EXPECT_EQ(bar->GetBarImage()->_GetWidth(), 0) << "empty before the first count";
  counter.SetCounter(30, 60);
  EXPECT_EQ(bar->GetBarImage()->_GetWidth(), 121);
  counter.SetCounter(60, 60);
  EXPECT_EQ(bar->GetBarImage()->_GetWidth(), 242);
  counter.SetCounter(1, 60);
  EXPECT_EQ(bar->GetBarImage()->_GetWidth(), 4) << "each new count starts from an empty bar";
}

// The offer is built for a stage; its revive button answers on that stage's game connection.
TEST_F(StageParts, TheReviveOfferAnswersThroughItsStage) {
  qvtest::StandInPeer server({"revive"});
  CCircusStage stage;
  NEngine::CExpandSocket& game = stage.GetGameSocket();
  ASSERT_TRUE(game.ConnectMesh("127.0.0.1", server.Port()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return game.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED; }));
  CResurrect offer;
  offer.InitResurrect(&stage);
  offer.ShowResurrect(15, 3, 6, 200);
  offer.GetReviveButton().FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !server.heard.empty(); }));
  EXPECT_EQ(server.heard, "revive [true]\n");
  EXPECT_FALSE(offer._GetVisiable());
}

// The notice's lines stand 12 pixels apart beyond the font's own line height.
TEST_F(StageParts, TheNoticeTextKeepsItsLineSpace) {
  CSystemTips strip;
  strip.InitSystemTips();
  strip.SetTipsText("第一行\r\n第二行");
  EXPECT_EQ(strip.GetText().GetLineCount(), 2);
  EXPECT_GT(strip.GetText().GetLineTextHeight(), 0);
  EXPECT_EQ(strip.GetText().GetLineHeight(), strip.GetText().GetLineTextHeight() + 12);
  EXPECT_EQ(strip.GetText().GetTextHeight(), 2.0f * (strip.GetText().GetLineTextHeight() + 12));
  EXPECT_STREQ(strip.GetText().GetContent().c_str(), "第一行\r\n第二行");
}

}  // namespace
