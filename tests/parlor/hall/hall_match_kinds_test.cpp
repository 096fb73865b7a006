// The match kinds in the hall: the kinds the match store reports become items of the match-kind
// strip, a picked kind asks the hall server for its groups once its module is ready (and is not
// examined again), and the match list's sign-up question.
#include "tests/parlor/hall/messages/hall_server_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/events/input_events.h"

#include "parlor/hall/matches/circus_event.h"
#include "parlor/rooms/modules/game_module_check.h"
#include "parlor/support/game_room_feed.h"
#include "parlor/views/matches/mete_vision.h"

namespace {

class HallMatchKinds : public qvtest::HallMessageFixture {
 protected:
  void SetUp() override {
    HallMessageFixture::SetUp();
    g_GlobalUnit.m_CircusStore.m_pCircusSink = &hall;
  }
  void TearDown() override {
    g_GlobalUnit.m_CircusStore.m_pCircusSink = nullptr;
    HallMessageFixture::TearDown();
  }
};

TEST_F(HallMatchKinds, EachStoredKindBecomesAnItemOfTheStripInListModeOnly) {
  strip._SetVisiable(true);
  strip.SetListMode(1);
  tagCircusKind kinds[2];
  kinds[0].wKindID = 7201;
  kinds[0].nValue = 4;
  kinds[1].wKindID = 7202;
  kinds[1].nValue = 0;
  for (tagCircusKind& kind : kinds) EXPECT_TRUE(hall.InsertCircusKind(&kind));
  const std::vector<tagKindItem*>& shown = strip.ShownKinds();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->nKindID, 7201);
  EXPECT_EQ(shown[0]->nValue, 4);
  EXPECT_EQ(+shown[0]->cbFlags, 4) << "made locked (5); its state unlocks it";
  EXPECT_EQ(shown[1]->nKindID, 7202);
  EXPECT_EQ(shown[1]->nValue, 0);
  EXPECT_EQ(+strip.GetHoverIndex(), 1) << "the visible strip highlights the kind whose state came last";

  // Out of list mode, or without a kind, nothing is added; the sink reports success all the same.
  strip.SetListMode(0);
  tagCircusKind kind;
  kind.wKindID = 7203;
  EXPECT_TRUE(hall.InsertCircusKind(&kind));
  EXPECT_TRUE(hall.InsertCircusKind(nullptr));
  EXPECT_EQ(strip.ShownKinds().size(), 2u);
}

// A kind list replaces the strip's kinds: a kind whose picture does not load leaves the strip
// (the tests' hall has no engine, so none loads), and the kinds stay in the store to be picked.
TEST_F(HallMatchKinds, AKindListEmptiesTheStripAndKindsWithoutPicturesStayOff) {
  strip.NewKindItem()->nKindID = 1;
  ASSERT_EQ(Receive(R"({"func":"CircusKindList","args":[[[7201,1,"ddz","c1",4],[7202,2,"mj","c2",0]]]})"), 0);
  EXPECT_TRUE(strip.ShownKinds().empty());
  EXPECT_TRUE(strip.IsListMode());
  EXPECT_NE(g_GlobalUnit.m_CircusStore.FindKind(7202), nullptr);
}

// The match list asks before a sign-up: only a match of the match store goes ahead.
TEST_F(HallMatchKinds, ASignUpGoesAheadOnlyForAStoredMatch) {
  tagGroupInfo group;
  group.nMatchID = 7250;
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  struct Case {
    const NEngine::CEventArgs* event;
    NEngine::TResult result;
  };
  const CircusEvent stored(1, 7250, 1), unknown(1, 7251, 1);
  const NEngine::CEventArgs notAMatchEvent;
  const Case cases[] = {
      {&stored, NEngine::TR_HANDLED}, {&unknown, NEngine::TR_UNHANDLED}, {&notAMatchEvent, NEngine::TR_UNHANDLED}};
  // As the hall's build hooks it.
  list.HookEvent("SGIN_Circus", NEngine::TCallBack(&CHallViewItem::OnSignCircusCheck, &hall));
  for (const Case& c : cases) EXPECT_EQ(list.FireEvent("SGIN_Circus", *c.event), c.result);
}

// A module name that cannot become a file name with its ".dll" is refused before any file is
// looked at: nothing is asked for and no module is offered for download.
TEST_F(HallMatchKinds, AKindWhoseModuleNameDoesNotFitIsRefused) {
  tagCircusKind* kind = g_GlobalUnit.m_CircusStore.NewKind();
  ASSERT_NE(kind, nullptr);
  kind->wKindID = 7240;
  std::memset(kind->szModuleName, 'a', 60);
  hall.GetFileUpdate()._SetVisiable(false);
  EXPECT_FALSE(hall.RequestGroupList(7240));
  EXPECT_FALSE(hall.GetFileUpdate()._GetVisiable());
  EXPECT_NE(+hall.GetFileUpdate().GetRecord().wKindID, 7240);
  EXPECT_FALSE(hall.IsKindReady(7240));
}

// A click on a row's state button, as the mouse gives it.
void ClickState(CFieldItem* row) {
  ASSERT_NE(row, nullptr);
  NEngine::SMouseEvent click;
  click.m_pObject = &row->GetStateButton();
  row->GetStateButton().FireEvent("EVT_LCLICK", click);
}

// A row's sign-up opens the sign-up component's window only for a match the store holds.
TEST_F(HallMatchKinds, ARowsSignUpReachesTheSignUpWindowOnlyForAStoredMatch) {
  ASSERT_TRUE(list.LoadDepict(QV_DEPICT_DLL));
  // The version check reads the programs of the current folder: none here, so both read 0.0.0.0.
  const std::string folder = qvtest::ScratchFolder();
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  std::strcpy(g_GlobalUnit.m_UserData.szAccount, "alice");
  std::strcpy(g_GlobalUnit.m_UserData.szPassMD5, qvtest::kPasswordDigest);
  std::strcpy(g_GlobalUnit.m_UserData.szNickName, "Al");
  tagGroupInfo group;
  group.nMatchID = 7260;
  group.cbRoomKind = 1;
  group.wKindID = 7201;
  group.wRoutePort = 7300;
  std::strcpy(group.szRouteHost, "10.0.0.5");
  std::strcpy(group.szMatchName, "Cup");
  std::strcpy(group.szDescribe, "20:30");
  std::strcpy(group.szDescribe2, "[[1,1]]");
  group.nMaxPlayers = -1;
  group.nValueB = 8;
  group.wState = 2;
  group.wEnterKind = 3;
  group.nPageFlag = 4;
  tagGroupInfo unstored = group;
  unstored.nMatchID = 7261;
  list.AddGroupItem(&unstored);
  ClickState(list.CardOfKind(1)->FindFieldItem(7261));
  EXPECT_EQ(list.GetSignRecord().nMatchID, 0) << "a match the store does not hold opens nothing";

  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  list.AddGroupItem(&group);
  ClickState(list.CardOfKind(1)->FindFieldItem(7260));
  const tagSignMatchInfo& record = list.GetSignRecord();
  EXPECT_EQ(+record.nMatchID, 7260);
  EXPECT_EQ(+record.wKindID, 7201);
  EXPECT_EQ(+record.wServerPort, 7300);
  EXPECT_STREQ(record.szServerAddr, "10.0.0.5");
  EXPECT_STREQ(record.szMatchName, "Cup");
  EXPECT_STREQ(record.szStartTime, "20:30");
  EXPECT_STREQ(record.szEnterFor, "[[1,1]]");
  EXPECT_EQ(+record.nMaxPlayers, -1);
  EXPECT_EQ(+record.nPlayingCount, 8);
  EXPECT_EQ(+record.wMatchType, 2);
  EXPECT_EQ(+record.wGroupState, 3);
  EXPECT_EQ(+record.nPageFlag, 4);
  EXPECT_EQ(+record.nButtonState, 2) << "the row of a free sign-up";
  EXPECT_STREQ(record.szSignAccount, "alice");
  EXPECT_STREQ(record.szSignKey, qvtest::kPasswordDigest);
  EXPECT_STREQ(record.szNickName, "Al");
  ASSERT_EQ(chdir(previous), 0);
}

class HallMatchKindsServer : public qvtest::HallServerFixture {
 protected:
  void SetUp() override {
    HallServerFixture::SetUp();
    g_GlobalUnit.m_CircusStore.m_pCircusSink = &hall;
    qvtest::LoadEmptyGamesList();
  }
  void TearDown() override {
    g_GlobalUnit.m_CircusStore.m_pCircusSink = nullptr;
    HallServerFixture::TearDown();
  }
  NEngine::TResult Select(uint8_t type, int32_t value) { return hall.OnKindSelect(VisionEvent(type, value)); }
  size_t GroupRequests() { return RequestArgs("groupListGet").size(); }
};

TEST_F(HallMatchKindsServer, APickedKindAsksForItsGroupsOnceItsModuleIsReady) {
  qvtest::ProgramFolder folder;
  folder.AddReadyModule("cardgame");
  LogIn(R"({"accounts": {"alice": {"password": "pw"}},
            "hall": {"pushes": [{"send": {"build": "CircusKindList", "with": {"kinds":
                                   [[7301, 1, "cardgame", "Cards", 1], [7302, 2, "missing", "Other", 1],
                                    [7303, 3, "../cardgame", "Away", 1]]}}}]}})");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return g_GlobalUnit.m_CircusStore.FindKind(7303) != nullptr; }));
  tagGroupInfo stale;
  stale.nMatchID = 1;
  stale.cbRoomKind = 2;
  list.AddGroupItem(&stale);

  // The kind's cards are emptied, its groups asked for, and the answer fills the match list.
  EXPECT_EQ(Select(VisionEvent::KIND_MATCH, 7301), 0);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return g_GlobalUnit.m_cbViewMode == 32; }));
  EXPECT_EQ(list.CardOfKind(2)->FindFieldItem(1), nullptr);
  EXPECT_GT(list.CardOfKind(1)->GetFieldCount(), 0u);
  EXPECT_EQ(banner.GetKind(), 7301);
  EXPECT_TRUE(hall.IsKindReady(7301));

  // Found ready once, its files are not examined again.
  std::filesystem::remove_all(folder.path() / "games");
  EXPECT_EQ(Select(VisionEvent::KIND_MATCH, 7301), 0);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return GroupRequests() == 2; }));

  // A kind whose module is missing goes to the module updater, as a game named by its caption.
  hall.GetFileUpdate()._SetVisiable(false);
  EXPECT_TRUE(hall.RequestGroupList(7302));
  const CFileUpdate& updater = hall.GetFileUpdate();
  EXPECT_TRUE(updater._GetVisiable());
  EXPECT_EQ(updater.GetParts(), kModuleDllStale | kModuleMfdStale | kModuleAudStale);
  EXPECT_EQ(+updater.GetRecord().wKindID, 7302);
  EXPECT_EQ(+updater.GetRecord().wGameID, 7302);
  EXPECT_STREQ(updater.GetRecord().szGameName, "Other");
  EXPECT_STREQ(updater.GetRecord().szModuleName, "missing.dll");
  EXPECT_FALSE(hall.IsKindReady(7302));
  // A kind the store does not hold, or whose module name leaves the games folder, asks for nothing.
  EXPECT_FALSE(hall.RequestGroupList(7399));
  EXPECT_FALSE(hall.RequestGroupList(7303));
  // The strip's choice of nothing, or of a match kind in the high bits, asks for nothing either.
  EXPECT_EQ(Select(VisionEvent::KIND_NONE, 7301), 0);
  EXPECT_EQ(Select(VisionEvent::KIND_MATCH, 7301 << 16), 0);

  // A last request for the ready kind shows that none of these reached the server.
  EXPECT_TRUE(hall.RequestGroupList(7301));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return GroupRequests() == 3; }));
  Json::Value expected(Json::arrayValue);
  expected.append(7301);
  expected.append(0);
  for (const Json::Value& args : RequestArgs("groupListGet")) EXPECT_EQ(args, expected) << args.toStyledString();

  // The updater installs the missing module: the kind that waited for it asks for its groups.
  folder.AddReadyModule("missing");
  hall.OnModuleInstalled(ModuleInstalledEvent(updater.GetRecord()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return GroupRequests() == 4; }));
  EXPECT_EQ(RequestArgs("groupListGet").back()[0u].asInt(), 7302);
  EXPECT_TRUE(hall.IsKindReady(7302));
}

}  // namespace
