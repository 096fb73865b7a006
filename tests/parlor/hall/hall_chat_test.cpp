// The hall's chat line: sent to the open room at most once a second on the engine's clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/rich_edit.h"
#include "parlor/support/hall_fixture.h"

namespace {

using qvtest::HallGamesTest;

// Every test starts with card game 1 added, so that Enter finds room (1, 10, 1) in the idler
// store; a failed entry stops the test.
class HallChat : public HallGamesTest {
 protected:
  void SetUp() override {
    HallGamesTest::SetUp();
    AddCardGame(1);
  }
  void Enter() { ASSERT_TRUE(attemper().EnterRoom(g_GlobalUnit.m_IdlerStore.FindRoom(1, 10, 1))); }
  // Types the text and presses the send button; true when the text was handed on (no "too fast"
  // line appeared).
  bool Send(const std::string& text) {
    // The input is cleared first so the button sends only the given text. The result rests on the
    // output's line count: a refused line writes one line there, while a line handed on or one
    // silently ignored writes none, so true covers both of those.
    NEngine::CEdit& input = hall_->GetUserInfoView().GetChatInput();
    input.OnClearText();
    input.InsertText(text.c_str());
    const int before = Lines();
    hall_->GetSendChatButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
    return Lines() == before;
  }
  int Lines() { return hall_->GetUserInfoView().GetChatOutput().GetLineCount(); }
  // A null context is read as empty text.
  std::string Input() {
    const char* text = hall_->GetUserInfoView().GetChatInput().GetContext();
    return text ? text : "";
  }
};

TEST_F(HallChat, OneLineASecondOnTheEnginesClock) {
  Enter();
  EXPECT_TRUE(Send("hello"));
  EXPECT_EQ(Input(), "") << "the input is cleared";
  // Exactly 1000 ms is still too soon: the gap must be longer than a second.
  qvwin::test::AdvanceManualClock(1000);
  EXPECT_FALSE(Send("again")) << "1000 ms after the last";
  EXPECT_EQ(Input(), "");
  qvwin::test::AdvanceManualClock(1001);
  EXPECT_TRUE(Send("later"));
  // A refused attempt counts as the last one.
  qvwin::test::AdvanceManualClock(500);
  EXPECT_FALSE(Send("one"));
  // This is 1100 ms after the sent "later" but only 600 ms after the refused "one", so it is
  // refused.
  qvwin::test::AdvanceManualClock(600);
  EXPECT_FALSE(Send("two"));
  qvwin::test::AdvanceManualClock(1001);
  EXPECT_TRUE(Send("three"));
  // The three refusals are "again", "one" and "two"; the lines that were sent add none.
  EXPECT_EQ(Lines(), 3) << "one line for each refusal";
}

TEST_F(HallChat, LinesOf128BytesOrWithoutARoomOrLoginAreIgnoredSilently) {
  EXPECT_TRUE(Send("no room"));
  EXPECT_EQ(Input(), "no room") << "nothing happens";
  Enter();
  // 128 bytes is the shortest length ignored and 127 the longest sent; only the shorter one clears
  // the input.
  EXPECT_TRUE(Send(std::string(128, 'a')));
  EXPECT_EQ(Input(), std::string(128, 'a'));
  EXPECT_TRUE(Send(std::string(127, 'a')));
  EXPECT_EQ(Input(), "");
  g_GlobalUnit.m_UserData.nUid = 0;
  // Five seconds pass so that the one-second limit cannot be what stops the logged-out line.
  qvwin::test::AdvanceManualClock(5000);
  EXPECT_TRUE(Send("logged out"));
  EXPECT_EQ(Input(), "logged out");
  EXPECT_EQ(Lines(), 0);
}

TEST_F(HallChat, ThePhraseButtonOpensAndClosesTheEmptyPhraseList) {
  NEngine::CListCtrl& phrases = hall_->GetPhraseList();
  EXPECT_FALSE(phrases._GetVisiable());
  hall_->OnPhraseButton(NEngine::CEventArgs());
  EXPECT_TRUE(phrases._GetVisiable());
  hall_->OnPhraseButton(NEngine::CEventArgs());
  EXPECT_FALSE(phrases._GetVisiable());
  Enter();
  hall_->OnPhraseClick(NEngine::ListEvent(0));
  EXPECT_EQ(Lines(), 0) << "no phrase in row 0";
  // A phrase goes at most once in five seconds.
  ASSERT_TRUE(phrases.InsertItem("hi all", 0xFF000000));
  // Clicked at once after it is inserted, the phrase writes no line: it is not refused.
  hall_->OnPhraseClick(NEngine::ListEvent(0));
  EXPECT_EQ(Lines(), 0);
  // Exactly 5000 ms after the last phrase, the click is refused and writes a line; 5001 ms later
  // it is not.
  qvwin::test::AdvanceManualClock(5000);
  hall_->OnPhraseClick(NEngine::ListEvent(0));
  EXPECT_EQ(Lines(), 1);
  qvwin::test::AdvanceManualClock(5001);
  hall_->OnPhraseClick(NEngine::ListEvent(0));
  EXPECT_EQ(Lines(), 1);
  EXPECT_FALSE(phrases._GetVisiable());
}

TEST_F(HallChat, MoneyAndTheSecondCurrencyAreStoredAndShown) {
  EXPECT_TRUE(hall_->UpdateMoney(905, 12, hall_.get()));
  const tagLoginUser user = g_GlobalUnit.m_UserData;  // byte-packed: read by value
  EXPECT_EQ(int32_t{user.nMoney}, 905);
  EXPECT_EQ(int32_t{user.nQVGold}, 12);
  EXPECT_EQ(Shown(hall_->GetMoneyNumber()), "905");
  EXPECT_EQ(Shown(hall_->GetSecondMoneyNumber()), "12");
  EXPECT_TRUE(hall_->UpdateMoney(7, -1, hall_.get()));
  EXPECT_EQ(int32_t{g_GlobalUnit.m_UserData.nQVGold}, 12) << "a negative second currency is kept";
  EXPECT_EQ(Shown(hall_->GetSecondMoneyNumber()), "12");
}

// The room tells the hall that the player's own money changed: the hall shows it again.
TEST_F(HallChat, TheRoomsWordOfTheOwnMoneyShowsItInTheHall) {
  Enter();
  ASSERT_NE(room(), nullptr);
  // The money changes only in the global user data; the hall shows 4321 only after the room's
  // word.
  g_GlobalUnit.m_UserData.nMoney = 4321;
  EXPECT_TRUE(room()->OnUserChanged(kUid + 1, 1, 1));
  EXPECT_NE(Shown(hall_->GetMoneyNumber()), "4321") << "another player's money";
  EXPECT_TRUE(room()->OnUserChanged(kUid, 0, 1));
  EXPECT_NE(Shown(hall_->GetMoneyNumber()), "4321") << "a zero value";
  EXPECT_TRUE(room()->OnUserChanged(kUid, 1, 1));
  EXPECT_EQ(Shown(hall_->GetMoneyNumber()), "4321");
}

}  // namespace
