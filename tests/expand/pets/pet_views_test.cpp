// The pet views without their pictures: the settings panel's heads, scrolling, choice and apply;
// the speech bubble's size, place and time on the test clock; the command buttons' modes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "expand/expand_events.h"
#include "expand/market_dlg.h"
#include "expand/pets/air_control.h"
#include "expand/pets/attribute.h"
#include "expand/pets/btn_control.h"
#include "expand/pets/pet_control.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"

namespace {

// Records the pet named by each settings event the panel fires, so a test can see what Apply sent.
class Choices {
 public:
  NEngine::TResult OnSetting(const NEngine::CEventArgs& args) {
    pets.push_back(static_cast<const SettingEvent&>(args).m_wPet);
    return NEngine::TR_HANDLED;
  }
  std::vector<int> pets;
};

class AttributeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panel is set up without any picture folder, and the test places it at (100, 50).
    ASSERT_TRUE(panel_.InitSetting(nullptr));
    panel_._SetPos(SPoint(100, 50));
    panel_.HookEvent(SettingEvent::SettingEvt, NEngine::TCallBack(&Choices::OnSetting, &choices_));
  }
  void Mouse(const BaseString& name, float stripX) {
    NEngine::SMouseEvent event;
    // Mouse positions are given along the head strip, which starts 30 to the right of the panel
    // and 50 below its top. Heads follow each other every 36 units.
    event.m_fX = panel_._GetX() + 30 + stripX;
    event.m_fY = panel_._GetY() + 50;
    panel_.GetStrip().FireEvent(name, event);
  }
  void Click(NEngine::CEventSet& element) { element.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs()); }

  CAttribute panel_;
  Choices choices_;
};

TEST_F(AttributeTest, AvailablePetsTakeTheHeadsInOrder) {
  for (uint16_t pet : {0, 2, 3}) EXPECT_TRUE(panel_.ViseAvially(pet, "name", true));
  const int pets[] = {0, 2, 3};
  for (int k = 0; k < 3; ++k) {
    // Heads fill in the order pets became available, not by pet number, so pet 3 takes head 2.
    EXPECT_TRUE(panel_.GetItem(k)._GetVisiable()) << k;
    EXPECT_EQ(panel_.GetItem(k).m_nPet, pets[k]) << k;
    EXPECT_FLOAT_EQ(panel_.GetItem(k)._GetX(), 30 + 36 * k) << k;
  }
  EXPECT_FALSE(panel_.GetItem(3)._GetVisiable());
  EXPECT_FALSE(panel_.GetRight()._GetEnable());
  // Pet 6 is unknown. An empty name is refused and leaves the old name in place.
  EXPECT_FALSE(panel_.ViseAvially(6, "x", true));
  EXPECT_FALSE(panel_.ViseSuccess(2, ""));
  EXPECT_TRUE(panel_.ViseSuccess(2, "renamed"));
  EXPECT_STREQ(panel_.GetName(2), "renamed");
}

TEST_F(AttributeTest, ALongNameIsCutToItsSixtyThreeBytes) {
  const std::string name(100, 'n');
  EXPECT_TRUE(panel_.ViseAvially(1, name.c_str(), true));
  // Both ViseAvially and ViseSuccess keep only the first 63 bytes of a name.
  EXPECT_EQ(std::string(panel_.GetName(1)), name.substr(0, 63));
  EXPECT_TRUE(panel_.ViseSuccess(1, name.c_str()));
  EXPECT_EQ(std::string(panel_.GetName(1)).size(), 63u);
}

// Each of these owns records, timers or callbacks naming itself: a copy would share them.
TEST(PetWindows, OwnersOfRecordsAndTimersCannotBeCopied) {
  EXPECT_FALSE(std::is_copy_constructible<CMarketDlg>::value);
  EXPECT_FALSE(std::is_copy_assignable<CMarketDlg>::value);
  EXPECT_FALSE(std::is_copy_constructible<CTradeDlg>::value);
  EXPECT_FALSE(std::is_copy_constructible<CPetControl>::value);
  EXPECT_FALSE(std::is_copy_assignable<CPetControl>::value);
  EXPECT_FALSE(std::is_copy_constructible<CAttribute>::value);
  EXPECT_FALSE(std::is_copy_constructible<CBtnControl>::value);
  EXPECT_FALSE(std::is_copy_constructible<CExtendPet>::value);
  EXPECT_FALSE(std::is_copy_constructible<CAirControl>::value);
}

TEST_F(AttributeTest, SixPetsShowFiveHeadsAndScrollToTheSixth) {
  for (uint16_t pet = 0; pet < 6; ++pet) panel_.ViseAvially(pet, "name", true);
  // Five heads are shown. The sixth stays hidden until the right arrow scrolls by one.
  EXPECT_FALSE(panel_.GetItem(5)._GetVisiable());
  EXPECT_TRUE(panel_.GetRight()._GetEnable());
  Click(panel_.GetRight());
  EXPECT_FALSE(panel_.GetItem(0)._GetVisiable());
  for (int k = 1; k <= 5; ++k) {
    EXPECT_TRUE(panel_.GetItem(k)._GetVisiable()) << k;
    EXPECT_FLOAT_EQ(panel_.GetItem(k)._GetX(), 30 + 36 * (k - 1)) << k;
  }
  EXPECT_TRUE(panel_.GetLeft()._GetEnable());
  EXPECT_FALSE(panel_.GetRight()._GetEnable());
  // The first step of the strip is now the second pet.
  Mouse(NEngine::EVT_LDOWN, 10);
  EXPECT_EQ(panel_.GetSelected(), 1);
  Click(panel_.GetLeft());
  EXPECT_TRUE(panel_.GetItem(0)._GetVisiable());
  EXPECT_FLOAT_EQ(panel_.GetItem(0)._GetX(), 30);
}

TEST_F(AttributeTest, PressingAHeadChoosesItsPetAndApplyFiresIt) {
  for (uint16_t pet : {1, 4}) panel_.ViseAvially(pet, "name", true);
  Click(panel_.GetApply());
  EXPECT_TRUE(choices_.pets.empty());  // nothing chosen yet
  struct Case {
    float x;
    int selected;
  } cases[] = {{32, -1}, {10, 1}, {36 + 5, 4}, {36 * 2 + 5, 4}};
  for (const Case& c : cases) {
    Mouse(NEngine::EVT_LDOWN, c.x);
    EXPECT_EQ(panel_.GetSelected(), c.selected) << c.x;
  }
  Mouse(NEngine::EVT_MOVE, 10);
  EXPECT_TRUE(panel_.GetHighlight()._GetVisiable());
  // A move over head 0, at strip 30, places the highlight 4 units to its left.
  EXPECT_FLOAT_EQ(panel_.GetHighlight()._GetX(), 26);
  Click(panel_.GetApply());
  EXPECT_EQ(choices_.pets, std::vector<int>{4});
  // Apply fires the chosen pet once and then disables itself. Close clears the choice and hides
  // the panel.
  EXPECT_FALSE(panel_.GetApply()._GetEnable());
  Click(panel_.GetClose());
  EXPECT_EQ(panel_.GetSelected(), -1);
  EXPECT_FALSE(panel_._GetVisiable());
}

TEST_F(AttributeTest, ShowingSelectsAnAvailablePetAndEnablesApply) {
  panel_.ViseAvially(3, "name", true);
  // Pet 2 is not available, so showing the panel with it chooses nothing. The available pet 3 is
  // chosen in the next call.
  panel_.ShowSetting(true, 2);
  EXPECT_EQ(panel_.GetSelected(), -1);
  panel_.ShowSetting(true, 3);
  EXPECT_TRUE(panel_._GetVisiable());
  EXPECT_EQ(panel_.GetSelected(), 3);
  EXPECT_TRUE(panel_.GetPortrait()._GetVisiable());
  EXPECT_TRUE(panel_.GetApply()._GetEnable());
}

class AirControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bubble tests move the clock in 5 ms ticks, with no early stop.
    qvwin::test::UseManualClock(2'000'000);
    bubble_.InitAirControl();
  }
  void TearDown() override { qvwin::test::UseRealClock(); }
  void Run(DWORD milliseconds) {
    for (DWORD done = 0; done < milliseconds; done += 5) {
      qvwin::test::AdvanceManualClock(5);
      engine_.TimerRate(timeGetTime());
    }
  }
  qvtest::TestEngine engine_;
  CAirControl bubble_;
};

TEST_F(AirControlTest, ALongTextTakesSeveralLinesAndHidesOnTheClock) {
  bubble_.SetStyle(CAirControl::STYLE_ABOVE);
  // 31 characters take two lines, 210 wide and 64 high. 30 characters fit one line, 40 high.
  bubble_.SayText(std::string(31, 'a').c_str(), SRect(100, 50, 140, 0));
  EXPECT_TRUE(bubble_._GetVisiable());
  EXPECT_FLOAT_EQ(bubble_._GetWidth(), 210);
  EXPECT_FLOAT_EQ(bubble_._GetHeight(), 64);
  EXPECT_EQ(bubble_.GetShowTime(), 1965u);
  // 1960 ms is short of the 1965 ms show time, and 10 more pass it.
  Run(1960);
  EXPECT_TRUE(bubble_._GetVisiable());
  Run(10);
  EXPECT_FALSE(bubble_._GetVisiable());
  bubble_.SayText(std::string(30, 'a').c_str(), SRect(100, 50, 140, 0));
  EXPECT_FLOAT_EQ(bubble_._GetHeight(), 40);
  bubble_.SayText("", SRect(0, 0, 0, 0));
  // An empty text leaves the bubble's earlier size unchanged.
  EXPECT_FLOAT_EQ(bubble_._GetHeight(), 40);  // an empty text changes nothing
}

TEST_F(AirControlTest, TheStylePlacesTheBubbleBesideItsAnchor) {
  const std::string text(70, 'a');  // three lines: 76 high, 210 wide
  struct Case {
    uint16_t style;
    float x, y;
  } cases[] = {{0x02, 120, -26}, {0x01, 120, 50}, {0x80, -110, 25}, {0x10, 240, 25}, {0x04, 240, 25}, {0x40, -110, 25}};
  for (const Case& c : cases) {
    bubble_.SetStyle(c.style);
    bubble_.SayText(text.c_str(), SRect(100, 50, 140, 0));
    EXPECT_FLOAT_EQ(bubble_._GetHeight(), 76) << c.style;
    EXPECT_FLOAT_EQ(bubble_._GetX(), c.x) << c.style;
    EXPECT_FLOAT_EQ(bubble_._GetY(), c.y) << c.style;
  }
  bubble_.SetStyle(0);
  // Style 0 is stored as 0x40.
  EXPECT_EQ(bubble_.GetStyle(), 0x40);
}

TEST(BtnControl, TheModeChoosesTheButtonsShown) {
  CBtnControl buttons;
  // Without pictures, InitControl fails, yet the bar still takes its width of 170 and stays
  // hidden.
  EXPECT_FALSE(buttons.InitControl(1));
  EXPECT_FALSE(buttons._GetVisiable());
  EXPECT_FLOAT_EQ(buttons._GetWidth(), 170);
  struct Case {
    int mode;
    bool release, others;
  } cases[] = {{1, false, true}, {0, true, false}, {7, true, false}};
  for (const Case& c : cases) {
    buttons.ViseControl(c.mode);
    EXPECT_EQ(buttons.GetButton(CBtnControl::BTN_RELEASE)._GetVisiable(), c.release) << c.mode;
    for (int b : {CBtnControl::BTN_CAGE, CBtnControl::BTN_TEASE, CBtnControl::BTN_SETTING})
      EXPECT_EQ(buttons.GetButton(b)._GetVisiable(), c.others) << c.mode;
  }
  buttons.ShowControl(true);
  EXPECT_TRUE(buttons._GetVisiable());
}

}  // namespace
