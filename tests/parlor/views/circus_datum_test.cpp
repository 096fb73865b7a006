/*
 * Tests the match list in three parts: groups filed into one card per room kind, sign-up records
 * driving row states and sign flags, and entry-condition texts. It also checks that a collapsed
 * card keeps its rows hidden.
 */
#include "parlor/views/circus_datum.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Only the match id and the room kind are set, and the tests read nothing else from the group.
tagGroupInfo Group(int32_t matchId, uint8_t roomKind) {
  tagGroupInfo group;
  group.nMatchID = matchId;
  group.cbRoomKind = roomKind;
  return group;
}

TEST(CircusDatumTest, GroupsGoToTheCardOfTheirRoomKindSortedAndOnce) {
  CCircusDatum list;
  list.InitCircusDatum();
  // Match 10 of kind 1 comes twice and kind 3 comes once. The checks expect the duplicate to be
  // kept once, card 1 to be sorted with 10 before 30, and kind 3 to have no card.
  for (const tagGroupInfo& group : {Group(30, 1), Group(10, 1), Group(20, 4), Group(10, 1), Group(99, 3)}) {
    list.AddGroupItem(&group);
  }
  ASSERT_EQ(list.CardOfKind(1)->GetFieldCount(), 2u);
  EXPECT_EQ(list.CardOfKind(1)->Fields()[0]->m_nMatchID, 10);
  EXPECT_EQ(list.CardOfKind(4)->GetFieldCount(), 1u);
  EXPECT_EQ(list.CardOfKind(2)->GetFieldCount(), 0u);
  // Kind 2 has a card with no rows, while kind 3 has no card at all.
  EXPECT_EQ(list.CardOfKind(3), nullptr);

  // With true the list shows and the empty card 2 hides. Card 1 sits at y 6, card 4 sits 10 below
  // card 1's bottom, and GetCardsBottom is card 4's bottom.
  EXPECT_TRUE(list.ArrangeCards(true));
  EXPECT_TRUE(list._GetVisiable());
  EXPECT_FALSE(list.CardOfKind(2)->_GetVisiable());
  EXPECT_EQ(list.CardOfKind(1)->_GetY(), 6);
  EXPECT_EQ(list.CardOfKind(4)->_GetY(), 6 + list.CardOfKind(1)->_GetHeight() + 10);
  EXPECT_EQ(list.GetCardsBottom(), list.CardOfKind(4)->_GetY() + list.CardOfKind(4)->_GetHeight());

  list.RemoveGroupItem(20);
  EXPECT_EQ(list.CardOfKind(4)->GetFieldCount(), 0u);
  // Updating match 30 with room kind 2 moves its row from card 1 to card 2.
  const tagGroupInfo moved = Group(30, 2);
  list.UpdateGroupList(&moved);
  EXPECT_EQ(list.CardOfKind(1)->GetFieldCount(), 1u);
  EXPECT_EQ(list.CardOfKind(2)->GetFieldCount(), 1u);
  // Arranging with false still returns true, but the list is left hidden.
  EXPECT_TRUE(list.ArrangeCards(false));
  EXPECT_FALSE(list._GetVisiable());
}

TEST(CircusDatumTest, SignUpRecordsDriveTheRowStates) {
  CCircusDatum list;
  list.InitCircusDatum();
  const tagGroupInfo group = Group(10, 1);
  list.AddGroupItem(&group);
  IItemDepict& depict = list;
  EXPECT_EQ(depict.GetSignFlag(10), 0);
  tagSignInfo sign;
  sign.nMatchID = 10;
  sign.cbState = 6;
  // With value 0x1203 the expected sign flag is 0x03, its low byte, and the row's result takes the
  // state 6.
  sign.nValue = 0x1203;
  depict.AddSignInfo(&sign);
  EXPECT_EQ(depict.GetSignFlag(10), 0x03);
  EXPECT_EQ(list.CardOfKind(1)->FindField(10)->m_cbResult, 6);
  depict.SetSignState(10, 4);
  // After this the flag reads 2, so the flag follows the stored sign value.
  depict.SetSignValue(10, 2);
  EXPECT_EQ(list.FindSign(10)->cbState, 4);
  EXPECT_EQ(depict.GetSignFlag(10), 2);
  // SetCircusState writes the row's result directly, here 4.
  depict.SetCircusState(10, 4);
  EXPECT_EQ(list.CardOfKind(1)->FindField(10)->m_cbResult, 4);
  depict.DeleteSignInfo(10);
  EXPECT_EQ(list.FindSign(10), nullptr);
  // Setting a state for a match that has no row returns false.
  EXPECT_FALSE(list.CardOfKind(1)->SetFieldState(77, 0));
}

TEST(CircusDatumTest, EntryConditionsAndTheirTexts) {
  CCircusDatum list;
  tagEnterFor* condition = list.NewEnterFor();
  ASSERT_NE(condition, nullptr);
  condition->nConditionID = 5;
  // Every byte but the last is filled, and the text read back is expected to be 31 characters
  // long, which fits out's 32 bytes with the terminator.
  std::memset(condition->szContent, 'c', sizeof condition->szContent - 1);
  char out[32];
  EXPECT_TRUE(list.GetEnterForText(5, out));
  EXPECT_EQ(std::strlen(out), 31u);
  // An unknown condition id and a null buffer both return false.
  EXPECT_FALSE(list.GetEnterForText(6, out));
  EXPECT_FALSE(list.GetEnterForText(5, nullptr));
}

TEST(CircusItemTest, ACollapsedCardKeepsItsRowsHiddenAndFiresFlex) {
  CCircusItem card(2);
  const tagGroupInfo group = Group(1, 2);
  card.AddFieldItem(&group);
  int fired = 0;
  // A local counter whose member function TCallBack binds to this instance for the FLEX_Circus
  // hook.
  struct Counter {
    int* count;
    NEngine::TResult On(const NEngine::CEventArgs&) {
      ++*count;
      return NEngine::TR_HANDLED;
    }
  } counter{&fired};
  card.HookEvent("FLEX_Circus", NEngine::TCallBack(&Counter::On, &counter));
  // Collapsing fires FLEX_Circus once, hides the row and shrinks the card to kHeaderHeight.
  card.ReduceCard();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(card.IsExpanded());
  EXPECT_FALSE(card.Fields()[0]->_GetVisiable());
  EXPECT_EQ(card._GetHeight(), CCircusItem::kHeaderHeight);
  card.RemoveAllFields();
  EXPECT_EQ(card.GetFieldCount(), 0u);
}

}  // namespace
