// The economy ticker on the test clock: refused notices, still, blinking and scrolling notices,
// the queue order when one is done, codes that play nothing, the popup list and its buttons, the
// wheel over the popup, and the notice text kept as the ticker's own copy.
#include "gadgets/economy_cahe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "tests/gadgets/gadget_scene.h"

namespace {

static_assert(!std::is_copy_constructible_v<CEconomyCahe> && !std::is_copy_assignable_v<CEconomyCahe>,
              "copies would free the same records twice");

constexpr float kStripWidth = 420, kStripHeight = 40;

class EconomyCaheTest : public qvtest::GadgetSceneTest {
 protected:
  void SetUp() override {
    GadgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    ui_->_SetSize(SSize(1024, 768));
    AddStrip("QV\\system\\cahe.png", 1, 1, 420, 40);
    AddStrip("QV\\system\\Messageopen.png", 1, 4, 16, 16);
    AddStrip("QV\\system\\MessageClose.png", 1, 4, 16, 16);
    AddStrip("QV\\system\\Messagetip.png", 1, 1, 400, 163);
    AddStrip("QV\\scroll_1\\Up.png", 1, 3, 16, 20);
    AddStrip("QV\\scroll_1\\Down.png", 1, 3, 16, 20);
    AddStrip("QV\\scroll_1\\Btn.png", 1, 1, 12, 30);
    AddStrip("QV\\scroll_1\\Back.png", 1, 1, 16, 100);
    cahe_._SetPos(SPoint(0, 400));
    ui_->AddGameLevel(&cahe_);
    ASSERT_TRUE(cahe_.InitEconomyCahe(false));
  }
  void TearDown() override {
    ui_->GetGameLevel()->RemoveChild(&cahe_);
    GadgetSceneTest::TearDown();
  }
  CMessageItem& Line() { return cahe_.GetTickerLine(); }
  std::string LineText() { return Line().GetMessageText().c_str(); }
  int PopupLines() { return cahe_.GetPopup().GetList().GetLineCount(); }
  std::string PopupLine(int i) {
    auto* item = dynamic_cast<CMessageItem*>(cahe_.GetPopup().GetList().GetLineAt(i));
    return item ? item->GetMessageText().c_str() : "<none>";
  }

  CEconomyCahe cahe_;
};

TEST_F(EconomyCaheTest, InitBuildsTheStripInTickerState) {
  EXPECT_EQ(cahe_._GetSize(), SSize(kStripWidth, kStripHeight));
  EXPECT_TRUE(cahe_._GetVisiable());
  EXPECT_FALSE(Line()._GetVisiable());
  EXPECT_EQ(cahe_.GetTickerFrame()._GetPos(), SPoint(5, 4));
  EXPECT_EQ(cahe_.GetTickerFrame()._GetSize(), SSize(380, 35));
  EXPECT_EQ(cahe_.GetOpenButton()._GetPos(), SPoint(385, 2));
  EXPECT_TRUE(cahe_.GetOpenButton()._GetVisiable());
  EXPECT_FALSE(cahe_.GetCloseButton()._GetVisiable());
  EXPECT_FALSE(cahe_.GetPopup()._GetVisiable());
  EXPECT_EQ(cahe_.GetPopup()._GetPos(), SPoint(0, -121));
  EXPECT_EQ(cahe_.GetPopup()._GetSize(), SSize(400, 163));
}

TEST_F(EconomyCaheTest, NullAndEmptyTextsAreRefusedAndListNothing) {
  EXPECT_FALSE(cahe_.ViseEconomyCahe(nullptr, ECONOMY_STILL));
  EXPECT_FALSE(cahe_.ViseEconomyCahe("", ECONOMY_STILL));
  EXPECT_EQ(PopupLines(), 0);
  EXPECT_EQ(cahe_.GetQueueCount(), 0);
  EXPECT_FALSE(Line()._GetVisiable());
}

TEST_F(EconomyCaheTest, StillNoticesStandAndTheNextReplacesThemAtOnce) {
  ASSERT_TRUE(cahe_.ViseEconomyCahe("系统公告一", ECONOMY_STILL));
  EXPECT_TRUE(Line()._GetVisiable());
  EXPECT_EQ(Line()._GetPos(), SPoint(6, 3));
  EXPECT_EQ(LineText(), "系统公告一");
  Run(60000);
  EXPECT_EQ(Line()._GetPos(), SPoint(6, 3));  // no timer runs for it
  ASSERT_TRUE(cahe_.ViseEconomyCahe("系统公告二", ECONOMY_STILL));
  EXPECT_EQ(LineText(), "系统公告二");
  EXPECT_EQ(PopupLines(), 2);
  EXPECT_EQ(PopupLine(0), "系统公告一");
  EXPECT_EQ(PopupLine(1), "系统公告二");
  EXPECT_EQ(cahe_.GetQueueCount(), 2);  // still notices stay queued
}

TEST_F(EconomyCaheTest, ABlinkNoticeBlinksForThirtySecondsThenTheLineHides) {
  ASSERT_TRUE(cahe_.ViseEconomyCahe("blink", ECONOMY_BLINK));
  EXPECT_EQ(Line()._GetPos(), SPoint(6, 3));
  EXPECT_EQ(Line()._GetSize(), SSize(kStripWidth - 12, kStripHeight - 6));
  std::string seen;
  for (int firing = 1; firing <= 4; ++firing) {
    Run(500);
    seen += Line()._GetVisiable() ? '1' : '0';
  }
  EXPECT_EQ(seen, "0101");
  Run(59 * 500 - 4 * 500 - 10);
  EXPECT_EQ(cahe_.GetQueueCount(), 1);
  Run(10 + 500);  // the 60th firing
  EXPECT_FALSE(Line()._GetVisiable());
  EXPECT_EQ(cahe_.GetQueueCount(), 0);
  EXPECT_EQ(cahe_.GetFreeCount(), 1);
  Run(2000);  // the timer stopped: nothing shows again
  EXPECT_FALSE(Line()._GetVisiable());
}

TEST_F(EconomyCaheTest, AScrollNoticePassesTwiceFromTheRightEdgeThreePixelsATime) {
  ASSERT_TRUE(cahe_.ViseEconomyCahe("scroll", ECONOMY_SCROLL));
  EXPECT_EQ(cahe_.GetQueued(0)->wCount, 2);
  EXPECT_EQ(Line()._GetPos(), SPoint(kStripWidth - 6, 3));
  EXPECT_EQ(Line()._GetSize(), SSize(1024, kStripHeight - 6));
  Run(100);
  EXPECT_EQ(Line()._GetX(), kStripWidth - 9);
  // 414 - 3n stays at -1024 or more for n up to 479; the 481st firing ends the pass.
  Run(479 * 100);
  EXPECT_EQ(Line()._GetX(), kStripWidth - 6 - 480 * 3);
  Run(100);
  EXPECT_EQ(Line()._GetX(), kStripWidth - 6);  // the second pass starts at the right edge
  EXPECT_EQ(cahe_.GetQueued(0)->wCount, 1);
  EXPECT_TRUE(Line()._GetVisiable());
  Run(481 * 100);
  EXPECT_FALSE(Line()._GetVisiable());
  EXPECT_EQ(cahe_.GetQueueCount(), 0);
}

TEST_F(EconomyCaheTest, WhenANoticeIsDoneTheOldestQueuedOneGoesAndTheNextOldestPlays) {
  ASSERT_TRUE(cahe_.ViseEconomyCahe("first", ECONOMY_SCROLL));
  ASSERT_TRUE(cahe_.ViseEconomyCahe("second", ECONOMY_BLINK));  // plays at once
  EXPECT_EQ(LineText(), "second");
  Run(60 * 500);
  // The blink is done: the oldest record ("first") is dropped, and "second" starts again.
  ASSERT_EQ(cahe_.GetQueueCount(), 1);
  EXPECT_STREQ(cahe_.GetQueued(0)->strText.c_str(), "second");
  EXPECT_EQ(LineText(), "second");
  EXPECT_TRUE(Line()._GetVisiable());
  Run(60 * 500);
  EXPECT_FALSE(Line()._GetVisiable());
  EXPECT_EQ(cahe_.GetQueueCount(), 0);
  EXPECT_EQ(cahe_.GetFreeCount(), 2);
  // Finished records are reused.
  ASSERT_TRUE(cahe_.ViseEconomyCahe("third", ECONOMY_STILL));
  EXPECT_EQ(cahe_.GetFreeCount(), 1);
}

TEST_F(EconomyCaheTest, OtherCodesAreListedAndPlayNothing) {
  ASSERT_TRUE(cahe_.ViseEconomyCahe("shown", ECONOMY_STILL));
  ASSERT_TRUE(cahe_.ViseEconomyCahe("odd", static_cast<enEconomyCode>(3)));
  EXPECT_EQ(PopupLines(), 2);
  EXPECT_EQ(LineText(), "shown");
  EXPECT_TRUE(Line()._GetVisiable());
  EXPECT_EQ(cahe_.GetCurrentCode(), 3);
}

TEST_F(EconomyCaheTest, TheNoticeIsTheTickersOwnCopy) {
  char text[32];
  std::strcpy(text, "handler text");
  ASSERT_TRUE(cahe_.ViseEconomyCahe(text, ECONOMY_SCROLL));
  std::strcpy(text, "overwritten!");
  Run(481 * 100);  // the second pass starts from the record
  EXPECT_EQ(LineText(), "handler text");
  EXPECT_EQ(PopupLine(0), "handler text");
}

TEST_F(EconomyCaheTest, OverLongNoticesAreCutAtAWholeCharacter) {
  std::string longText(CEconomyCahe::kMaxNoticeBytes - 1, 'a');
  longText += "中文";
  ASSERT_TRUE(cahe_.ViseEconomyCahe(longText.c_str(), ECONOMY_STILL));
  EXPECT_EQ(std::string(cahe_.GetQueued(0)->strText.c_str()), std::string(CEconomyCahe::kMaxNoticeBytes - 1, 'a'));
}

// A talkative hall sends notices all day, most of them still ones, which no timer ever finishes:
// the queue keeps the newest notices only (the oldest go to the free records), so the records
// made stay few, and the popup lists the newest lines only, in order, the column starting at its
// top and as long as the scroll bar is told.
TEST_F(EconomyCaheTest, ManyThousandNoticesKeepTheQueueAndThePopupBounded) {
  constexpr int kNotices = 5000;
  const int queued = CEconomyCahe::kMaxQueuedNotices, lines = CMessageTips::kMaxLines;
  ASSERT_LT(queued, kNotices);
  ASSERT_LT(lines, kNotices);
  for (int i = 0; i < kNotices; ++i) {
    const std::string text = "系统公告 " + std::to_string(i);
    ASSERT_TRUE(cahe_.ViseEconomyCahe(text.c_str(), i % 50 == 0 ? ECONOMY_SCROLL : ECONOMY_STILL));
  }
  EXPECT_EQ(cahe_.GetQueueCount(), queued);
  EXPECT_LE(cahe_.GetQueueCount() + cahe_.GetFreeCount(), queued + 1);  // records made
  EXPECT_STREQ(cahe_.GetQueued(0)->strText.c_str(), ("系统公告 " + std::to_string(kNotices - queued)).c_str());
  EXPECT_STREQ(cahe_.GetQueued(queued - 1)->strText.c_str(), ("系统公告 " + std::to_string(kNotices - 1)).c_str());
  EXPECT_EQ(LineText(), "系统公告 " + std::to_string(kNotices - 1));

  NEngine::CRichEdit& list = cahe_.GetPopup().GetList();
  ASSERT_EQ(PopupLines(), lines);
  EXPECT_EQ(PopupLine(0), "系统公告 " + std::to_string(kNotices - lines));
  EXPECT_EQ(PopupLine(lines - 1), "系统公告 " + std::to_string(kNotices - 1));
  EXPECT_EQ(list.GetLineAt(0)->_GetY(), 0.0f);
  for (int i = 1; i < lines; ++i) {
    const NEngine::CDxElement* above = list.GetLineAt(i - 1);
    EXPECT_EQ(list.GetLineAt(i)->_GetY(), above->_GetY() + above->_GetHeight() + 2) << "line " << i;
  }
  EXPECT_EQ(cahe_.GetPopup().GetScroll().GetClientLength(), static_cast<float>(list.GetTotalHeight()));
}

TEST_F(EconomyCaheTest, TheButtonsSwitchBetweenTickerAndList) {
  ASSERT_TRUE(cahe_.ViseEconomyCahe("notice", ECONOMY_STILL));
  Click(390, 406);
  EXPECT_TRUE(cahe_.GetPopup()._GetVisiable());
  EXPECT_TRUE(cahe_.GetCloseButton()._GetVisiable());
  EXPECT_FALSE(cahe_.GetOpenButton()._GetVisiable());
  EXPECT_FALSE(cahe_.GetTickerFrame()._GetVisiable());
  Click(390, 406);
  EXPECT_FALSE(cahe_.GetPopup()._GetVisiable());
  EXPECT_FALSE(cahe_.GetCloseButton()._GetVisiable());
  EXPECT_TRUE(cahe_.GetOpenButton()._GetVisiable());
  EXPECT_TRUE(cahe_.GetTickerFrame()._GetVisiable());
}

TEST_F(EconomyCaheTest, TheWheelScrollsThePopupOnlyWhileItsBarShows) {
  CMessageTips& popup = cahe_.GetPopup();
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(cahe_.ViseEconomyCahe("另一条系统公告", ECONOMY_STILL));
  NEngine::SMouseEvent down = qvtest::Mouse(100, 300), up = qvtest::Mouse(100, 300);
  down.m_nWheel = -120;
  up.m_nWheel = 120;
  NEngine::CScrollItem& bar = popup.GetScroll();
  const float start = bar.GetCurPos();
  bar._SetVisiable(false);
  EXPECT_TRUE(popup.OnMouseWheeled(down));
  EXPECT_TRUE(popup.OnMouseWheeled(up));
  EXPECT_EQ(bar.GetCurPos(), start);
  bar._SetVisiable(true);
  EXPECT_TRUE(popup.OnMouseWheeled(down));
  const float afterDown = bar.GetCurPos();
  EXPECT_TRUE(popup.OnMouseWheeled(up));
  EXPECT_TRUE(afterDown != start || bar.GetCurPos() != afterDown);
}

}  // namespace
