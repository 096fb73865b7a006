// The sign-up window: the match it shows, its buttons in each state, its entry options and its
// pictures (saved in QV_SAMPLE_PICTURES as depict_<state>.png: sign_up, unmet, soon, running,
// ended, withdraw, continue, guest).
#include <gtest/gtest.h>

#include <string>

#include "support/sample_pictures.h"
#include "tests/depict/depict_fixture.h"

namespace {

using depicttest::DepictTest;

// A second CreateSpanCircus returns the same window. Its size is the background picture's, 558 by
// 447. The window and its notice start hidden, the window is layered, and a null match record is
// refused.
TEST_F(DepictTest, TheExportMakesOneWindowFromTheLibrarysOwnTemplateAndPictures) {
  EXPECT_EQ(CreateSpanCircus(nullptr)->GetSignCircus(), dialog);
  CRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 558) << "the background's size";
  EXPECT_EQ(window.Height(), 447);
  EXPECT_TRUE(dialog->GetExStyle() & WS_EX_LAYERED);
  EXPECT_FALSE(dialog->GetStyle() & WS_VISIBLE) << "made hidden";
  EXPECT_FALSE(dialog->Notify().GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(dialog->IsValid());
  EXPECT_TRUE(dialog->SetSignText("anything"));
  EXPECT_FALSE(dialog->SetMatchInfo(nullptr));
}

// The player limit shows min-max, or only the minimum when the maximum is -1. Page flag 0 names
// the page after the match id. With flag 1, id 25000 gives 2.html and id 9000 gives no page.
TEST_F(DepictTest, TheMatchsFiguresAndPage) {
  struct Case {
    int32_t maxPlayers;
    int32_t pageFlag;
    int32_t matchId;
    const char* limit;
    const char* page;  // the page's file name, or empty
  } cases[] = {
      {100, 0, 1001, "人数限制 3-100", "\\Data\\gameinfo\\1001.html"},
      {-1, 0, 1001, "人数限制至少 3", "\\Data\\gameinfo\\1001.html"},
      {100, 1, 25000, "人数限制 3-100", "\\Data\\gameinfo\\2.html"},
      {100, 1, 9000, "人数限制 3-100", ""},
  };
  for (const Case& c : cases) {
    match.nMaxPlayers = c.maxPlayers;
    match.nPageFlag = c.pageFlag;
    match.nMatchID = c.matchId;
    ASSERT_TRUE(dialog->SetMatchInfo(&match));
    EXPECT_STREQ(dialog->GetPlayerLimit(), c.limit);
    const std::string page = dialog->GetPagePath();
    // Only the tail of the path is compared, because the folder in front of it is not fixed by the
    // test.
    if (*c.page) {
      ASSERT_GE(page.size(), std::strlen(c.page));
      EXPECT_EQ(page.substr(page.size() - std::strlen(c.page)), c.page);
    } else {
      EXPECT_EQ(page, "");
    }
  }
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_STREQ(caption, "欢乐斗地主 第1场");
}

// States 1, 2, 6, 7 and 9 leave sign-up enabled. States 3, 4 and 5, and a guest in state 1,
// disable it. A state outside 1..7, such as 9, reads back as 1.
TEST_F(DepictTest, TheSignUpButtonFollowsItsStateAndTheGuestGetsQuickRegistration) {
  struct Case {
    int state;
    bool guest;
    bool signEnabled;
  } cases[] = {
      {1, false, true}, {2, false, true}, {3, false, false}, {4, false, false}, {5, false, false},
      {6, false, true}, {7, false, true}, {1, true, false},  {9, false, true},
  };
  for (const Case& c : cases) {
    match.nButtonState = c.state;
    match.bGuest = c.guest;
    ASSERT_TRUE(dialog->SetMatchInfo(&match));
    EXPECT_EQ(Enabled(dialog->SignButton()), c.signEnabled) << c.state << " guest " << c.guest;
    EXPECT_EQ(dialog->GetButtonState(), c.state >= 1 && c.state <= 7 ? c.state : 1) << c.state;
  }
  // A guest's second button opens the registration, a member's the suitable matches.
  match.nButtonState = 1;
  match.bGuest = 1;
  ASSERT_TRUE(dialog->SetMatchInfo(&match));
  dialog->SecondButton().SendMessage(BM_CLICK);
  EXPECT_EQ(lobby.regedits, 1);
  match.bGuest = 0;
  ASSERT_TRUE(dialog->SetMatchInfo(&match));
  dialog->SecondButton().SendMessage(BM_CLICK);
  EXPECT_EQ(lobby.adequatePages, 1);
}

// A single unmet option shows the unmet note and a radio that is visible but disabled. Only state
// 7 keeps sign-up enabled.
TEST_F(DepictTest, OneUnmetConditionLeavesSignUpDisabledUnlessTheMatchGoesOn) {
  lobby.conditions[2] = {1, 1, false, "报名费100金币", ""};
  std::snprintf(match.szEnterFor, sizeof match.szEnterFor, "[[2,100]]");
  for (int state : {1, 7}) {
    match.nButtonState = state;
    ASSERT_TRUE(dialog->SetMatchInfo(&match));
    EXPECT_STREQ(dialog->GetUnmetNote(), "(未满足条件)");
    EXPECT_FALSE(Enabled(dialog->OptionRadio(0)));
    EXPECT_TRUE(Visible(dialog->OptionRadio(0)));
    EXPECT_EQ(Enabled(dialog->SignButton()), state == 7) << state;
  }
}

// Of the four entries only conditions 2 and 3 become options, in list order, so the third radio
// stays hidden. The unmet option 2 is disabled and unticked, the met option 3 is ticked, the note
// is empty and sign-up is enabled.
TEST_F(DepictTest, OptionsAndConditionsOfSeveralElements) {
  lobby.conditions[2] = {1, 1, false, "报名费100金币", ""};
  lobby.conditions[3] = {4, 1, true, "参赛券1张", ""};
  lobby.conditions[4] = {1, 0, true, "等级5", ""};
  lobby.conditions[5] = {5, 0, true, "组合", "4,1|3,1"};
  std::snprintf(match.szEnterFor, sizeof match.szEnterFor, "[[4,5],[2,100],[3,1],[5,1]]");
  ASSERT_TRUE(dialog->SetMatchInfo(&match));
  EXPECT_STREQ(dialog->GetUnmetNote(), "");
  EXPECT_EQ(dialog->GetOption(0).wConditionID, 2);
  EXPECT_EQ(dialog->GetOption(1).wConditionID, 3);
  EXPECT_EQ(dialog->OptionRadio(0).GetCheck(), 0);
  EXPECT_EQ(dialog->OptionRadio(1).GetCheck(), 1) << "the met option is ticked";
  EXPECT_FALSE(Enabled(dialog->OptionRadio(0)));
  EXPECT_TRUE(Enabled(dialog->SignButton()));
  EXPECT_FALSE(Visible(dialog->OptionRadio(2)));
  // A condition that must hold and fails: nothing can be chosen and the button stays off. A list
  // condition with a broken piece fails too.
  lobby.conditions[5].list = "4,1|x";
  ASSERT_TRUE(dialog->SetMatchInfo(&match));
  EXPECT_STREQ(dialog->GetUnmetNote(), "(未满足条件)");
  EXPECT_FALSE(Enabled(dialog->OptionRadio(1)));
  EXPECT_FALSE(Enabled(dialog->SignButton()));
  // Entry lists that are not JSON, or of the wrong shape, show nothing and break nothing.
  for (const char* list : {"", "[[", "{\"a\":1}", "[[\"x\",1],7,[1]]"}) {
    std::snprintf(match.szEnterFor, sizeof match.szEnterFor, "%s", list);
    EXPECT_TRUE(dialog->SetMatchInfo(&match)) << list;
    EXPECT_FALSE(Visible(dialog->OptionRadio(0))) << list;
  }
}

// Pressing and releasing the mouse on the second radio ticks it and clears the first and third.
// Unchecking it then leaves no radio ticked.
TEST_F(DepictTest, ChoosingAnOptionClearsTheOthersOfItsGroup) {
  lobby.conditions[2] = {1, 1, true, "报名费100金币", ""};
  lobby.conditions[3] = {4, 1, true, "参赛券1张", ""};
  lobby.conditions[6] = {4, 1, true, "积分10", ""};
  std::snprintf(match.szEnterFor, sizeof match.szEnterFor, "[[2,100],[3,1],[6,10]]");
  Show();
  EXPECT_EQ(dialog->OptionRadio(0).GetCheck(), 1);
  dialog->OptionRadio(1).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  dialog->OptionRadio(1).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(dialog->OptionRadio(0).GetCheck(), 0);
  EXPECT_EQ(dialog->OptionRadio(1).GetCheck(), 1);
  EXPECT_EQ(dialog->OptionRadio(2).GetCheck(), 0);
  dialog->OptionRadio(1).SetCheck(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->OptionRadio(i).GetCheck(), 0) << i;
}

// Each state is shown, pumped so it paints, saved as a picture and captured. The capture must
// differ from the first state's in at least one pixel within x 420..514 and y 40..61.
TEST_F(DepictTest, PicturesOfTheWindowInEachState) {
  const std::string folder = qvtest::SamplePictureFolder();
  lobby.conditions[2] = {1, 1, false, "报名费100金币", ""};
  struct Case {
    const char* name;
    int state;
    bool guest;
    const char* enterFor;
  } cases[] = {
      {"depict_sign_up", 1, false, "[[1,1]]"},      {"depict_unmet", 1, false, "[[2,100]]"},
      {"depict_soon", 3, false, "[[1,1]]"},         {"depict_running", 4, false, "[[1,1]]"},
      {"depict_ended", 5, false, "[[1,1]]"},        {"depict_withdraw", 6, false, "[[1,1]]"},
      {"depict_continue", 7, false, "[[1,1]]"},     {"depict_guest", 1, true, "[[1,1]]"},
  };
  qvwin::test::WindowPicture first;
  for (const Case& c : cases) {
    match.nButtonState = c.state;
    match.bGuest = c.guest;
    std::snprintf(match.szEnterFor, sizeof match.szEnterFor, "%s", c.enterFor);
    Show();
    qvwin::test::PumpMessages();
    ASSERT_TRUE(qvwin::test::SaveWindowPicture(dialog->m_hWnd, folder + "/" + c.name + ".png")) << c.name;
    qvwin::test::WindowPicture picture;
    ASSERT_TRUE(qvwin::test::CaptureWindow(dialog->m_hWnd, &picture));
    // The sign-up button's picture at (418, 37) shows the state: each differs from the first.
    if (first.width == 0) {
      first = picture;
    } else {
      bool differs = false;
      for (int y = 40; y < 62 && !differs; ++y) {
        for (int x = 420; x < 515 && !differs; ++x) differs = picture.At(x, y) != first.At(x, y);
      }
      EXPECT_TRUE(differs) << c.name << ": the sign-up button looks as in the first state";
    }
  }
}

}  // namespace
