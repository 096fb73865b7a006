// The match cards: rows for each state and room kind, row groups and their folding, the card's
// own fold and the events the rows send through the card.
#include "parlor/views/matches/circus_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/matches/circus_flex_event.h"

namespace {

// nValueA is the group key rows fold under, nValueC the sort key that picks a group's head, and
// wState the row's state; szRowText2 shows as the first prize text and szRowText1 as the second.
tagGroupInfo Group(int32_t matchId, uint8_t roomKind, int32_t groupKey = -1, int32_t sortKey = 0, uint16_t type = 1) {
  tagGroupInfo group;
  group.nMatchID = matchId;
  group.cbRoomKind = roomKind;
  group.wKindID = 101;
  group.nValueA = groupKey;
  group.nValueC = sortKey;
  group.wState = type;
  group.nSignCount = 5;
  group.nMaxPlayers = 8;
  group.wDuration = 30;
  group.cbValueE = 1;
  std::strcpy(group.szMatchName, "Cup");
  std::strcpy(group.szRowText1, "second");
  std::strcpy(group.szRowText2, "first");
  return group;
}

// Records the events a card fires.
struct Listener {
  // Writes a CircusEvent as kind/match/state and a FlexEvent as "flex" state/card kind, and
  // ignores any other argument type; dynamic_cast works here because CEventArgs is polymorphic.
  NEngine::TResult On(const NEngine::CEventArgs& args) {
    if (const auto* circus = dynamic_cast<const CircusEvent*>(&args)) {
      seen.push_back(std::to_string(circus->m_nKind) + "/" + std::to_string(circus->m_nMatchID) + "/" +
                     std::to_string(circus->m_wState));
    } else if (const auto* flex = dynamic_cast<const FlexEvent*>(&args)) {
      seen.push_back("flex " + std::to_string(flex->m_wFlexState) + "/" + std::to_string(flex->m_wCardKind));
    }
    return NEngine::TR_HANDLED;
  }
  void Hook(CCircusItem& card, const char* name) {
    card.HookEvent(name, NEngine::TCallBack(&Listener::On, this));
  }
  std::vector<std::string> seen;
};

// Fires the element's click directly, with empty arguments.
void Click(NEngine::CDxElement& element) { element.FireEvent("EVT_LCLICK", NEngine::CEventArgs()); }

TEST(CircusItemTest, EachStateShowsItsPictureAndAClickFiresItsEvent) {
  struct Case {
    uint16_t state;
    const char* normal;
    const char* big;
    const char* fired;  // by the state button; "" none
  } cases[] = {
      {1, "QV\\circus\\sign.png", "QV\\circus\\sign2.png", "SGIN_Circus 101/61/1"},
      {2, "QV\\circus\\free.png", "QV\\circus\\free2.png", "SGIN_Circus 101/61/2"},
      {3, "QV\\circus\\readying1.png", "QV\\circus\\readying2.png", ""},
      {4, "QV\\circus\\underway1.png", "QV\\circus\\underway2.png", ""},
      {5, "QV\\circus\\close1.png", "QV\\circus\\close2.png", ""},
      {6, "QV\\circus\\exit.png", "QV\\circus\\exit2.png", "EXIT_Circus 101/61/0"},
      {7, "QV\\circus\\continue1.PNG", "QV\\circus\\continue2.PNG", "GoOnCircus 101/61/7"},
  };
  for (const Case& c : cases) {
    // Fresh cards and a fresh listener for every case, so no row or event carries over between
    // states.
    CCircusItem card;
    card.InitCircusItem(1);
    CCircusItem big;
    big.InitCircusItem(4);
    Listener listener;
    for (const char* name : {"SGIN_Circus", "EXIT_Circus", "GoOnCircus"}) listener.Hook(card, name);
    const tagGroupInfo group = Group(61, 1);
    const tagGroupInfo prize = Group(61, 4);
    ASSERT_TRUE(card.AddFieldItem(&group));
    ASSERT_TRUE(big.AddFieldItem(&prize));
    ASSERT_TRUE(card.SetRowState(61, c.state));
    ASSERT_TRUE(big.SetRowState(61, c.state));
    CFieldItem* row = card.FindFieldItem(61);
    EXPECT_EQ(row->GetState(), c.state);
    EXPECT_STREQ(row->GetStateButton().GetResourceName().c_str(), c.normal) << c.state;
    EXPECT_STREQ(big.FindFieldItem(61)->GetStateButton().GetResourceName().c_str(), c.big) << c.state;
    Click(row->GetStateButton());
    std::vector<std::string> expected;
    // Keeps only the text after the first space: "SGIN_Circus 101/61/1" becomes "101/61/1", with
    // 101 the kind id set by Group.
    if (*c.fired) expected.push_back(std::string(c.fired).substr(std::string(c.fired).find(' ') + 1));
    EXPECT_EQ(listener.seen, expected) << c.state;
    // The name signs up whatever the state.
    listener.seen.clear();
    Click(row->GetNameText());
    EXPECT_EQ(listener.seen, std::vector<std::string>{"101/61/" + std::to_string(c.state)}) << c.state;
  }
}

TEST(CircusItemTest, StatesOutsideOneToSevenAndUnknownVariantsChangeNothing) {
  CCircusItem card;
  card.InitCircusItem(2);
  const tagGroupInfo group = Group(62, 2);
  card.AddFieldItem(&group);
  CFieldItem* row = card.FindFieldItem(62);
  // States 0 and 8 are accepted but leave the row at its added state of 1.
  EXPECT_TRUE(card.SetRowState(62, 0));
  EXPECT_TRUE(card.SetRowState(62, 8));
  EXPECT_EQ(row->GetState(), 1);
  // Variant 3 is not one the row knows, so neither the state nor the picture changes.
  EXPECT_FALSE(row->SetState(3, 3));
  EXPECT_EQ(row->GetState(), 1);
  EXPECT_STREQ(row->GetStateButton().GetResourceName().c_str(), "QV\\circus\\sign.png");
  EXPECT_FALSE(card.SetRowState(99, 2)) << "no such row";
  // "enterForInfo"'s results: 0 sign-up, 1 signed up (withdraw), 2 underway, others nothing.
  EXPECT_TRUE(card.SetFieldState(62, 1));
  EXPECT_EQ(row->GetState(), 6);
  EXPECT_TRUE(card.SetFieldState(62, 2));
  EXPECT_EQ(row->GetState(), 4);
  EXPECT_TRUE(card.SetFieldState(62, 9));
  EXPECT_EQ(row->GetState(), 4);
  EXPECT_TRUE(card.SetFieldState(62, 0));
  EXPECT_EQ(row->GetState(), 1);
  EXPECT_FALSE(card.SetFieldState(63, 0));
}

TEST(CircusItemTest, TheSignUpCountShowsTheMaximumOnlyInNormalRooms) {
  CCircusItem normal, scheduled;
  normal.InitCircusItem(1);
  scheduled.InitCircusItem(2);
  const tagGroupInfo one = Group(64, 1), two = Group(64, 2);
  normal.AddFieldItem(&one);
  scheduled.AddFieldItem(&two);
  // Normal rooms show signed up / maximum, 5/8; scheduled rooms show only the 5.
  EXPECT_STREQ(normal.FindFieldItem(64)->GetCountText().GetText().c_str(), "5/8");
  EXPECT_STREQ(scheduled.FindFieldItem(64)->GetCountText().GetText().c_str(), "5");
  // The name carries the 30 from wDuration in its suffix.
  EXPECT_STREQ(normal.FindFieldItem(64)->GetNameText().GetText().c_str(), "Cup(约30分钟)");
  EXPECT_STREQ(normal.FindFieldItem(64)->GetPrizeText(0).GetText().c_str(), "first");
  EXPECT_EQ(normal.FindFieldItem(64)->GetPrizeText(1)._GetX(), 395);
  // 0xFFFF is taken as no count, so the text stays "5/8".
  normal.FindFieldItem(64)->SetSignCount(0xFFFF);
  EXPECT_STREQ(normal.FindFieldItem(64)->GetCountText().GetText().c_str(), "5/8");
  // A match already on the card, or a null group, is refused.
  EXPECT_FALSE(normal.AddFieldItem(&one)) << "a match already shown";
  EXPECT_FALSE(normal.AddFieldItem(nullptr));
}

TEST(CircusItemTest, RowsOfOneGroupKeyFoldUnderTheLowestSortKey) {
  CCircusItem card;
  card.InitCircusItem(1);
  // Matches 71 and 72 share group key 5, and 72 has the lower sort key 2, so it heads the group;
  // 73 stands alone under key 1.
  const tagGroupInfo later = Group(71, 1, 5, 9), first = Group(72, 1, 5, 2), alone = Group(73, 1, 1, 0);
  for (const tagGroupInfo* group : {&later, &first, &alone}) card.AddFieldItem(group);
  // Groups, heads and expand buttons are worked out here, so the card needs this call after its
  // adds.
  card.ResetExpandImages();
  ASSERT_EQ(card.Groups().size(), 2u);
  EXPECT_EQ(card.Groups()[0].front()->GetMatchID(), 73) << "groups sorted by key";
  ASSERT_EQ(card.Groups()[1].size(), 2u);
  CFieldItem* head = card.Groups()[1][0];
  CFieldItem* folded = card.Groups()[1][1];
  EXPECT_EQ(head->GetMatchID(), 72);
  EXPECT_TRUE(head->_GetVisiable());
  EXPECT_FALSE(folded->_GetVisiable());
  EXPECT_TRUE(head->GetExpandButton()._GetVisiable());
  // Only a group of more than one row gets an expand button.
  EXPECT_FALSE(card.Groups()[0].front()->GetExpandButton()._GetVisiable());
  EXPECT_STREQ(head->GetExpandButton().GetResourceName().c_str(), "QV\\circus\\普通房间_展开.png");
  const float foldedHeight = card._GetHeight();

  // The head's expand button unfolds the group and the card grows by the row.
  Click(head->GetExpandButton());
  EXPECT_TRUE(folded->_GetVisiable());
  EXPECT_TRUE(head->IsUnfolded());
  EXPECT_STREQ(head->GetExpandButton().GetResourceName().c_str(), "QV\\circus\\普通房间_回收.png");
  EXPECT_GT(card._GetHeight(), foldedHeight);
  EXPECT_GT(folded->_GetY(), head->_GetY());
  // Rows under an unfolded head start at x 40.
  EXPECT_EQ(folded->GetNameText()._GetX(), 40) << "rows under the head are indented";
  Click(head->GetExpandButton());
  EXPECT_FALSE(folded->_GetVisiable());
  // Folding again returns the card to exactly its folded height.
  EXPECT_EQ(card._GetHeight(), foldedHeight);

  // A folded row that is under way shows with its head.
  card.SetRowState(71, 4);
  card.ResetExpandImages();
  EXPECT_TRUE(folded->_GetVisiable());
  EXPECT_TRUE(head->IsUnfolded());

  // Removing a row of the pair leaves a group of one, without expand button.
  EXPECT_TRUE(card.RemoveFieldItem(folded));
  EXPECT_FALSE(card.FindFieldItem(72)->GetExpandButton()._GetVisiable());
  EXPECT_EQ(card.GetFieldCount(), 2u);
}

TEST(CircusItemTest, FoldingTheCardHidesItsRowsAndUnfoldingRestoresTheGroupFolds) {
  CCircusItem card;
  card.InitCircusItem(2);
  Listener listener;
  listener.Hook(card, "FLEX_Circus");
  // Matches 81 and 82 share key 3 with 81 as head; 83 is alone under key 4.
  const tagGroupInfo a = Group(81, 2, 3, 1), b = Group(82, 2, 3, 2), c = Group(83, 2, 4, 0);
  for (const tagGroupInfo* group : {&a, &b, &c}) card.AddFieldItem(group);
  card.ResetExpandImages();
  const float expanded = card._GetHeight();
  Click(card.GetFoldButton());
  // Folding the card fires FLEX_Circus with state 2 and the card's kind 2; unfolding fires state
  // 1.
  EXPECT_EQ(listener.seen, std::vector<std::string>{"flex 2/2"});
  EXPECT_FALSE(card.IsExpanded());
  EXPECT_STREQ(card.GetFoldButton().GetResourceName().c_str(), "QV\\circus\\spread.png");
  for (CFieldItem* row : card.Fields()) EXPECT_FALSE(row->_GetVisiable());
  // A folded card is exactly as tall as its header.
  EXPECT_EQ(card._GetHeight(), card.HeaderHeight());
  Click(card.GetFoldButton());
  EXPECT_EQ(listener.seen.back(), "flex 1/2");
  EXPECT_STREQ(card.GetFoldButton().GetResourceName().c_str(), "QV\\circus\\reduce.png");
  EXPECT_TRUE(card.FindFieldItem(81)->_GetVisiable());
  EXPECT_FALSE(card.FindFieldItem(82)->_GetVisiable()) << "the group's fold is kept";
  EXPECT_TRUE(card.FindFieldItem(83)->_GetVisiable());
  EXPECT_EQ(card._GetHeight(), expanded);
  card.RemoveAllFields();
  EXPECT_EQ(card.GetFieldCount(), 0u);
}

TEST(CircusItemTest, EachCardKindShowsItsHeaderAndBigPrizeCardsPlayTheirAnimation) {
  struct Case {
    uint16_t kind;
    // One entry per header text, in order; kHeaderTexts must not exceed its length.
    std::vector<bool> texts;
    const char* third;
    bool title;
    bool animation;
  } cases[] = {
      {1, {true, true, true, false}, "报名人数（人满开赛）", true, false},
      {2, {true, true, true, true}, "开赛时间", true, false},
      {4, {false, false, false, false}, nullptr, false, true},
  };
  for (const Case& c : cases) {
    CCircusItem card;
    EXPECT_TRUE(card.InitCircusItem(c.kind));
    for (int i = 0; i < CCircusItem::kHeaderTexts; ++i) EXPECT_EQ(card.GetHeaderText(i)._GetVisiable(), c.texts[i]) << c.kind;
    if (c.third) { EXPECT_STREQ(card.GetHeaderText(2).GetText().c_str(), c.third); }
    EXPECT_EQ(card.GetTitle()._GetVisiable(), c.title);
    EXPECT_EQ(card.GetAnimation()._GetVisiable(), c.animation);
  }
}

TEST(CircusItemTest, RowEventsOfNoKindOrNoMatchAreNotPassedOn) {
  CCircusItem card;
  card.InitCircusItem(1);
  Listener listener;
  listener.Hook(card, "SGIN_Circus");
  // A row with match id -1 is added, but its click passes nothing on.
  tagGroupInfo group = Group(-1, 1);
  card.AddFieldItem(&group);
  Click(card.FindFieldItem(-1)->GetNameText());
  group = Group(90, 1);
  // A kind id of 0xFFFF likewise stops the event at the card.
  group.wKindID = 0xFFFF;
  card.AddFieldItem(&group);
  Click(card.FindFieldItem(90)->GetNameText());
  EXPECT_TRUE(listener.seen.empty());
}

}  // namespace
