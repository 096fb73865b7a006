// The tip bubble: the tips of tips.ini (missing, empty, counted, too many, too long), the bubble's
// width by the tip's bytes and its place under the panel, and the tip changing every "time"
// seconds on the engine's clock.
#include "tourney/views/game_information.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/elements/ui_root.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/app/global_unit.h"

namespace {

class GameInformationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(g_GlobalUnit.m_szGameName, "cardgame");
    ini_ = qvtest::ScratchFolder() + "/tips.ini";
  }
  void TearDown() override { qvwin::test::UseRealClock(); }
  // tips.ini with that text (GBK, as the match hall's files are); "" writes no file at all.
  void WriteTips(const std::string& text) {
    std::filesystem::remove(ini_);
    if (!text.empty()) qvtest::WriteText(ini_, text);
  }

  std::string ini_;
};

TEST_F(GameInformationTest, TheTipsOfTheFileGeneralOnesFirst) {
  const std::string many = "[AllGame]\nAllGame_count=100000\n";
  struct {
    const char* name;
    std::string file;
    int count;
    int interval;
    const char* first;
    const char* last;
  } const cases[] = {
      {"missing", "", 0, 5, nullptr, nullptr},
      {"empty", "\n", 0, 5, nullptr, nullptr},
      {"no counts", "[AllGame]\nAllGame_0=lost\n", 0, 5, nullptr, nullptr},
      {"general and the game's",
       "[Time]\ntime=3\n[AllGame]\nAllGame_count=2\nAllGame_0=一般的提示\nAllGame_1=\n"
       "[cardgame]\ncardgame_count=1\ncardgame_0=牌局提示\n[other]\nother_count=4\n",
       3, 3, "一般的提示", "牌局提示"},
      {"only the game's", "[cardgame]\ncardgame_count=2\ncardgame_0=a\ncardgame_1=b\n", 2, 5, "a", "b"},
      {"negative count and time", "[Time]\ntime=-2\n[AllGame]\nAllGame_count=-3\n", 0, 5, nullptr, nullptr},
      {"a time of zero", "[Time]\ntime=0\n[AllGame]\nAllGame_count=1\nAllGame_0=x\n", 1, 5, "x", "x"},
      {"a count past the bound", many, CGameInformation::kMaxSectionTips, 5, "", ""},
  };
  for (const auto& c : cases) {
    WriteTips(c.file);
    CGameInformation tips;
    tips.LoadTips(ini_.c_str());
    EXPECT_EQ(tips.GetTipCount(), c.count) << c.name;
    EXPECT_EQ(tips.GetInterval(), c.interval) << c.name;
    if (c.count == 0) continue;
    EXPECT_STREQ(tips.GetTip(0), c.first) << c.name;
    EXPECT_STREQ(tips.GetTip(c.count - 1), c.last) << c.name;
    EXPECT_STREQ(tips.GetTip(c.count), nullptr) << c.name;
  }
}

// A tip keeps at most 259 bytes, cut between two characters, however long the file's value is.
TEST_F(GameInformationTest, ALongTipIsCutOnACharacterBoundary) {
  std::string wide;
  for (int i = 0; i < 700; ++i) wide += "长";
  const std::string odd = "a" + wide;
  WriteTips("[AllGame]\nAllGame_count=3\nAllGame_0=" + wide + "\nAllGame_1=" + odd + "\nAllGame_2=" +
            std::string(400, 'x') + "\n");
  CGameInformation tips;
  tips.LoadTips(ini_.c_str());
  ASSERT_EQ(tips.GetTipCount(), 3);
  EXPECT_EQ(std::string(tips.GetTip(0)), wide.substr(0, 258)) << "129 whole characters, not half of the 130th";
  EXPECT_EQ(std::string(tips.GetTip(1)), odd.substr(0, 259));
  EXPECT_EQ(std::string(tips.GetTip(2)), std::string(259, 'x'));
}

TEST_F(GameInformationTest, TheBubbleIsAsWideAsTheTipsBytes) {
  struct {
    const char* tip;
    int width;
  } const cases[] = {
      {"", 0}, {"abcd长长长", 60}, {"长", 12}, {"a", 6}, {"\xB3", 0}, {"ab\xB3", 12}, {"长\xB3", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(CGameInformation::MeasureTip(c.tip), c.width) << c.tip;
}

// Without tips every showing says that the file is wrong; the bubble stands under the middle of
// a 300 x 160 panel, 19 pixels below it, its text 11 pixels lower.
TEST_F(GameInformationTest, WithoutTipsTheBubbleSaysTheFileIsWrong) {
  WriteTips("");
  qvtest::TestEngine engine;
  NEngine::CUIRoot root;
  ASSERT_TRUE(engine.InitEngine(&root));
  CGameInformation tips;
  tips.LoadTips(ini_.c_str());
  tips.InitGameInformation(300, 160);
  tips.ShowGameInformation(true);
  EXPECT_STREQ(tips.GetText().GetText().c_str(), CGameInformation::kNoTipsText);
  const float width = static_cast<float>(CGameInformation::MeasureTip(CGameInformation::kNoTipsText));
  EXPECT_EQ(tips.GetMiddle()._GetWidth(), width);
  EXPECT_EQ(tips.GetMiddle()._GetHeight(), 37);
  const float x = 150 - width / 2 + tips.GetLeftCap()._GetWidth() / 2 - tips.GetRightCap()._GetWidth() / 2;
  EXPECT_EQ(tips.GetMiddle()._GetX(), x);
  EXPECT_EQ(tips.GetMiddle()._GetY(), 179);
  EXPECT_EQ(tips.GetLeftCap()._GetX(), x - tips.GetLeftCap()._GetWidth());
  EXPECT_EQ(tips.GetRightCap()._GetX(), x + width);
  EXPECT_EQ(tips.GetText()._GetY(), 190);
  EXPECT_EQ(tips.GetText()._GetWidth(), width);
  tips.OnGameTimer(CGameInformation::kTimerTip, 5000, 1, 0);
  EXPECT_STREQ(tips.GetText().GetText().c_str(), CGameInformation::kNoTipsText);
  tips.ShowGameInformation(false);
  EXPECT_STREQ(tips.GetText().GetText().c_str(), "");
}

// The tip changes only every "time" seconds of the engine's clock, and showing the bubble again
// keeps the tip it shows.
TEST_F(GameInformationTest, TheTipChangesEveryIntervalOnTheEnginesClock) {
  WriteTips("[Time]\ntime=3\n[AllGame]\nAllGame_count=4\nAllGame_0=one\nAllGame_1=two\nAllGame_2=three\n"
            "AllGame_3=four\n");
  qvwin::test::UseManualClock(100000);
  qvtest::TestEngine engine;
  NEngine::CUIRoot root;
  ASSERT_TRUE(engine.InitEngine(&root));
  CGameInformation tips;
  tips.LoadTips(ini_.c_str());
  tips.InitGameInformation(300, 160);
  tips.ShowGameInformation(true);
  std::string shown = tips.GetText().GetText().c_str();
  std::set<std::string> seen{shown};
  int changes = 0;
  for (int second = 1; second <= 60; ++second) {
    qvwin::test::AdvanceManualClock(1000);
    engine.TimerRate(timeGetTime());
    if (second == 1) {
      tips.ShowGameInformation(true);
      EXPECT_EQ(shown, tips.GetText().GetText().c_str()) << "showing again keeps the tip";
    }
    const std::string now = tips.GetText().GetText().c_str();
    if (now != shown) {
      EXPECT_EQ(second % 3, 0) << "changed after " << second << " s";
      ++changes;
    }
    shown = now;
    seen.insert(now);
  }
  EXPECT_GE(changes, 5);
  EXPECT_GE(seen.size(), 2u);
  tips.ShowGameInformation(false);
  qvwin::test::AdvanceManualClock(3000);
  engine.TimerRate(timeGetTime());
  EXPECT_STREQ(tips.GetText().GetText().c_str(), "") << "hidden, the tip stays empty";
}

// The bubble reads tips.ini of the current folder when it is made.
TEST_F(GameInformationTest, ABubbleReadsTheCurrentFoldersTipsWhenMade) {
  WriteTips("[AllGame]\nAllGame_count=1\nAllGame_0=here\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(ini_).parent_path());
  CGameInformation tips;
  std::filesystem::current_path(before);
  ASSERT_EQ(tips.GetTipCount(), 1);
  EXPECT_STREQ(tips.GetTip(0), "here");
}

}  // namespace
