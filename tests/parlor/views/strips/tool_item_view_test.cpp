// The tool strip's states as tables: the unread-mail count (its text, place and the mail button's
// resting look) for each count and kind, the cartoons' mouse and click events (new mail, award
// ready and taken, a guest's mail click), the windows' own opening and closing, and the bar.
#include "parlor/views/strips/tool_item_view.h"

#include <gtest/gtest.h>

#include "expand/email_dlg.h"
#include "gadgets/cartoon_event.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/panels/event_notify.h"

namespace {

// A button's look as one comparable pair: the slot its cartoon group shows and that slot's still
// frame, or kPlaying while the slot's animation runs.
struct Look {
  int slot, frame;  // the slot a button shows, its still frame or CCartoonItem::kPlaying
};

// Two looks match only when slot and frame both match, so a button on the right slot but still
// playing fails a row that expects a still frame.
bool operator==(const Look& a, const Look& b) { return a.slot == b.slot && a.frame == b.frame; }

// Lets gtest print both numbers when a table row fails.
std::ostream& operator<<(std::ostream& out, const Look& look) {
  return out << "slot " << look.slot << " frame " << look.frame;
}

// Reads the group's shown slot and frame together, so each row checks both in one comparison.
Look LookOf(const CCartoonItem& group) { return {group.GetShownSlot(), group.GetShownFrame()}; }

constexpr int kPlaying = CCartoonItem::kPlaying;

// Collects the page kind of each award-opening event the strip raises.
class AwardRecorder {
 public:
  NEngine::TResult OnAward(const NEngine::CEventArgs& args) {
    // Arguments of any other event type cast to null and are not recorded.
    const auto* award = dynamic_cast<const EventOPenAward*>(&args);
    if (award) pages.push_back(award->m_nPageKind);
    return NEngine::TR_HANDLED;
  }
  std::vector<int32_t> pages;
};

// Each test starts with an initialised strip. The table tests build a fresh strip per row, so one
// row's state cannot carry into the next.
class ToolItemViewTest : public ::testing::Test {
 protected:
  void SetUp() override { strip.InitToolItemView(); }
  CToolItemView strip;
  CCartoonItem& bag() { return strip.GetGroup(CToolItemView::GROUP_BAG); }
  CCartoonItem& mail() { return strip.GetGroup(CToolItemView::GROUP_MAIL); }
  CCartoonItem& award() { return strip.GetGroup(CToolItemView::GROUP_AWARD); }
  // Raises a named cartoon event carrying a cartoon id on the strip, as a cartoon does when the
  // mouse enters, leaves or clicks it or its animation completes.
  void Fire(const char* name, unsigned short id) { strip.FireEvent(name, CCartoonEvent(id)); }
};

TEST_F(ToolItemViewTest, StartsWithTheButtonsClosedAndNoMail) {
  // At rest, bag and mail show frame 3 of slot 0, while the award button shows frame 1.
  EXPECT_EQ(LookOf(bag()), (Look{0, 3}));
  EXPECT_EQ(LookOf(mail()), (Look{0, 3}));
  EXPECT_EQ(LookOf(award()), (Look{0, 1}));
  EXPECT_EQ(strip.GetMailIndex(), 0);
  EXPECT_STREQ(strip.GetEmailCountText().c_str(), "");
  EXPECT_FALSE(strip.GetAwardTip()._GetVisiable());
  EXPECT_EQ(strip._GetWidth(), 800);
  EXPECT_EQ(strip._GetHeight(), 67);
  EXPECT_EQ(bag().GetBaseId(), 110);
  EXPECT_EQ(mail().GetBaseId(), 114);
  EXPECT_EQ(award().GetBaseId(), 120);
  // The award group answers for slots 0 and 1 only.
  EXPECT_FALSE(award().HasSlot(2)) << "the award button has two slots";
}

TEST_F(ToolItemViewTest, TheUnreadCountAsATable) {
  struct Case {
    uint32_t count;
    uint8_t kind;
    const char* shown;  // "" when the button shows no number
    float x;            // where the number stands (when shown)
    int32_t mailIndex;
    Look look;          // the mail button, its window closed
  };
  // Kind 1 shows one digit at x 763, two digits at 761, and "..." at 758 from 100 up, with the
  // button resting on slot 3. Kind 2 writes the whole number and plays slot 2. A count of 0, or
  // kind 0, shows no number and leaves index 0 and the resting look.
  const Case cases[] = {
      {1, 1, "1", 763, 3, {3, 3}},        {9, 1, "9", 763, 3, {3, 3}},
      {10, 1, "10", 761, 3, {3, 3}},      {99, 1, "99", 761, 3, {3, 3}},
      {100, 1, "...", 758, 3, {3, 3}},    {1000, 1, "...", 758, 3, {3, 3}},
      {2, 2, "2", 763, 3, {2, kPlaying}}, {100, 2, "100", 758, 3, {2, kPlaying}},
      {1000, 2, "1000", 758, 3, {2, kPlaying}},
      {0, 1, "", 0, 0, {0, 3}},           {0, 2, "", 0, 0, {0, 3}},  // no mail: kind 0, whatever was asked
      {5, 0, "", 0, 0, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " kind " + std::to_string(c.kind));
    // Each row gets a new strip, because some kinds only write the number and would keep the look
    // the previous row left.
    CToolItemView fresh;
    fresh.InitToolItemView();
    fresh.SetEmailCount(c.count, c.kind);
    EXPECT_STREQ(fresh.GetEmailCountText().c_str(), c.shown);
    // A place is checked only for a shown number; every shown number stands at y 46.
    if (*c.shown) { EXPECT_EQ(fresh.GetEmailCount()._GetX(), c.x); }
    if (*c.shown) { EXPECT_EQ(fresh.GetEmailCount()._GetY(), 46); }
    EXPECT_EQ(fresh.GetMailIndex(), c.mailIndex);
    EXPECT_EQ(LookOf(fresh.GetGroup(CToolItemView::GROUP_MAIL)), c.look);
  }
  // Another kind only writes the number: the button keeps what it showed.
  strip.SetEmailCount(4, 1);
  // The earlier kind 1 set index 3 and slot 3. Kind 9 replaces the text with "7", but the index
  // stays 3.
  strip.SetEmailCount(7, 9);
  EXPECT_STREQ(strip.GetEmailCountText().c_str(), "7");
  EXPECT_EQ(strip.GetMailIndex(), 3);
}

TEST_F(ToolItemViewTest, CartoonEventsAsATable) {
  struct Case {
    const char* what;
    uint32_t unread;     // the count set first (kind 1)
    const char* event;   // "CartoonMosIn", "CartoonComplete", "CartoonMosLeave", "CartoonLCLick"
    unsigned short id;
    CToolItemView::Group group;
    Look look;
  };
  // For example, "new mail clicked": an unread count of 1 first moves the mail group to slot 3,
  // then a click on cartoon 117 plays slot 4. Id 119 matches no button, so the mail group stays at
  // rest.
  const Case cases[] = {
      {"bag hover", 0, "CartoonMosIn", 110, CToolItemView::GROUP_BAG, {0, kPlaying}},
      {"bag hover ends", 0, "CartoonComplete", 110, CToolItemView::GROUP_BAG, {0, 3}},
      {"bag gained items", 0, "CartoonComplete", 113, CToolItemView::GROUP_BAG, {0, 3}},
      {"mail hover", 0, "CartoonMosIn", 114, CToolItemView::GROUP_MAIL, {0, kPlaying}},
      {"mail hover ends", 0, "CartoonComplete", 114, CToolItemView::GROUP_MAIL, {0, 2}},
      {"mail left", 0, "CartoonMosLeave", 114, CToolItemView::GROUP_MAIL, {0, 3}},
      {"new mail hover", 1, "CartoonMosIn", 117, CToolItemView::GROUP_MAIL, {3, kPlaying}},
      {"new mail left", 1, "CartoonMosLeave", 117, CToolItemView::GROUP_MAIL, {3, 3}},
      {"new mail arrived", 1, "CartoonComplete", 116, CToolItemView::GROUP_MAIL, {3, 3}},
      {"new mail clicked", 1, "CartoonLCLick", 117, CToolItemView::GROUP_MAIL, {4, kPlaying}},
      {"mail clicked", 0, "CartoonLCLick", 114, CToolItemView::GROUP_MAIL, {1, kPlaying}},
      {"award ready", 0, "CartoonMosIn", 120, CToolItemView::GROUP_AWARD, {0, kPlaying}},
      {"award left", 0, "CartoonMosLeave", 120, CToolItemView::GROUP_AWARD, {0, 0}},
      {"award taken", 0, "CartoonLCLick", 120, CToolItemView::GROUP_AWARD, {1, 0}},
      {"bag clicked", 0, "CartoonLCLick", 111, CToolItemView::GROUP_BAG, {2, 1}},
      {"not a button", 0, "CartoonLCLick", 119, CToolItemView::GROUP_MAIL, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CToolItemView fresh;
    fresh.InitToolItemView();
    // Only rows with unread mail set a count, always kind 1, which moves the mail group to slot 3
    // before the event fires.
    if (c.unread) fresh.SetEmailCount(c.unread, 1);
    fresh.FireEvent(c.event, CCartoonEvent(c.id));
    EXPECT_EQ(LookOf(fresh.GetGroup(c.group)), c.look);
  }
}

TEST_F(ToolItemViewTest, TheAwardButtonAsksForTheAwardPageAndHidesItsTip) {
  AwardRecorder recorder;
  strip.HookEvent("SelectOPenAward", NEngine::TCallBack(&AwardRecorder::OnAward, &recorder));
  strip.GetAwardTip()._SetVisiable(true);
  // Clicks on both 121 and 120 ask for the award page, each with page kind 0, and the tip ends up
  // hidden.
  Fire("CartoonLCLick", 121);
  Fire("CartoonLCLick", 120);
  EXPECT_EQ(recorder.pages, (std::vector<int32_t>{0, 0}));
  EXPECT_FALSE(strip.GetAwardTip()._GetVisiable());
  // Its tip's own close button hides it too.
  strip.GetAwardTip()._SetVisiable(true);
  // The tip can also be hidden by its own close button, fired directly.
  strip.GetAwardTip().GetCloseButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  EXPECT_FALSE(strip.GetAwardTip()._GetVisiable());
}

TEST_F(ToolItemViewTest, AGuestsMailClickShowsTheNoticeAndOpensNothing) {
  CEventNotify box;
  box.InitEventNotify();
  // The guest flag and notice box are global, so both are saved and restored. Only EXPECT checks
  // come between, so the restore lines always run.
  CEventNotify* const savedBox = g_GlobalUnit.m_pEventNotify;
  const uint8_t savedGuest = g_GlobalUnit.m_UserData.cbGuest;
  g_GlobalUnit.m_pEventNotify = &box;
  g_GlobalUnit.m_UserData.cbGuest = 1;
  Fire("CartoonLCLick", 114);
  EXPECT_TRUE(box._GetVisiable());
  EXPECT_STREQ(box.GetNotifyText().c_str(), "需注册后才能使用该功能！");
  EXPECT_EQ(LookOf(mail()), (Look{0, 3})) << "the mail button does not start opening";
  g_GlobalUnit.m_pEventNotify = savedBox;
  g_GlobalUnit.m_UserData.cbGuest = savedGuest;
}

TEST_F(ToolItemViewTest, TheWindowsOpeningAndClosingShowOnTheirButtons) {
  struct Case {
    uint32_t unread;
    int button;
    uint8_t flag;
    CToolItemView::Group group;
    Look look;
  };
  // Button 0 drives the bag and button 1 the mail. Flag 1 shows the bag on slot 2 frame 1, and the
  // mail on frame 2 of slot 0, or of slot 3 with unread mail. Flag 0 returns each to frame 3.
  // Button 7 changes nothing.
  const Case cases[] = {
      {0, 0, 1, CToolItemView::GROUP_BAG, {2, 1}},  {0, 0, 0, CToolItemView::GROUP_BAG, {0, 3}},
      {0, 1, 1, CToolItemView::GROUP_MAIL, {0, 2}}, {0, 1, 0, CToolItemView::GROUP_MAIL, {0, 3}},
      {2, 1, 1, CToolItemView::GROUP_MAIL, {3, 2}}, {2, 1, 0, CToolItemView::GROUP_MAIL, {3, 3}},
      {0, 7, 1, CToolItemView::GROUP_BAG, {0, 3}},  // no such button
  };
  for (const Case& c : cases) {
    CToolItemView fresh;
    fresh.InitToolItemView();
    if (c.unread) fresh.SetEmailCount(c.unread, 1);
    fresh.SetCartoonState(c.button, c.flag);
    EXPECT_EQ(LookOf(fresh.GetGroup(c.group)), c.look) << c.button << " " << +c.flag << " unread " << c.unread;
  }
}

TEST_F(ToolItemViewTest, TheBarShowsTheShareOfTheLevelAndTheTextBothValues) {
  // 50 of 100 fills half of the 798-pixel bar, so the bar image is 399 wide.
  strip.SetExperience(50, 100);
  EXPECT_STREQ(strip.GetExperienceText().c_str(), "经验：50/100");
  EXPECT_EQ(strip.GetExperienceBar().GetBarImage()->_GetWidth(), 399) << "half of 798 pixels";
  // With a span of 0 the bar image gets no width, yet the text still shows -5 and 0 as given.
  strip.SetExperience(-5, 0);
  EXPECT_STREQ(strip.GetExperienceText().c_str(), "经验：-5/0");
  EXPECT_EQ(strip.GetExperienceBar().GetBarImage()->_GetWidth(), 0) << "a span of 0 shows none";
}

}  // namespace
