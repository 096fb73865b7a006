// The hall server's replies about matches, figures and notices, received in-process on the hall
// connection: what each one changes in the stores and the panels.
#include "tests/parlor/hall/messages/hall_message_fixture.h"

#include <cstring>

namespace {

class HallMatchMessages : public qvtest::HallMessageFixture {};

// A 24-element group entry: match id, room kind, name, signed-up count, state.
std::string Group(int matchId, int roomKind, const char* name = "g", int count = 3, int state = 1) {
  // 512 bytes holds the fixed fields plus a short name; snprintf truncates a name too long for the
  // buffer instead of overrunning it.
  char text[512];
  // Positions the tests read back: index 4 is the signed-up count and 7 the room kind, which picks
  // the card. Index 10 is the name and 11 the state. The duration 30 sits at index 6, -1 at 13,
  // and the row texts r1 and r2 at 20 and 21.
  std::snprintf(text, sizeof text,
                R"([%d,"127.0.0.1",3000,"d1",%d,5,30,%d,0,2,"%s",%d,2,-1,"[[1,1]]",7,8,"t3",9,0,"r1","r2",0,4])",
                matchId, count, roomKind, name, state);
  return text;
}

// The strip gets an item first, so the test can check that a kind list empties it and frees its
// items.
TEST_F(HallMatchMessages, KindsAreCopiedOverTheStoredKindOrAddedAndTheStripIsEmptied) {
  strip.NewKindItem();
  ASSERT_EQ(Receive(R"({"func":"CircusKindList","args":[[[7101,1,"ddz","c1",1],[7102,2,"mj","c2",0]]]})"), 0);
  // Only 7101 is resent, so its value, module name and count are replaced. Kind 7102 from the
  // first list must survive.
  ASSERT_EQ(Receive(R"({"func":"CircusKindList","args":[[[7101,9,"ddz2","c1",5]]]})"), 0);
  const tagCircusKind* kind = g_GlobalUnit.m_CircusStore.FindKind(7101);
  ASSERT_NE(kind, nullptr);
  // Unary plus promotes narrow integer fields so gtest prints them as numbers rather than
  // characters.
  EXPECT_EQ(+kind->wKindValue, 9);
  EXPECT_STREQ(kind->szModuleName, "ddz2");
  EXPECT_EQ(+kind->nValue, 5);
  ASSERT_NE(g_GlobalUnit.m_CircusStore.FindKind(7102), nullptr);
  EXPECT_TRUE(strip.ShownKinds().empty());
  EXPECT_EQ(strip.RecycledCount(), 0u) << "the strip's items are freed";
}

TEST_F(HallMatchMessages, AGroupListFillsTheCardsStoresNewGroupsOnlyAndEntersTheGroupView) {
  tagGroupInfo stored;
  stored.nMatchID = 2001;
  std::strcpy(stored.szMatchName, "kept");
  // Group 2001 is stored beforehand, so the list's entry for the same id must not replace the
  // stored name "kept".
  g_GlobalUnit.m_CircusStore.AddGroup(&stored);
  // The outer 7 becomes every group's kind id and the banner value. Room kinds 1, 4 and 3 choose
  // the cards.
  const std::string reply = R"({"func":"groupListResult","args":[7,[)" + Group(2001, 1, "new") + "," + Group(2002, 4) + "," +
                            Group(2003, 3) + "]]}";
  ASSERT_EQ(Receive(reply), 0);
  EXPECT_EQ(list.CardOfKind(1)->GetFieldCount(), 1u);
  EXPECT_EQ(list.CardOfKind(4)->GetFieldCount(), 1u);
  // No entry has room kind 2, so that card stays empty.
  EXPECT_EQ(list.CardOfKind(2)->GetFieldCount(), 0u);
  CFieldItem* row = list.CardOfKind(4)->FindFieldItem(2002);
  ASSERT_NE(row, nullptr);
  // The row name is the group name followed by the duration of 30 from index 6, shown as minutes.
  EXPECT_STREQ(row->GetNameText().GetText().c_str(), "g(约30分钟)");
  // Prize rows come out reversed: slot 0 shows the second row text, r2, and slot 1 the first, r1.
  EXPECT_STREQ(row->GetPrizeText(0).GetText().c_str(), "r2");
  EXPECT_STREQ(row->GetPrizeText(1).GetText().c_str(), "r1");
  EXPECT_STREQ(row->GetCountText().GetText().c_str(), "3");
  // The kind-1 card still holds a row for 2001, but the store keeps the group it already had.
  EXPECT_STREQ(g_GlobalUnit.m_CircusStore.FindGroup(2001)->szMatchName, "kept");
  const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(2002);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(+group->wKindID, 7);
  EXPECT_EQ(+group->nPageFlag, 4);
  EXPECT_EQ(+group->wDuration, 30);
  EXPECT_EQ(+group->nMaxPlayers, -1);
  EXPECT_STREQ(group->szRouteHost, "127.0.0.1");
  EXPECT_STREQ(group->szRowText2, "r2");
  ASSERT_NE(g_GlobalUnit.m_CircusStore.FindGroup(2003), nullptr);  // stored, no card
  // The list moves the view mode from the fixture's 8 to 32, the group view that updates require.
  EXPECT_EQ(g_GlobalUnit.m_cbViewMode, 32);
  EXPECT_EQ(banner.GetBannerValue(), 7);
}

TEST_F(HallMatchMessages, AnEmptyGroupListOrMatchInfoShowsItsNotice) {
  EXPECT_EQ(Receive(R"({"func":"groupListResult","args":[7,[]]})"), -1);
  EXPECT_EQ(Notice(), "　　　场列表为空");
  // Hidden so the second check sees only the notice for the empty match info.
  HideNotice();
  EXPECT_EQ(Receive(R"({"func":"resultMatchInfo","args":[7,[]]})"), -1);
  EXPECT_EQ(Notice(), "　　　请求比赛信息失败！");
}

TEST_F(HallMatchMessages, UpdatesCountOnlyInTheGroupViewAndRemoveKeepsTheStoredGroup) {
  // Outside the group view the update returns -1 and nothing is stored.
  EXPECT_EQ(Receive(R"({"func":"groupListUpdate","args":[0,)" + Group(2101, 2) + ",1]}"), -1);
  EXPECT_EQ(g_GlobalUnit.m_CircusStore.FindGroup(2101), nullptr);
  g_GlobalUnit.m_cbViewMode = 32;
  // A trailing 1 adds the row and stores the group. Its page flag reads 0 here although its room
  // kind is 2.
  EXPECT_EQ(Receive(R"({"func":"groupListUpdate","args":[0,)" + Group(2101, 2) + ",1]}"), 0);
  EXPECT_EQ(list.CardOfKind(2)->GetFieldCount(), 1u);
  EXPECT_EQ(+g_GlobalUnit.m_CircusStore.FindGroup(2101)->nPageFlag, 0);
  // A trailing 2 takes the row off the card but leaves the group in the store.
  EXPECT_EQ(Receive(R"({"func":"groupListUpdate","args":[0,)" + Group(2101, 2) + ",2]}"), 0);
  EXPECT_EQ(list.CardOfKind(2)->GetFieldCount(), 0u);
  EXPECT_NE(g_GlobalUnit.m_CircusStore.FindGroup(2101), nullptr);
}

TEST_F(HallMatchMessages, MatchInfoAddsItsRowAndAFreshListKeepsTheRows) {
  // The outer 9 becomes the stored kind id, as 7 did for a group list.
  ASSERT_EQ(Receive(R"({"func":"resultMatchInfo","args":[9,)" + Group(2201, 1) + "]}"), 0);
  EXPECT_EQ(list.CardOfKind(1)->GetFieldCount(), 1u);
  EXPECT_EQ(+g_GlobalUnit.m_CircusStore.FindGroup(2201)->wKindID, 9);
  // A fresh-list entry for an id already shown does not add a second row.
  EXPECT_EQ(Receive(R"({"func":"groupListFresh","args":[0,[[2201,"d",12,3,4,0,1]]]})"), 0);
  EXPECT_EQ(list.CardOfKind(1)->GetFieldCount(), 1u);
}

TEST_F(HallMatchMessages, EntryConditionsKeepThePreviousTypeAndAppendToTheList) {
  ASSERT_EQ(Receive(R"({"func":"GlobalDicResult","args":[{"enterForDic":{
      "1":{"type":4,"propID":33,"volume":2,"isMust":1,"Content":"需要%s个道具","Group":"2,1|3,2"},
      "2":{"type":12,"propID":34,"volume":5,"isMust":0,"Content":"x"}}}]})"),
            0);
  char text[32];
  // GetEnterForText is called through the IItemDepict interface, hence the cast.
  ASSERT_TRUE(static_cast<IItemDepict&>(list).GetEnterForText(1, text));
  EXPECT_STREQ(text, "2,1|3,2") << "a condition's group text";
  // The scratch record ends with condition 2's id, item and must flag, but keeps condition 1's
  // type.
  EXPECT_EQ(+hall.m_EnterForScratch.nConditionID, 2);
  EXPECT_EQ(+hall.m_EnterForScratch.wType, 4);  // 12 is outside 1 to 9
  EXPECT_EQ(+hall.m_EnterForScratch.wItemID, 34);
  EXPECT_EQ(+hall.m_EnterForScratch.cbMust, 0);
  // A later dictionary adds condition 3 and leaves condition 1 readable.
  ASSERT_EQ(Receive(R"({"func":"GlobalDicResult","args":[{"enterForDic":{"3":{"type":6,"Content":"free"}}}]})"), 0);
  EXPECT_TRUE(static_cast<IItemDepict&>(list).GetEnterForText(1, text));
  EXPECT_TRUE(static_cast<IItemDepict&>(list).GetEnterForText(3, text));
}

TEST_F(HallMatchMessages, SignUpsBecomeRecordsOfStateSevenOrSix) {
  // Each entry is match id, item serial and a flag. The serial 9000000000 exceeds 32 bits, so it
  // must be read as 64-bit.
  ASSERT_EQ(Receive(R"({"func":"signUpList","args":[[[2301,9000000000,1],[2302,5,0]]]})"), 0);
  const tagSignInfo* running = list.FindSign(2301);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(+running->llItemSerial, 9000000000LL);
  // A flag of 1 gives state 7 and value 3; a flag of 0 gives state 6 and value 0.
  EXPECT_EQ(+running->cbState, 7);
  EXPECT_EQ(+running->nValue, 3);
  EXPECT_EQ(+list.FindSign(2302)->cbState, 6);
  EXPECT_EQ(+list.FindSign(2302)->nValue, 0);
}

TEST_F(HallMatchMessages, EntryResultsAsATable) {
  tagGroupInfo group;
  group.nMatchID = 2401;
  group.wState = 0x0305;
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  struct Case {
    int type;
    bool recorded;
    uint8_t state;
    int32_t value;
  } cases[] = {{1, true, 6, 0}, {2, true, 4, 2}, {0, true, 5, 2}, {7, false, 0, 0}};
  for (const Case& c : cases) {
    // Cleared every round so a record left by the previous case cannot satisfy this one.
    static_cast<IItemDepict&>(list).DeleteSignInfo(2401);
    // Type 0 is tried against a record already holding value 2. The value survives while the state
    // becomes 5.
    if (c.type == 0) {
      tagSignInfo flag;
      flag.nMatchID = 2401;
      flag.nValue = 2;
      static_cast<IItemDepict&>(list).AddSignInfo(&flag);
    }
    char reply[128];
    std::snprintf(reply, sizeof reply, R"({"func":"enterForInfo","args":[%d,2401,77]})", c.type);
    ASSERT_EQ(Receive(reply), 0) << c.type;
    const tagSignInfo* sign = list.FindSign(2401);
    ASSERT_EQ(sign != nullptr, c.recorded) << c.type;
    if (!sign) continue;
    EXPECT_EQ(+sign->cbState, c.state) << c.type;
    EXPECT_EQ(+sign->nValue, c.value) << c.type;
    // The reply's third argument, 77, becomes the serial of every record made.
    EXPECT_EQ(+sign->llItemSerial, 77) << c.type;
  }
}

TEST_F(HallMatchMessages, AMatchStartsOnceAndHidesTheBoxThatCarriesItsId) {
  // The box carries id 2501, the same match id the start names, which is what lets the start hide
  // it.
  notify.ShowNotify("wait", 1, 2501);
  ASSERT_EQ(Receive(R"({"func":"startGame","args":[2501,123456789012,7,"10.0.0.9",5050,"token",101]})"), 0);
  EXPECT_FALSE(notify._GetVisiable());
  // Hiding the box also resets its id to -1.
  EXPECT_EQ(notify.GetNotifyID(), -1);
  const tagStartInfo& start = list.GetStartBlock();
  // The last argument, 101, is the kind id; it follows host, port and token.
  EXPECT_EQ(+start.wKindID, 101);
  EXPECT_EQ(+start.nMatchID, 2501);
  EXPECT_EQ(+start.llItemSerial, 123456789012LL);
  EXPECT_EQ(+start.wStartValue, 7);
  EXPECT_STREQ(start.szGameHost, "10.0.0.9");
  EXPECT_EQ(+start.wGamePort, 5050);
  EXPECT_STREQ(start.szLoginToken, "token");
  // A second start for the same match leaves the first start block, host included, untouched.
  ASSERT_EQ(Receive(R"({"func":"startGame","args":[2501,1,7,"10.0.0.10",5050,"again",101]})"), 0);
  EXPECT_STREQ(list.GetStartBlock().szGameHost, "10.0.0.9");
}

TEST_F(HallMatchMessages, AGameHostTooLongForItsFieldRefusesTheStart) {
  // The host has 20 characters. The handler returns 0 but leaves the start block unset (match id
  // 0) and shows an error box with code 205.
  ASSERT_EQ(Receive(R"({"func":"startGame","args":[2601,1,7,"host-name-of-twenty1",5050,"t",101]})"), 0);
  EXPECT_EQ(+list.GetStartBlock().nMatchID, 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "    网络数据错误，请重新登录错误编号（Error:#205）");
  EXPECT_EQ(boxes.back().caption, "错误");
}

TEST_F(HallMatchMessages, FiguresKeepMoneyAtMinusOneAndWeighExperienceBySign) {
  g_GlobalUnit.m_UserData.nMoney = 50;
  g_GlobalUnit.m_UserData.nQVGold = 6;
  hall.m_KindExper = {{101, 100}, {102, 100}, {103, 100}};
  CParcelDlg::m_SAllParceCount = 1;
  // Money and gold of -1 keep the stored values. Experience deltas may be split across objects. A
  // negative delta adds its size (100 with -30 gives 130), 0 keeps 100, and a positive one
  // replaces it (250).
  ASSERT_EQ(Receive(R"({"func":"updataUserInfo","args":[-1,[{"101":-30},{"102":0,"103":250}],[[5,2],[6,1]],-1]})"), 0);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nMoney, 50);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nQVGold, 6);
  EXPECT_EQ(hall.m_KindExper[101], 130);
  EXPECT_EQ(hall.m_KindExper[102], 100);
  EXPECT_EQ(hall.m_KindExper[103], 250);
  // 130 + 100 + 250 = 480.
  EXPECT_EQ(+g_GlobalUnit.m_UserData.dTotalExper, 480);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nLevel, 2);
  EXPECT_EQ(rank.m_nRankValue, 3);
  // Level 2 starts at ceil(2^1.9 x 100) = 374, level 3 at ceil(3^1.9 x 100) = 807.
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nExper, 480 - 374);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nNextExper, 807 - 374);
  // After the two item entries the parcel count, set to 1 above, reads 2.
  EXPECT_EQ(CParcelDlg::m_SAllParceCount, 2);
  EXPECT_EQ(tools.GetGroup(CToolItemView::GROUP_BAG).GetShownSlot(), 3) << "the bag plays its \"rescue\"";
  EXPECT_EQ(tools.GetGroup(CToolItemView::GROUP_BAG).GetShownFrame(), CCartoonItem::kPlaying);
  // Real money and gold overwrite both, and empty lists leave the parcel count at 0.
  ASSERT_EQ(Receive(R"({"func":"updataUserInfo","args":[900,[],[],12]})"), 0);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nMoney, 900);
  EXPECT_EQ(+g_GlobalUnit.m_UserData.nQVGold, 12);
  EXPECT_EQ(CParcelDlg::m_SAllParceCount, 0);
}

TEST_F(HallMatchMessages, TheServerTimeGoesToTheTitleBarClock) {
  // Reply order is hour, minute, second, year, month, day; the clock shows the first three.
  ASSERT_EQ(Receive(R"({"func":"timeFresh","args":[[10,20,30,2026,12,13]]})"), 0);
  EXPECT_STREQ(title.GetClockText().c_str(), "10:20:30");
  // The stored array is ordered differently: year at 0, month at 1, day at 3 and second at 6.
  EXPECT_EQ(hall.m_wServerTime[0], 2026);
  EXPECT_EQ(hall.m_wServerTime[1], 12);
  EXPECT_EQ(hall.m_wServerTime[3], 13);
  EXPECT_EQ(hall.m_wServerTime[6], 30);
}

TEST_F(HallMatchMessages, NoticesOneToTenAsATable) {
  struct Case {
    const char* args;
    std::string notice;  // the global box's text afterwards
    bool tips;           // the notice strip shows
  } cases[] = {
      {R"([1,"hello"])", "hello", false},
      {R"([2,"scrolling"])", "", true},
      {R"([3,[77,"boxed"]])", "boxed", false},
      {R"([4,[0,"plain"]])", "plain", false},
      {R"([5,[9,2]])", "", false},
      {R"([6,[true,"traded"]])", "traded", false},
      {R"([7,"ignored"])", "", false},
      {R"([8,"ignored"])", "", false},
      {R"([9,"ignored"])", "", false},
      {R"([10,"elsewhere"])", "elsewhere", false},
  };
  // Both the box and the strip are hidden before each case, so what shows afterwards comes from
  // that notice alone.
  for (const Case& c : cases) {
    HideNotice();
    tips._SetVisiable(false);
    ASSERT_EQ(Receive(std::string(R"({"func":"sendMsg","args":)") + c.args + "}"), 0) << c.args;
    EXPECT_EQ(Notice(), c.notice) << c.args;
    EXPECT_EQ(tips._GetVisiable(), c.tips) << c.args;
  }
  // These are the counts after the whole table. Type 5's [9,2] leaves the mail total at 9 and the
  // tool strip's mail text at 2.
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 9);
  EXPECT_TRUE(CEmailDlg::m_Static_Is_Send);
  EXPECT_STREQ(tools.GetEmailCountText().c_str(), "2");
  // None of the ten types opens a message box.
  EXPECT_EQ(hall.m_cbOnline, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HallMatchMessages, ABoxedNoticeKeepsItsIdAndAMailCountOfNoUnreadLeavesTheButton) {
  ASSERT_EQ(Receive(R"({"func":"sendMsg","args":[3,[77,"boxed"]]})"), 0);
  EXPECT_EQ(notify.GetNotifyID(), 77);
  // A second number of 0 clears the mail button text while the total still changes to 4.
  ASSERT_EQ(Receive(R"({"func":"sendMsg","args":[5,[4,0]]})"), 0);
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 4);
  EXPECT_STREQ(tools.GetEmailCountText().c_str(), "");
}

TEST_F(HallMatchMessages, ServerTextIsNeverAFormat) {
  // Format directives reach the box unchanged.
  ASSERT_EQ(Receive(R"({"func":"sendMsg","args":[1,"%s%n%d%x"]})"), 0);
  EXPECT_EQ(Notice(), "%s%n%d%x");
}

TEST_F(HallMatchMessages, ALongNoticeIsCutToItsFieldBetweenCharacters) {
  // 300 bytes: one ASCII letter, then two-byte characters, so byte 255 falls inside one.
  std::string text = "a";
  while (text.size() < 300) text += "字";
  ASSERT_EQ(Receive(R"({"func":"sendMsg","args":[1,")" + text + R"("]})"), 0);
  // Here 255 bytes are the letter plus 127 whole characters, so all 255 bytes are kept.
  EXPECT_EQ(Notice(), text.substr(0, 255));
  std::string even = "字字";
  while (even.size() < 300) even += "字";
  HideNotice();
  ASSERT_EQ(Receive(R"({"func":"sendMsg","args":[1,")" + even + R"("]})"), 0);
  // With pairs from byte 0, a 255-byte cut would split the 128th character, so the text stops at
  // 254.
  EXPECT_EQ(Notice(), even.substr(0, 254));
}

TEST_F(HallMatchMessages, TheNoticeStripFadesOutAndComesBackYellow) {
  ASSERT_EQ(Receive(R"({"func":"sendMsg","args":[2,"strip"]})"), 0);
  // The tool strip's economy ticker plays the notice as well, standing still.
  EXPECT_EQ(tools.GetTicker().GetCurrentCode(), ECONOMY_STILL);
  // Position with screen mode 1, which the fixture sets.
  EXPECT_EQ(tips._GetX(), 219);
  EXPECT_EQ(tips._GetY(), 320);
  // A fade step of 100 leaves alpha 0x64 (100) over the yellow colour, and the strip stays
  // visible.
  tips.FadeTips(100);
  EXPECT_EQ(tips.GetText().GetColor(), 0x64FCF900u);
  EXPECT_TRUE(tips._GetVisiable());
  // A further step of 20 hides the strip and restores alpha 0xFF, so the next notice starts
  // opaque.
  tips.FadeTips(20);
  EXPECT_FALSE(tips._GetVisiable());
  EXPECT_EQ(tips.GetText().GetColor(), 0xFFFCF900u);
}

}  // namespace
