// The award dialog on the stage: what SetAward shows for each rank and prize list, each button's
// flow (a prize link asks the lobby for the award page, OK brings up the stage's exit button,
// exit quits), its strips frame by frame on the test clock, its place in each window mode, and
// award data that is too long or too many.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/json_text.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/tourney/stage/stand_in_peer.h"
#include "tests/tourney/views/award_fixture.h"

namespace {

constexpr char kTitle[] = "欢乐斗地主比赛大厅 欢乐斗地主 第1场";

class LotteryDlgTest : public qvtest::AwardFixture {
 protected:
  CLotteryDlg& Dialog() { return stage_.GetLotteryDlg(); }
  std::string Text(NEngine::CDxText& text) { return text.GetText().c_str(); }
  // Which links show, as "0101".
  std::string Links() {
    std::string out;
    for (int i = 0; i < CLotteryDlg::kLinks; ++i) out += Dialog().GetLink(i)._GetVisiable() ? '1' : '0';
    return out;
  }
  std::string Cell(CLotteryDlg::Strip strip, DWORD frame) {
    const SRect r = StripCell(CLotteryDlg::StripOf(strip), frame);
    return std::to_string(static_cast<int>(r.left)) + "," + std::to_string(static_cast<int>(r.top)) + "," +
           std::to_string(static_cast<int>(r.right)) + "," + std::to_string(static_cast<int>(r.bottom));
  }
  std::string Frame(CLotteryDlg::Strip strip) { return Clip(Dialog().GetStrip(strip)); }
  // The stage's link connected to a stand-in lobby, which has heard "Register".
  void ConnectLobby() {
    std::strcpy(g_GlobalUnit.m_szLinkToken, "00112233445566778899aabbccddeeff");
    ASSERT_TRUE(stage_.ConnectLobby("127.0.0.1", lobby_.Port()));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby_.heard.empty(); }));
    lobby_.heard.clear();
  }

  qvtest::StandInPeer lobby_;
};

TEST_F(LotteryDlgTest, TheAwardShowsThePlaceThePrizesAndALinkPerPrizeToClaim) {
  struct {
    int rank;
    std::vector<bool> isAuto;
    const char* result;
    bool champion;
    const char* links;
  } const cases[] = {
      {1, {true, false}, "恭喜您在“欢乐斗地主比赛大厅 欢乐斗地主 第1场” 中获得了", true, "0100"},
      {3, {false}, "恭喜您在“欢乐斗地主比赛大厅 欢乐斗地主 第1场” 中获得第 3 名！", false, "1000"},
      {2, {}, "恭喜您在“欢乐斗地主比赛大厅 欢乐斗地主 第1场” 中获得第 2 名！", false, "0000"},
      {1, std::vector<bool>(7, false), "恭喜您在“欢乐斗地主比赛大厅 欢乐斗地主 第1场” 中获得了", true, "1111"},
      {5, {true, true, true, true, false}, "恭喜您在“欢乐斗地主比赛大厅 欢乐斗地主 第1场” 中获得第 5 名！", false, "0000"},
  };
  CLotteryDlg& dialog = Dialog();
  for (const auto& c : cases) {
    ASSERT_TRUE(dialog.SetAward(kTitle, &stage_, c.rank, c.isAuto, "奖励: 金币 5000\n      经验 200\n", "Alice"));
    EXPECT_EQ(Text(dialog.GetResult()), c.result) << c.rank;
    EXPECT_EQ(Text(dialog.GetNickname()), "Alice:");
    EXPECT_EQ(Text(dialog.GetPrizes()), "奖励: 金币 5000\n      经验 200\n");
    EXPECT_EQ(dialog.GetChampion()._GetVisiable(), c.champion) << c.rank;
    if (c.champion) {
      EXPECT_EQ(dialog.GetChampion()._GetPos(), SPoint(dialog.GetResult().GetWidth() + 130, 190));
      EXPECT_EQ(Text(dialog.GetChampion()), " 冠军!");
    }
    EXPECT_EQ(Links(), c.links) << c.rank;
    for (int i = 0; i < CLotteryDlg::kLinks; ++i) {
      NEngine::CDxText& link = dialog.GetLink(i);
      if (!link._GetVisiable()) continue;
      EXPECT_EQ(Text(link), "点击领奖");
      EXPECT_EQ(link._GetPos(), SPoint(dialog.GetPrizes().GetWidth() + 60, 222 + 12.0f * i)) << i;
      EXPECT_TRUE(link._GetEnableMouse());
    }
    EXPECT_EQ(dialog.GetStage(), &stage_);
  }
}

TEST_F(LotteryDlgTest, WithoutANicknameATitleOrAStageNothingIsShown) {
  CLotteryDlg& dialog = Dialog();
  const std::vector<bool> prizes = {false};
  EXPECT_FALSE(dialog.SetAward(kTitle, &stage_, 1, prizes, "奖励: 金币", nullptr));
  EXPECT_FALSE(dialog.SetAward(nullptr, &stage_, 1, prizes, "奖励: 金币", "Alice"));
  EXPECT_FALSE(dialog.SetAward(kTitle, nullptr, 1, prizes, "奖励: 金币", "Alice"));
  EXPECT_EQ(Text(dialog.GetResult()), "");
  EXPECT_EQ(Text(dialog.GetNickname()), "");
  EXPECT_EQ(Text(dialog.GetPrizes()), "");
  EXPECT_EQ(Links(), "0000");
  EXPECT_EQ(dialog.GetStage(), nullptr);
}

// Each button of the shown dialog: what the lobby hears, whether the dialog stays, and the
// stage's exit button.
TEST_F(LotteryDlgTest, EachButtonOfTheDialog) {
  enum Button { kLink, kOk, kExit };
  struct {
    Button button;
    const char* heard;
    bool stays;
    bool exitShown;
  } const cases[] = {
      {kLink, "OpenIndexUml [{\"openindex\":0}]\n", true, false},
      {kOk, "", false, true},
      {kExit, "ExitCircus [{\"itemSerial\":0}]\n", true, false},
  };
  ConnectLobby();
  for (const auto& c : cases) {
    CLotteryDlg& dialog = Dialog();
    stage_.GetExitButton().SetVisible(false);
    dialog.ShowLottery(true, true);
    ASSERT_TRUE(dialog.SetAward(kTitle, &stage_, 1, {false}, "奖励: 金币 5000\n", "Alice"));
    NEngine::CDxElement& target = c.button == kLink ? static_cast<NEngine::CDxElement&>(dialog.GetLink(0))
                                  : c.button == kOk ? dialog.GetOkButton()
                                                    : dialog.GetExitButton();
    Click(Middle(target));
    if (*c.heard) {
      ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby_.heard.empty(); })) << c.button;
    } else {
      qvtest::Drain();
    }
    EXPECT_EQ(lobby_.heard, c.heard) << c.button;
    lobby_.heard.clear();
    EXPECT_EQ(dialog._GetVisiable(), c.stays) << c.button;
    EXPECT_EQ(stage_.GetExitButton()._GetVisiable(), c.exitShown) << c.button;
    // Once OK or exit let the stage go, a link asks for nothing more.
    EXPECT_EQ(dialog.GetStage() != nullptr, c.button == kLink) << c.button;
    if (c.button != kLink) {
      EXPECT_FALSE(dialog.GetStrip(CLotteryDlg::kTrophy)._GetVisiable() && c.button == kOk);
      Run(3000);
      EXPECT_EQ(Frame(CLotteryDlg::kFigure), Cell(CLotteryDlg::kFigure, 0)) << "the animations stopped";
    }
    dialog.ShowLottery(false, false);
  }
}

// The strips on the test clock: the trophy plays once and rests on frame 8, the figures loop
// every six 60 ms frames, the flowers drift elsewhere at the end of each round.
TEST_F(LotteryDlgTest, TheAnimationsFollowTheTestClock) {
  CLotteryDlg& dialog = Dialog();
  dialog.ShowLottery(true, true);
  EXPECT_TRUE(dialog.HasTrophy());
  EXPECT_TRUE(dialog.GetStrip(CLotteryDlg::kTrophy)._GetVisiable());
  EXPECT_TRUE(dialog.GetStrip(CLotteryDlg::kFigure)._GetVisiable());
  for (int s = 0; s < CLotteryDlg::kStrips; ++s) {
    const auto strip = static_cast<CLotteryDlg::Strip>(s);
    EXPECT_EQ(Frame(strip), Cell(strip, 0)) << s << " at the start";
  }
  Run(60);
  EXPECT_EQ(Frame(CLotteryDlg::kFigure), "0,139,800,278") << "the figures' strip is one column";
  Run(40);
  EXPECT_EQ(Frame(CLotteryDlg::kTrophy), "248,0,496,403");
  Run(900);
  EXPECT_EQ(Frame(CLotteryDlg::kTrophy), Cell(CLotteryDlg::kTrophy, 10)) << "the middle";
  EXPECT_EQ(Frame(CLotteryDlg::kFlower1), Cell(CLotteryDlg::kFlower1, 10));
  Run(1000);
  EXPECT_EQ(Frame(CLotteryDlg::kTrophy), Cell(CLotteryDlg::kTrophy, 8)) << "the end rests on frame 8";
  Run(3000);
  EXPECT_EQ(Frame(CLotteryDlg::kTrophy), Cell(CLotteryDlg::kTrophy, 8));
  EXPECT_NE(Frame(CLotteryDlg::kFigure), "") << "the figures go on";
  // Without the trophy it stays hidden and still.
  dialog.ShowLottery(true, false);
  EXPECT_FALSE(dialog.HasTrophy());
  EXPECT_FALSE(dialog.GetStrip(CLotteryDlg::kTrophy)._GetVisiable());
  Run(500);
  EXPECT_EQ(Frame(CLotteryDlg::kTrophy), Cell(CLotteryDlg::kTrophy, 0));
  EXPECT_EQ(Frame(CLotteryDlg::kFlower2), Cell(CLotteryDlg::kFlower2, 5));
}

TEST_F(LotteryDlgTest, TheFlowersDriftToRandomPlacesAtTheEndOfEachRound) {
  CLotteryDlg& dialog = Dialog();
  dialog.ShowLottery(true, false);
  Run(990);
  std::srand(1234);
  // Flower 3's round (ten frames) ends first, then flowers 1 and 2 (thirteen) together.
  int x3 = std::rand() % 564;
  const bool right = std::rand() % 2 == 1;
  const int step = std::rand() % 118;
  x3 += right ? step : -step;
  const int a1 = std::rand() % 250, b1 = std::rand() % 118;
  const int a2 = std::rand() % 400, b2 = std::rand() % 118;
  std::srand(1234);
  Run(10);
  EXPECT_EQ(dialog.GetStrip(CLotteryDlg::kFlower3)._GetPos(), SPoint(static_cast<float>(x3), 330));
  EXPECT_EQ(Frame(CLotteryDlg::kFlower3), Cell(CLotteryDlg::kFlower3, 9)) << "the last frame stays";
  EXPECT_EQ(dialog.GetStrip(CLotteryDlg::kFlower1)._GetPos(), SPoint(0, 340));
  Run(300);
  EXPECT_EQ(dialog.GetStrip(CLotteryDlg::kFlower1)._GetPos(), SPoint(static_cast<float>(a1 - b1), 340));
  EXPECT_EQ(dialog.GetStrip(CLotteryDlg::kFlower2)._GetPos(), SPoint(static_cast<float>(a2 + b2), 340));
  Run(100);
  EXPECT_EQ(Frame(CLotteryDlg::kFlower1), Cell(CLotteryDlg::kFlower1, 1)) << "a new round";
}

TEST_F(LotteryDlgTest, ItSitsHigherInTheShortWindow) {
  const RECT render = RenderRect();
  CLotteryDlg& dialog = Dialog();
  const float x = std::floor((render.right - 480.0f) / 2) + 110;
  for (const auto& [mode, raise] : {std::pair<uint32_t, float>{2, 40}, {1, 20}, {7, 20}}) {
    dialog.ApplyWindowMode(mode);
    EXPECT_EQ(dialog._GetPos(), SPoint(x, std::floor((render.bottom - 360.0f) / 2 - raise))) << mode;
  }
  // The stage places it for its start-up mode (2 here).
  stage_.ApplyWindowMode(2);
  EXPECT_EQ(dialog._GetY(), std::floor((render.bottom - 360.0f) / 2 - 40));
}

// Texts from the server are kept to what the dialog holds, cut between characters.
TEST_F(LotteryDlgTest, LongAwardTextsAreCutBetweenCharacters) {
  std::string title, prizes, nickname;
  for (int i = 0; i < 2000; ++i) title += "冠";
  prizes = "x" + title;
  nickname = "y" + title;
  CLotteryDlg& dialog = Dialog();
  ASSERT_TRUE(dialog.SetAward(title.c_str(), &stage_, 2, {false}, prizes.c_str(), nickname.c_str()));
  const std::string shownPrizes = Text(dialog.GetPrizes());
  EXPECT_EQ(shownPrizes, prizes.substr(0, CLotteryDlg::kPrizesLimit - 1)) << "511 bytes: x and 255 characters";
  const std::string shownName = Text(dialog.GetNickname());
  EXPECT_EQ(shownName, nickname.substr(0, CLotteryDlg::kNameLimit - 1) + ":");
  const std::string result = Text(dialog.GetResult());
  EXPECT_EQ(result, "恭喜您在“" + title.substr(0, CLotteryDlg::kTitleLimit) + "” 中获得第 2 名！");
  // Printf directives in the texts are shown as they are.
  ASSERT_TRUE(dialog.SetAward("%s%n%d", &stage_, 1, {}, "%s%n", "%n%s"));
  EXPECT_EQ(Text(dialog.GetNickname()), "%n%s:");
  EXPECT_EQ(Text(dialog.GetPrizes()), "%s%n");
  EXPECT_EQ(Text(dialog.GetResult()), "恭喜您在“%s%n%d” 中获得了");
}

}  // namespace
