// The result log's lines for a game's result, the number row and the match clock.
#include "tourney/match/game_balance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/elements/ui_root.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/app/global_unit.h"
#include "tourney/match/balance_item.h"
#include "tourney/match/five_serial.h"
#include "tourney/match/game_bewrite.h"

namespace {

// Each test starts from the nickname "Alice", an initialised engine and the log in window mode 1.
// The nickname decides which player line is drawn in FFFF0000 rather than FF000000.
class GameBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(g_GlobalUnit.m_szNickName, "Alice");
    ASSERT_TRUE(engine_.InitEngine(&root_));
    ASSERT_TRUE(log_.InitGameBalance());
    log_.PermuteWndMode(1);
  }
  // Each line: its text, or "name|score|colour" for a player's line.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    NEngine::CRichEdit& edit = log_.GetRichEdit();
    for (int i = 0; i < edit.GetLineCount(); ++i) {
      NEngine::CDxElement* line = edit.GetLineAt(i);
      // A player's line is a CBalanceItem, and it is tested before CDxText, so its name, score and
      // colour come out as one joined string. The colour is its 32-bit value printed as eight hex
      // digits.
      if (auto* item = dynamic_cast<CBalanceItem*>(line)) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%08X", item->GetNameText().GetColor());
        lines.push_back(std::string(item->GetNameText().GetText().c_str()) + "|" +
                        item->GetScoreText().GetText().c_str() + "|" + colour);
      } else if (auto* text = dynamic_cast<NEngine::CDxText*>(line)) {
        lines.push_back(text->GetText().c_str());
      }
    }
    return lines;
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CGameBalance log_;
};

TEST_F(GameBalanceTest, AGameWithFansPrintsEveryLineAndTheTotal) {
  tagGameBalance balance;
  balance.lGameNumber = 12345678901LL;
  balance.strText = "东风圈";
  balance.nBaseScore = 10;
  balance.nMultiple = 0;
  balance.dwFanList = 1;
  balance.FanList = {{"清一色", 2}, {"碰碰胡", 1}};
  balance.ScoreList = {{"Alice", 30}, {"Bob", -30}};
  balance.WinnerList = {"Alice", "Carol"};
  log_.AddGameBalance(balance);
  // The expected fan lines use the same printf widths as the log: each fan name is padded to 10
  // with its count in 2 columns, and the total 3 (2 + 1) takes 3 columns after its padded label.
  char fan1[64], fan2[64], total[64];
  std::snprintf(fan1, sizeof fan1, "%-10s  %2d", "清一色", 2);
  std::snprintf(fan2, sizeof fan2, "%-10s  %2d", "碰碰胡", 1);
  std::snprintf(total, sizeof total, "%-10s %3d番", "总番数：", 3);
  // Scores are right-aligned to eight characters, as "      30" and "     -30" show. Alice matches
  // the nickname and is the only line in FFFF0000, and Carol appears among the winners without a
  // score line of her own.
  const std::vector<std::string> expected = {
      "局号 12345678901", "东风圈", "当局底分：10", " ", fan1, fan2, total,
      "[Alice]|      30|FFFF0000", "[Bob]|     -30|FF000000", "[Alice,Carol] 获得胜利！",
      "------------------------------"};
  std::vector<std::string> lines = Lines();
  // Blank lines between the pieces carry no text: compare the lines with text.
  std::vector<std::string> shown;
  for (const std::string& line : lines)
    if (!line.empty()) shown.push_back(line);
  EXPECT_EQ(shown, expected);
}

// With the fan-list flag set but no fans given, the log prints 荒牌 where the fan lines and the
// total would be. "alice" differs in case from the nickname, so its line keeps the colour
// FF000000.
TEST_F(GameBalanceTest, ADrawnGamePrintsHuangPaiBeforeThePlayers) {
  tagGameBalance balance;
  balance.lGameNumber = 7;
  balance.dwFanList = 1;
  balance.ScoreList = {{"alice", 0}};
  log_.AddGameBalance(balance);
  std::vector<std::string> shown;
  for (const std::string& line : Lines())
    if (!line.empty()) shown.push_back(line);
  EXPECT_EQ(shown, (std::vector<std::string>{"局号 7", " ", "荒牌", "[alice]|       0|FF000000",
                                             "------------------------------"}))
      << "only the exact nickname is red";
}

TEST_F(GameBalanceTest, ServerTextIsNeverAFormat) {
  // The text is passed as the argument of a fixed "%s", so its own % sequences are printed as they
  // stand and %n writes nothing.
  log_.AppendText("%s", "100%s %n %d");
  log_.AppendText("%s", "");
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0], "100%s %n %d");
  EXPECT_EQ(Lines()[1], " ") << "an empty piece appends a blank";
}

TEST_F(GameBalanceTest, WindowModesSizeTheLog) {
  struct {
    unsigned char mode;
    float height;
  } const cases[] = {{2, 132}, {3, 132}, {1, 223}, {0, 223}};
  for (const auto& c : cases) {
    EXPECT_TRUE(log_.PermuteWndMode(c.mode));
    EXPECT_EQ(log_._GetWidth(), 199) << int(c.mode);
    EXPECT_EQ(log_._GetHeight(), c.height) << int(c.mode);
  }
}

TEST_F(GameBalanceTest, TheNumberRowStandsRightAligned) {
  CFiveSerial row;
  root_.AddChild(&row);
  row.InitFiveSerial("circus\\depict\\serial.png");
  auto shown = [&row] {
    std::string digits;
    for (int slot = 0; slot < CFiveSerial::kDigits; ++slot) {
      if (row.GetDigit(slot)._GetVisiable())
        digits += std::to_string(slot) + "@" + std::to_string(int(row.GetDigit(slot)._GetX())) + " ";
    }
    return digits;
  };
  EXPECT_TRUE(row.SetNumber(0));
  EXPECT_EQ(shown(), "");
  EXPECT_TRUE(row.SetNumber(7));
  // Slot x positions step by 13 (slot 8 is at 104 = 8 × 13), and digits fill from slot 8
  // leftwards: 7 shows only slot 8, 120 shows slots 6 to 8, and 0 shows none.
  EXPECT_EQ(shown(), "8@104 ");
  EXPECT_TRUE(row.SetNumber(120));
  EXPECT_EQ(shown(), "6@78 7@91 8@104 ");
  // Over nine digits the row shows nine nines; a negative number is refused and changes nothing.
  EXPECT_TRUE(row.SetNumber(2000000000));
  EXPECT_EQ(shown(), "0@0 1@13 2@26 3@39 4@52 5@65 6@78 7@91 8@104 ");
  EXPECT_TRUE(row.SetNumber(120));
  EXPECT_FALSE(row.SetNumber(-5));
  EXPECT_EQ(shown(), "6@78 7@91 8@104 ");
  root_.RemoveChild(&row);
}

TEST_F(GameBalanceTest, TheMatchClockCountsOnAndStopsItsHoursAt99) {
  CGameBewrite panel;
  root_.AddChild(&panel);
  panel.InitGameBewrite();
  // 3661 seconds is 1 h 1 min 1 s. The text stays at zeros until the first one-second tick, which
  // shows 3662 seconds as "01 01 02".
  panel.StartClock(3661);
  EXPECT_STREQ(panel.GetClockText().GetText().c_str(), "00 00 00");
  panel.OnGameTimer(CGameBewrite::kTimerClock, 1000, 1, 0);
  EXPECT_STREQ(panel.GetClockText().GetText().c_str(), "01 01 02");
  // 100 h 0 min 59 s plus one tick is 100 h 1 min 0 s, and the hours are held at 99.
  panel.StartClock(100 * 3600 + 59);
  panel.OnGameTimer(CGameBewrite::kTimerClock, 1000, 1, 0);
  EXPECT_STREQ(panel.GetClockText().GetText().c_str(), "99 01 00");
  char text[16];
  // 4294967295 seconds is 1193046 h 28 min 15 s; the minutes and seconds are kept while the hours
  // are held at 99.
  CGameBewrite::FormatClock(0xFFFFFFFFu, text, sizeof text);
  EXPECT_STREQ(text, "99 28 15");
  // The phase line joins the second and third texts with two spaces, and the note is shown as
  // given, its % included.
  panel.SetGameBewrite("欢乐斗地主", "预赛", "打立出局", "第 1/2 轮", 1001, 10, "100%s");
  EXPECT_STREQ(panel.GetPhase().GetText().c_str(), "预赛  打立出局");
  EXPECT_STREQ(panel.GetPlayers().GetText().c_str(), "10");
  EXPECT_STREQ(panel.GetNote().GetText().c_str(), "100%s");
  root_.RemoveChild(&panel);
}

}  // namespace
