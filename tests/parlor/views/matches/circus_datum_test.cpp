// The match list: groups to cards and their stacking, the sign-up records and entry conditions
// the sign-up component reads, and the version check of the match hall against the lobby.
#include "parlor/views/matches/circus_datum.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "expand/parcel_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/panels/event_notify.h"
#include "tests/engine/net/net_test_support.h"

namespace {

namespace fs = std::filesystem;

// Builds a group with the given match id and room kind, kind id 101, state 1 and the name "Cup";
// every other field keeps whatever a default-built tagGroupInfo holds.
tagGroupInfo Group(int32_t matchId, uint8_t roomKind) {
  tagGroupInfo group;
  group.nMatchID = matchId;
  group.cbRoomKind = roomKind;
  group.wKindID = 101;
  group.wState = 1;
  std::strcpy(group.szMatchName, "Cup");
  return group;
}

// Each test gets a fresh hall whose m_CircusDatum is the list under test, reached both as
// CCircusDatum and through its IItemDepict interface, and a notify box that message boxes and
// failed version checks write into.
class CircusDatumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list must be bound to its hall before any other call; the first test shows a null hall
    // is refused.
    ASSERT_TRUE(list.InitCircusDatum(&hall));
    notify.InitEventNotify();
    // g_GlobalUnit outlives the fixture, so TearDown clears this pointer and no later test reaches
    // a destroyed notify.
    g_GlobalUnit.m_pEventNotify = &notify;
  }
  void TearDown() override { g_GlobalUnit.m_pEventNotify = nullptr; }

  CHallViewItem hall;
  // Members are built in declaration order, so both references bind to hall's member only after
  // hall itself is constructed.
  CCircusDatum& list = hall.m_CircusDatum;
  IItemDepict& depict = hall.m_CircusDatum;
  CEventNotify notify;
};

TEST_F(CircusDatumTest, GroupsGoToTheCardOfTheirRoomKindAndTheCardsStack) {
  EXPECT_FALSE(CCircusDatum().InitCircusDatum(nullptr));
  // All five adds report true, yet kind 1 ends with two rows because match 10 comes twice, and the
  // group of kind 3 lands nowhere because no card of kind 3 exists.
  for (const tagGroupInfo& group : {Group(30, 1), Group(10, 1), Group(20, 4), Group(10, 1), Group(99, 3)}) {
    EXPECT_TRUE(list.AddGroupItem(&group));
  }
  EXPECT_FALSE(list.AddGroupItem(nullptr));
  EXPECT_EQ(list.CardOfKind(1)->GetFieldCount(), 2u);
  EXPECT_EQ(list.CardOfKind(4)->GetFieldCount(), 1u);
  // The card of kind 2 exists but holds no row; a kind without a card gives nullptr.
  EXPECT_EQ(list.CardOfKind(2)->GetFieldCount(), 0u);
  EXPECT_EQ(list.CardOfKind(3), nullptr);

  EXPECT_TRUE(list.ShowCircusDatum(true));
  EXPECT_TRUE(list._GetVisiable());
  EXPECT_TRUE(hall.m_CircusFrame._GetVisiable()) << "the hall's scroll view follows the list";
  // An empty card stays hidden even while the list shows.
  EXPECT_FALSE(list.CardOfKind(2)->_GetVisiable());
  // The first shown card sits at x 22, y 6, and each following card starts 10 below the bottom of
  // the one above: a card at y 6 with height h puts the next at 6 + h + 10.
  EXPECT_EQ(list.CardOfKind(1)->_GetX(), 22);
  EXPECT_EQ(list.CardOfKind(1)->_GetY(), 6);
  const float firstBottom = list.CardOfKind(1)->_GetY() + list.CardOfKind(1)->_GetHeight();
  EXPECT_EQ(list.CardOfKind(4)->_GetY(), firstBottom + 10);
  // The bottom of the cards is the last card's top plus the bottom of its rows, not its full
  // height.
  EXPECT_EQ(list.GetCardsBottom(), list.CardOfKind(4)->_GetY() + list.CardOfKind(4)->RowsBottom());

  // With card 1 empty the next card shown takes y 16.
  list.RemoveGroupItem(10);
  list.RemoveGroupItem(30);
  EXPECT_EQ(list.CardOfKind(4)->_GetY(), 16);
  EXPECT_TRUE(list.ShowCircusDatum(false));
  EXPECT_FALSE(list._GetVisiable());
  EXPECT_FALSE(hall.m_CircusFrame._GetVisiable());
  // With every card empty there is no bottom at all, so it reads 0.
  list.RemoveGroupItem(20);
  EXPECT_EQ(list.GetCardsBottom(), 0);
}

TEST_F(CircusDatumTest, AFreshRecordRefreshesTheRowAndTheStoredGroup) {
  tagGroupInfo stored = Group(3101, 2);
  // nValueB and cbValueE are set so the update can be seen replacing them in the stored copy.
  stored.nValueB = 1;
  stored.cbValueE = 7;
  g_GlobalUnit.m_CircusStore.AddGroup(&stored);
  list.AddGroupItem(&stored);
  // The fresh record leaves cbRoomKind unset, so the row's state can only apply through the room
  // kind already stored.
  tagGroupInfo fresh;
  fresh.nSignCount = 44;
  fresh.nValueB = 9;
  std::strcpy(fresh.szDescribe, "21:00");
  fresh.wState = 6;
  EXPECT_TRUE(list.UpdateGroupItem(3101, &fresh));
  // Unary plus turns the field into a plain promoted value before EXPECT_EQ takes its arguments by
  // reference.
  EXPECT_EQ(+g_GlobalUnit.m_CircusStore.FindGroup(3101)->nValueB, 9);
  CFieldItem* row = list.CardOfKind(2)->FindFieldItem(3101);
  EXPECT_STREQ(row->GetCountText().GetText().c_str(), "44");
  EXPECT_STREQ(row->GetDescribeText().GetText().c_str(), "21:00");
  EXPECT_EQ(row->GetState(), 6) << "the stored room kind makes the state apply";
  // A match id that has no row is refused.
  EXPECT_FALSE(list.UpdateGroupItem(3102, &fresh));
  // A group sent anew goes to its card and shows the list.
  tagGroupInfo again = Group(3103, 4);
  list.UpdateGroupList(&again);
  EXPECT_NE(list.CardOfKind(4)->FindFieldItem(3103), nullptr);
  EXPECT_TRUE(list._GetVisiable());
}

TEST_F(CircusDatumTest, SignUpRecordsAsTheComponentAndTheHallUseThem) {
  const tagGroupInfo group = Group(10, 1);
  list.AddGroupItem(&group);
  // With no sign-up record the flag reads 0 and both setters refuse.
  EXPECT_EQ(depict.GetSignFlag(10), 0);
  EXPECT_FALSE(depict.SetSignState(10, 4)) << "no record yet";
  EXPECT_FALSE(depict.SetSignValue(10, 4));
  tagSignInfo sign;
  sign.nMatchID = 10;
  sign.llItemSerial = 5;
  sign.cbState = 6;
  sign.nValue = 0x1203;
  EXPECT_TRUE(depict.AddSignInfo(&sign));
  // nValue 0x1203 reads back as flag 0x03: the upper part 0x12 is dropped.
  EXPECT_EQ(depict.GetSignFlag(10), 0x03);
  EXPECT_EQ(list.CardOfKind(1)->FindFieldItem(10)->GetState(), 6) << "row states re-applied";
  sign.cbState = 7;
  sign.nValue = 3;
  sign.llItemSerial = 6;
  // A second record for the same match replaces the first: the count stays 1 and the serial
  // becomes 6.
  EXPECT_TRUE(depict.AddSignInfo(&sign));
  EXPECT_EQ(list.GetSignCount(), 1u) << "one record a match";
  EXPECT_EQ(+list.FindSign(10)->llItemSerial, 6);
  EXPECT_EQ(list.CardOfKind(1)->FindFieldItem(10)->GetState(), 7);
  EXPECT_TRUE(depict.IsCircusStarted(10)) << "state 7 runs whatever the group says";
  // These setters change only the stored record; the row keeps state 7 and the flag now reads 2.
  EXPECT_TRUE(depict.SetSignState(10, 4));
  EXPECT_TRUE(depict.SetSignValue(10, 2));
  EXPECT_EQ(list.CardOfKind(1)->FindFieldItem(10)->GetState(), 7) << "the record alone changed";
  EXPECT_EQ(depict.GetSignFlag(10), 2);
  // SetCircusState returns false yet sets the row to 5; state 9 lies outside 1 to 7 and leaves the
  // row at 5.
  EXPECT_FALSE(depict.SetCircusState(10, 5));
  EXPECT_EQ(list.CardOfKind(1)->FindFieldItem(10)->GetState(), 5);
  EXPECT_FALSE(depict.SetCircusState(10, 9));
  EXPECT_EQ(list.CardOfKind(1)->FindFieldItem(10)->GetState(), 5);
  // Removing an existing record also returns false; whether a record was removed shows only in
  // FindSign.
  EXPECT_FALSE(depict.DeleteSignInfo(10));
  EXPECT_EQ(list.FindSign(10), nullptr);
  EXPECT_FALSE(depict.DeleteSignInfo(11));
  // A match the store does not know is not started and has type 0.
  EXPECT_FALSE(depict.IsCircusStarted(12345));
  EXPECT_EQ(depict.GetCircusType(12345), 0);
}

TEST_F(CircusDatumTest, TheGroupsStateAndTypeAsTheComponentReadsThem) {
  // Only the global store gets this group and the list has no row for it, so both calls below read
  // the store.
  tagGroupInfo group = Group(3201, 1);
  group.wEnterKind = 1;
  group.wState = 2;
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  // With wEnterKind 1 and wState 2 the group counts as started and its type reads 2.
  EXPECT_TRUE(depict.IsCircusStarted(3201));
  EXPECT_EQ(depict.GetCircusType(3201), 2);
}

TEST_F(CircusDatumTest, EntryConditionsAsATable) {
  CParcelDlg bag;
  bag.InitParcelDlg(&g_GlobalUnit);
  // The bag is a local, so its global pointer is cleared at the end of the test.
  g_GlobalUnit.m_pParcelDlg = &bag;
  // Money 300 is the limit for the fee condition: 100 times 3 is met, 100 times 4 is not.
  g_GlobalUnit.m_UserData.nMoney = 300;
  // NewEnterFor hands out a slot in the list's condition table, which the lambda fills; ASSERT_NE
  // inside the void lambda leaves only the lambda, not the test.
  auto add = [&](int32_t id, uint16_t type, uint16_t amount, const char* text, uint8_t must, uint16_t item = 0) {
    tagEnterFor* condition = list.NewEnterFor();
    ASSERT_NE(condition, nullptr);
    condition->nConditionID = id;
    condition->wType = type;
    condition->wAmount = amount;
    condition->wItemID = item;
    condition->cbMust = must;
    std::strcpy(condition->szContent, text);
    std::strcpy(condition->szDisplay, "2,1|3,1");
  };
  add(1, 6, 0, "免费报名", 0);
  add(2, 1, 100, "报名费%s金币(%s)", 1);
  add(3, 4, 1, "参赛券%s张", 0, 301);
  add(4, 2, 1, "stored", 0);
  add(5, 1, 100, "%n%s%x", 0);
  // The required amount is wAmount times the count, and each %s in the text becomes that product:
  // id 2 with count 3 needs 300 and reads "报名费300金币(300)". cbMust 1 gives optional 0 and cbMust 0
  // gives optional 1. Type 6 is met without cost. The item condition (type 4) fails with an empty
  // bag. Type 2 fails with empty text. Any % sequence other than %s stays literal.
  struct Case {
    int32_t id;
    int32_t count;
    bool met;
    const char* text;
    uint8_t optional;
  } cases[] = {
      {1, 1, true, "免费报名", 1},
      {2, 3, true, "报名费300金币(300)", 0},
      {2, 4, false, "报名费400金币(400)", 0},
      {3, 2, false, "参赛券2张", 1},
      {4, 1, false, "", 1},
      {5, 1, true, "%n100%x", 1},  // a server's text is never a format
  };
  for (const Case& c : cases) {
    tagEnterOption answer;
    // szText is filled with 'z' and has no terminator, so a passing EXPECT_STREQ shows every case
    // writes a terminated string, even id 4's empty one.
    std::memset(answer.szText, 'z', sizeof answer.szText);
    // A preset wConditionID that survives every case shows CheckEnterFor never writes that field.
    answer.wConditionID = 4711;
    EXPECT_EQ(depict.CheckEnterFor(c.id, c.count, &answer), c.met) << c.id << "x" << c.count;
    EXPECT_STREQ(answer.szText, c.text) << c.id;
    EXPECT_EQ(answer.cbOptional, c.optional) << c.id;
    EXPECT_EQ(answer.wConditionID, 4711) << "left to the caller";
  }
  // With the items in the bag, the item condition is met.
  if (bag.SetUserItem(301, 2) && bag.HaveUserItem(301, 2)) {
    tagEnterOption held;
    EXPECT_TRUE(depict.CheckEnterFor(3, 2, &held));
    EXPECT_FALSE(depict.CheckEnterFor(3, 3, &held));
  }
  tagEnterOption answer;
  // Unknown ids leave the answer alone.
  std::strcpy(answer.szText, "kept");
  // An unknown id returns false and does not touch the answer.
  EXPECT_FALSE(depict.CheckEnterFor(77, 1, &answer));
  EXPECT_STREQ(answer.szText, "kept");
  EXPECT_EQ(depict.GetEnterForType(2), 1);
  // An unknown id reads as type 0xFFFF rather than 0, since 0 could be a real type.
  EXPECT_EQ(depict.GetEnterForType(77), 0xFFFF);
  char text[32];
  // GetEnterForText copies the condition's szDisplay, not its szContent.
  EXPECT_TRUE(depict.GetEnterForText(2, text));
  EXPECT_STREQ(text, "2,1|3,1");
  EXPECT_FALSE(depict.GetEnterForText(77, text));
  g_GlobalUnit.m_pParcelDlg = nullptr;
}

TEST_F(CircusDatumTest, TheAmountCannotRunPastTheAnswersText) {
  tagEnterFor* condition = list.NewEnterFor();
  condition->nConditionID = 9;
  condition->wType = 1;
  condition->wAmount = 65535;
  // Fills szContent with back-to-back "%s" pairs, stopping before the last two bytes.
  for (size_t i = 0; i + 2 < sizeof condition->szContent; i += 2) std::memcpy(condition->szContent + i, "%s", 2);
  tagEnterOption answer;
  // Each %s expands to the product 65535 × 65535, many digits per two-byte pattern, so the
  // expanded text is far longer than szText; the answer must be cut to exactly sizeof szText - 1
  // characters.
  depict.CheckEnterFor(9, 65535, &answer);
  EXPECT_EQ(std::strlen(answer.szText), sizeof answer.szText - 1);
}

TEST_F(CircusDatumTest, MessagesGoToTheLobbysBoxUnlessItShows) {
  g_GlobalUnit.m_cbScreenMode = 1;
  // The first argument never reaches the box; the second becomes its text.
  depict.MessageBox("ignored", "first", 2);
  EXPECT_TRUE(notify._GetVisiable());
  EXPECT_STREQ(notify.GetNotifyText().c_str(), "first");
  EXPECT_STREQ(notify.GetIconName().c_str(), "QV\\exitwnd\\normal.png") << "style 2 | screen mode 1";
  // While the box is still visible, a second message is dropped rather than queued.
  depict.MessageBox("ignored", "second", 1);
  EXPECT_STREQ(notify.GetNotifyText().c_str(), "first") << "dropped while the box shows";
}

TEST_F(CircusDatumTest, AWithdrawnMatchIsFiredWithItsWholeValue) {
  // Records the match id and kind of the last CircusEvent it receives, starting from values the
  // event cannot produce by accident.
  struct Listener {
    NEngine::TResult On(const CircusEvent& event) {
      value = event.m_llMatchID;
      kind = event.m_nKind;
      return NEngine::TR_HANDLED;
    }
    int64_t value = 0;
    int kind = -9;
  } listener;
  list.HookEvent("EVT_CLOSE_CIRCUS", NEngine::TCallBack(&Listener::On, &listener));
  // 5000000001 is above 2147483647, so narrowing the id to 32 bits anywhere on the way would
  // change the value received.
  depict.CloseCircus(5000000001LL);
  EXPECT_EQ(listener.value, 5000000001LL);
  EXPECT_EQ(listener.kind, 0);
}

// Copies the stand-in match hall into `folder` as `name` with the given file version.
void PutProgram(const fs::path& folder, const char* name, const uint32_t version[4]) {
  // Reads the whole binary named by QV_TOURNEY_STAND_IN into memory.
  std::ifstream in(QV_TOURNEY_STAND_IN, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char signature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
  // Only the first occurrence of this four-byte marker is patched.
  const size_t at = bytes.find(std::string(signature, 4));
  ASSERT_NE(at, std::string::npos);
  // Packs the version into two 32-bit words, major << 16 | minor and build << 16 | revision: {1,
  // 2, 3, 4} gives 0x00010002 and 0x00030004.
  const uint32_t ms = version[0] << 16 | version[1], ls = version[2] << 16 | version[3];
  // The two words go 8 and 12 bytes past the marker, in the machine's own byte order, since memcpy
  // copies them as they are.
  std::memcpy(&bytes[at + 8], &ms, 4);
  std::memcpy(&bytes[at + 12], &ls, 4);
  // The temporary stream writes the bytes and closes when the full expression ends.
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

TEST_F(CircusDatumTest, TheMatchHallsVersionAgainstTheLobbysFromTheFilesOnDisk) {
  // The test moves into the scratch folder, writes both programs there, and returns to the
  // previous directory at the end.
  const fs::path folder = qvtest::ScratchFolder();
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  const uint32_t lobby[4] = {1, 2, 3, 4};
  PutProgram(folder, "Parlor.exe", lobby);
  struct Case {
    const char* what;
    uint32_t circus[4];  // major 0xFFFF: no Tourney.exe
    bool passes;
    const char* message;
  } cases[] = {
      {"older", {1, 2, 2, 9}, false, "比赛大厅版本过低...请更新\n当前游戏大厅版本:1.2.3.4\n当前比赛大厅版本:1.2.2.9"},
      {"equal", {1, 2, 3, 4}, true, ""},
      {"another revision", {1, 2, 3, 0}, true, ""},
      {"newer", {1, 3, 0, 0}, false, "比赛大厅版本过低...请更新\n当前游戏大厅版本:1.2.3.4\n当前比赛大厅版本:1.3.0.0"},
      {"missing", {0xFFFF, 0, 0, 0}, false, "比赛大厅版本过低...请更新\n当前游戏大厅版本:1.2.3.4\n当前比赛大厅版本:0.0.0.0"},
  };
  // Match 3301 has to be in the store so OnSignCircus has a match to check against.
  tagGroupInfo group = Group(3301, 1);
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  for (const Case& c : cases) {
    // fs::remove returns false without raising an error when there is no file, so the "missing"
    // case starts clean.
    fs::remove(folder / "Tourney.exe");
    if (c.circus[0] != 0xFFFF) PutProgram(folder, "Tourney.exe", c.circus);
    // The box is hidden and cleared so each case reads only the message it produced itself.
    notify._SetVisiable(false);
    notify.ShowNotify("", 0, 0);
    EXPECT_EQ(list.CheckCircusVersion(), c.passes) << c.what;
    EXPECT_EQ(notify._GetVisiable(), !c.passes) << c.what;
    EXPECT_STREQ(notify.GetNotifyText().c_str(), c.message) << c.what;
    // A row's sign-up runs the same check first: refused, it answers -1.
    const NEngine::TResult answer = list.OnSignCircus(CircusEvent(101, 3301, 1));
    // A refused check returns something other than TR_HANDLED.
    EXPECT_EQ(answer == NEngine::TR_HANDLED, c.passes) << c.what;
  }
  ASSERT_EQ(chdir(previous), 0);
}

TEST_F(CircusDatumTest, ARowEventOfNoMatchRunsNoVersionCheck) {
  const fs::path folder = qvtest::ScratchFolder();
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  const uint32_t lobby[4] = {1, 2, 3, 4};
  PutProgram(folder, "Parlor.exe", lobby);
  // With -1 in either of the first two arguments the event is handled at once; no check runs and
  // the box stays hidden.
  EXPECT_EQ(list.OnSignCircus(CircusEvent(-1, 3301, 1)), NEngine::TR_HANDLED);
  EXPECT_EQ(list.OnSignCircus(CircusEvent(101, -1, 1)), NEngine::TR_HANDLED);
  EXPECT_FALSE(notify._GetVisiable());
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

namespace {

// The sign-up window as the list sees it, recording what it is asked.
class FakeSignCircus : public ISignCircus {
 public:
  // Every method reports success except MakeMD5, and each records just enough for the tests to
  // check what the list passed.
  bool IsValid() override { return true; }
  bool ShowSign(int command) override {
    shown = command;
    return true;
  }
  // Joins all arguments into one string so a single comparison checks host, port, match, account,
  // key and flag.
  bool Connect(const char* host, uint16_t port, int32_t matchId, const char* account, const char* key,
               uint8_t flag) override {
    connected = std::string(host) + ":" + std::to_string(port) + " " + std::to_string(matchId) + " " + account + " " +
                key + " " + std::to_string(flag);
    return true;
  }
  bool SetMatchInfo(const tagSignMatchInfo* match) override {
    matchId = match->nMatchID;
    continued = match->bContinue;
    buttonState = match->nButtonState;
    return true;
  }
  bool SetItemSink(IItemDepict* itemSink) override {
    sink = itemSink;
    return true;
  }
  bool SetSignText(const char*) override { return true; }
  // Writes nothing and returns false, so the digest seen in Connect comes from szPassMD5 in the
  // user data, not from this call.
  bool MakeMD5(const char*, char*) override { return false; }

  // The defaults of -1 and nullptr show whether a call happened at all.
  int shown = -1;
  std::string connected;
  int32_t matchId = 0;
  int continued = -1;
  int32_t buttonState = -1;
  IItemDepict* sink = nullptr;
};

// A withdrawal asks the sign-up window to connect to the match's own route with the password's
// digest: the password itself never leaves the lobby.
TEST_F(CircusDatumTest, AWithdrawalConnectsToTheMatchsRouteWithTheDigest) {
  FakeSignCircus sign;
  // Binding hands the list itself to the window as its item sink.
  list.BindSignCircus(&sign);
  EXPECT_EQ(sign.sink, &depict);
  std::strcpy(g_GlobalUnit.m_UserData.szAccount, "alice");
  std::strcpy(g_GlobalUnit.m_UserData.szPassword, "pw");
  std::strcpy(g_GlobalUnit.m_UserData.szPassMD5, "8b1a9953c4611296a827abf8c47804d7");
  tagGroupInfo group = Group(3401, 1);
  std::strcpy(group.szRouteHost, "10.0.0.5");
  group.wRoutePort = 7100;
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  // The route host and port come from the stored group, and the key passed is szPassMD5, never
  // szPassword.
  EXPECT_EQ(list.OnExitCircus(CircusEvent(101, 3401, 0)), NEngine::TR_HANDLED);
  EXPECT_EQ(sign.connected, "10.0.0.5:7100 3401 alice 8b1a9953c4611296a827abf8c47804d7 0");
  sign.connected.clear();
  // A match the store lacks returns -1 and connects nothing.
  EXPECT_EQ(list.OnExitCircus(CircusEvent(101, 3499, 0)), static_cast<NEngine::TResult>(-1)) << "unknown match";
  // An event without a kind is handled without connecting.
  EXPECT_EQ(list.OnExitCircus(CircusEvent(-1, 3401, 0)), NEngine::TR_HANDLED);
  EXPECT_EQ(sign.connected, "");
  // The activity strip opens a match's window without the version check, taking its continue flag.
  group.nMatchID = 3402;
  group.nFlag = 1;
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  EXPECT_TRUE(list.ShowSignWindow(3402));
  EXPECT_EQ(sign.matchId, 3402);
  EXPECT_EQ(sign.continued, 1);
  EXPECT_EQ(sign.buttonState, 0);
  // The window opens with command 5 and button state 0.
  EXPECT_EQ(sign.shown, 5);
  EXPECT_FALSE(list.ShowSignWindow(3499));
}

TEST_F(CircusDatumTest, TheLobbyAroundTheListAsTheComponentAsksForIt) {
  // The entering picture and its game text follow the first argument.
  depict.ShowEnterStatus(true, "game");
  EXPECT_TRUE(hall.m_imgEntering._GetVisiable());
  EXPECT_STREQ(hall.m_txtEnterGame.GetText().c_str(), "game");
  depict.ShowEnterStatus(false, "game");
  EXPECT_FALSE(hall.m_imgEntering._GetVisiable());
  hall.m_UserRegedit._SetVisiable(false);
  hall.m_UserRegeditTips._SetVisiable(true);
  // Shows the register panel and hides its tips, whatever their visibility was before.
  depict.ShowUserRegedit();
  EXPECT_TRUE(hall.m_UserRegedit._GetVisiable());
  EXPECT_FALSE(hall.m_UserRegeditTips._GetVisiable());
  tagStartInfo start;
  start.wKindID = 77;
  start.nMatchID = 3501;
  std::strcpy(start.szLoginToken, "t");
  // The start block is kept in the list for a later EnterCircus.
  EXPECT_TRUE(depict.SetStartInfo(&start));
  EXPECT_EQ(+list.GetStartBlock().nMatchID, 3501);
  EXPECT_STREQ(list.GetStartBlock().szLoginToken, "t");
}

}  // namespace
