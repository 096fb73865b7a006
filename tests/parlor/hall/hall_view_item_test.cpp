/*
 * Tests CHallViewItem in two ways: on a bare hall, and through a fixture that builds the hall
 * under a UI root. On a bare hall they check the interface lookup by id and version, the starting
 * field values and the singleton pointer. Through the fixture they check the child order, what
 * starts shown, which named events call back into the hall, the scroll bars and the pointers
 * handed to the hall's message handlers. The fixture adds the hall to the root first, then builds
 * the global views and initialises the hall view. TearDown releases the global views so the next
 * SetUp builds them again. HookPeek reads a set's callback table to find which object a named
 * event calls.
 */
#include "parlor/hall/hall_view_item.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/elements/ui_root.h"
#include "engine/widgets/edit.h"
#include "engine/widgets/tree_ctrl.h"
#include "expand/email_dlg.h"
#include "expand/expand_events.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"

namespace {

// Reads the callback a set holds for a name, through the set's own (protected) table.
struct HookPeek : NEngine::CEventSet {
  // The pointer to member is named through the derived struct, which the language allows for a
  // protected base member, and then applied to any CEventSet. It returns null when no entry has
  // the name; otherwise it returns the target object of the stored callback.
  static void* Target(NEngine::CEventSet& source, const char* name) {
    auto& table = source.*(&HookPeek::m_mapCallBacks);
    const int slot = table.Find(BaseString(name));
    // Find gives a negative slot when the name is absent, and that case becomes null.
    return slot < 0 ? nullptr : table.GetAt(slot)->m_Value.GetTarget();
  }
};

class HallViewItemTest : public ::testing::Test {
 protected:
  // SetUp adds the hall to the root first, then builds the global views, and only then initialises
  // the hall view with 1.
  void SetUp() override {
    root_.AddChildAt(&hall_, 0);
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root_, "login", "caption"));
    ASSERT_TRUE(hall_.InitHallView(1));
  }
  // Releases the global views each SetUp built, so every test starts with none.
  void TearDown() override { g_GlobalUnit.ReleaseGlobalViews(); }

  // root_ is declared before hall_, so it is destroyed after the hall it holds.
  NEngine::CUIRoot root_;
  CHallViewItem hall_;
};

// Versions 0x01010100 and 0x010101FF both match, while 0x01020100 and 0x02010100 get null.
// IID_IUnknownEx answers with the IPipeSink base, and an unknown GUID gets null.
TEST(HallInterfacesTest, AnswersItsThreeIdsByVersionAndIUnknownExAsThePipeSink) {
  CHallViewItem hall;
  // Each pointer is cast to its base before it becomes void*, so the check compares the exact base
  // subobject address, which differs between bases.
  void* pipe = static_cast<IPipeSink*>(&hall);
  void* idler = static_cast<IIdlerToySink*>(&hall);
  void* circus = static_cast<ICircusToySink*>(&hall);
  struct Case {
    GUID id;
    DWORD version;
    void* expected;
  } cases[] = {
      {IID_IPipeSink, 0x01010100, pipe},        {IID_IIdlerToySink, 0x01010100, idler},
      {IID_IIdlerToySink, 0x010101FF, idler},   {IID_IIdlerToySink, 0x01020100, nullptr},
      {IID_ICircusToySink, 0x01010100, circus}, {IID_IUnknownEx, 0x01010100, pipe},
      {IID_IUnknownEx, 0x02010100, nullptr},    {{0x1, 0x2, 0x3, {0}}, 0x01010100, nullptr},
  };
  // The version is printed in hex on failure, so the failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(hall.QueryInterface(c.id, c.version), c.expected) << std::hex << c.version;
  // These three return true on a hall that was never initialised.
  EXPECT_TRUE(hall.IsValid());
  EXPECT_TRUE(hall.OnBankItem());
  EXPECT_TRUE(hall.OnBankRefresh());
}

TEST(HallInterfacesTest, StartsWithItsInitialValuesAndIsTheOneHall) {
  // Heap allocated and not deleted here: the test ends it through Release, after which the
  // singleton pointer reads null.
  auto* hall = new CHallViewItem;
  EXPECT_EQ(CHallViewItem::SingletonPtr(), hall);
  EXPECT_EQ(hall->m_nHallKey, -1);
  EXPECT_EQ(hall->m_nTipsAlpha, 255);
  EXPECT_EQ(hall->m_cbOnline, 1);
  EXPECT_EQ(hall->m_wReconnectCount, 0);
  EXPECT_TRUE(hall->m_MeteVision.IsListMode()) << "the strip lists match kinds";
  // The socket names are compared byte for byte with the literals.
  EXPECT_STREQ(hall->m_HallSocket.GetName().c_str(), "大厅连接");
  EXPECT_STREQ(hall->m_LoginSocket.GetName().c_str(), "登陆连接");
  EXPECT_TRUE(hall->Release());
  EXPECT_EQ(CHallViewItem::SingletonPtr(), nullptr);
}

TEST_F(HallViewItemTest, AddsItsPanelsInDrawingOrder) {
  NEngine::CDxElement* const expected[] = {
      &hall_.m_ToylistView, &hall_.m_UserInfoView, &hall_.m_imgRoofTop, &hall_.m_imgRoofGround, &hall_.m_HeadImage,
      &hall_.m_btnSendChat, &hall_.m_btnTopGame[0], &hall_.m_btnTopGame[1], &hall_.m_btnTopGame[2],
      &hall_.m_imgLevel, &hall_.m_numLevel, &hall_.m_numMoney, &hall_.m_numQVGold, &hall_.m_btnPhrase,
      &hall_.m_CircusFrame, &hall_.m_btnGameHelp, &hall_.m_TreeHScroll, &hall_.m_TreeVScroll, &hall_.m_SpareScroll,
      &hall_.m_UserListScroll, &hall_.m_RankDatum, &hall_.m_InterBanner, &hall_.m_RoomHotView, &hall_.m_MeteVision,
      &hall_.m_txtNickName, &hall_.m_PhraseList, &hall_.m_imgEntering, &hall_.m_txtEnterStatus,
      &hall_.m_txtEnterGame, &hall_.m_Activity, &hall_.m_imgNoticeGround, &hall_.m_txtNotice, &hall_.m_btnNotice,
      &hall_.m_btnRegister, &hall_.m_UserRegedit, &hall_.m_UserRegeditTips, &hall_.m_btnExchange,
      &hall_.m_SystemTips};
  // The count is asserted first, so the loop below never indexes past the expected table.
  ASSERT_EQ(hall_.GetChildCount(), sizeof expected / sizeof expected[0]);
  // The failing index is printed with the mismatch.
  for (DWORD index = 0; index < hall_.GetChildCount(); ++index) EXPECT_EQ(hall_.GetChildAt(index), expected[index]) << index;
  // The circus datum sits in the frame's client, not in the hall, so it is absent from the child
  // list.
  EXPECT_EQ(hall_.m_CircusDatum._GetParent(), &hall_.m_CircusFrame.GetClient());
  // The version line and the updater float in the root's top level.
  EXPECT_EQ(hall_.m_txtVersion._GetParent(), root_.GetPeakLevel());
  EXPECT_EQ(hall_.m_FileUpdate._GetParent(), root_.GetPeakLevel());
  // rfind with position 0 serves as a starts-with test for the version prefix.
  EXPECT_EQ(std::string(hall_.m_txtVersion.GetText().c_str()).rfind("Ver: ", 0), 0u);
}

TEST_F(HallViewItemTest, ShowsTheHomeSetAndHidesTheRest) {
  struct Case {
    NEngine::CDxElement* element;
    bool visible;
  } cases[] = {
      {&hall_.m_HeadImage, true},      {&hall_.m_RankDatum, true},      {&hall_.m_btnExchange, true},
      {&hall_.m_btnSendChat, false},   {&hall_.m_btnTopGame[1], false}, {&hall_.m_btnPhrase, false},
      {&hall_.m_PhraseList, false},    {&hall_.m_TreeHScroll, false},   {&hall_.m_TreeVScroll, false},
      {&hall_.m_ToylistView, false},   {&hall_.m_imgEntering, false},   {&hall_.m_imgNoticeGround, false},
      {&hall_.m_btnNotice, false},     {&hall_.m_txtNotice, false},     {&hall_.m_btnRegister, false},
      {&hall_.m_SpareScroll, false},   {&hall_.m_UserListScroll, false}, {&hall_.m_InterBanner, false},
      {&hall_.m_SystemTips, false},
  };
  // `&c - cases` gives the row number of a failing case.
  for (const Case& c : cases) EXPECT_EQ(c.element->_GetVisiable(), c.visible) << &c - cases;
  // Both status texts start as a single space, not as an empty string.
  EXPECT_STREQ(hall_.m_txtEnterStatus.GetText().c_str(), " ");
  EXPECT_STREQ(hall_.m_txtEnterGame.GetText().c_str(), " ");
  EXPECT_EQ(hall_.m_SystemTips._GetX(), 217);
  EXPECT_TRUE(hall_._GetEnableMouse());
  EXPECT_TRUE(hall_.m_HeadImage._GetEnableMouse());
}

TEST_F(HallViewItemTest, HooksEveryEventOfItsTableOnTheHall) {
  // Held as void*, because Target returns the callback's target that way.
  void* const hall = &hall_;
  struct Case {
    NEngine::CEventSet* source;
    BaseString name;
  } cases[] = {
      {&hall_.m_ToylistView.GetTree(), NEngine::TreeEvent::ITEM_CLICK},
      {&hall_.m_PhraseList, NEngine::ListEvent::LIST_CLICK},
      {&hall_.m_btnPhrase, "EVT_LCLICK"},
      {&hall_.m_MeteVision, "ITEM_SELECT"},
      {&hall_.m_btnTopGame[0], "EVT_LCLICK"},
      {&hall_.m_btnTopGame[2], "EVT_LCLICK"},
      {&hall_.m_HeadImage, "EVT_LCLICK"},
      {&hall_.m_HeadImage, "EVT_MOVE"},
      {&hall_.m_HeadImage, "EVT_LEAVE"},
      {&hall_.m_btnSendChat, "EVT_LCLICK"},
      {&hall_.m_btnTopGame[1], "EVT_HOVER"},
      {&hall_.m_btnTopGame[1], "EVT_LEAVE"},
      {&hall_.m_CircusDatum, "EVT_CLOSE_CIRCUS"},
      {&hall_.m_CircusDatum, "SGIN_Circus"},
      {&hall_.m_UserInfoView.GetChatInput(), NEngine::EditEvent::EDIT_ENTER},
      {g_GlobalUnit.m_pParcelDlg, DBLCLKItemEvent::DBLCLKItem},
      {g_GlobalUnit.m_pLevelAward, "UserItem"},
      {g_GlobalUnit.m_pEmailDlg, EventOPenEmail::SelectOpenEmail},
      {g_GlobalUnit.m_pEmailDlg, EventSendEmail::SelectSendEmail},
      {g_GlobalUnit.m_pEmailDlg, EventGetMailList::EventGetMailListAll},
      {g_GlobalUnit.m_pMerchandise, BuyAndoversellEvent::BuyAndoversell},
      {&hall_.m_InterBanner, "ListExit"},
      {&hall_.m_btnNotice, "EVT_LCLICK"},
      {&hall_.m_UserRegedit, "EventUserRegedit"},
      {&hall_.m_btnRegister, "EVT_LCLICK"},
      {g_GlobalUnit.m_pToolItemView, "SelectOPenAward"},
      {&hall_.m_btnExchange, "EVT_LCLICK"},
  };
  for (const Case& c : cases) {
    // The global dialogs come from CreateGlobalViews; a null one would be dereferenced in the next
    // line, so this check stops the test first.
    ASSERT_NE(c.source, nullptr) << c.name.c_str();
    // Each row must name the hall as the callback target; the event name and row number are
    // printed on failure.
    EXPECT_EQ(HookPeek::Target(*c.source, c.name.c_str()), hall) << c.name.c_str() << " #" << &c - cases;
  }
  // The face's moves reach the face picture.
  EXPECT_EQ(hall_.m_HeadImage.FireEvent("EVT_MOVE", NEngine::CEventArgs()), NEngine::TR_HANDLED);
  // EVT_LEAVE on the face picture is handled as well.
  EXPECT_EQ(hall_.m_HeadImage.FireEvent("EVT_LEAVE", NEngine::CEventArgs()), NEngine::TR_HANDLED);
}

TEST_F(HallViewItemTest, LinksTheScrollBarsAndTheUserList) {
  // The horizontal and vertical tree bars report different directions, 1 and 2.
  EXPECT_EQ(hall_.m_TreeHScroll.GetDirection(), 1);
  EXPECT_EQ(hall_.m_TreeVScroll.GetDirection(), 2);
  // The user info view must answer IUnknownEx at the current interface version.
  EXPECT_EQ(hall_.m_UserInfoView.QueryInterface(IID_IUnknownEx, kInterfaceVersion) != nullptr, true);
}

// What the build wires for the other topics: the hall server's messages on the hall connection,
// the panels they act on, the store's listener and the module updater over everything.
TEST_F(HallViewItemTest, WiresTheHallMessagesTheStoreAndTheUpdater) {
  // These are the pointers the hall's message handlers use to reach the panels, the timers and the
  // socket.
  const tagHallMessageViews& views = hall_.m_MessageViews;
  EXPECT_EQ(views.pHallSocket, &hall_.GetHallSocket());
  // The hall socket already holds a callback for the CircusKindList message after initialisation.
  EXPECT_NE(HookPeek::Target(hall_.GetHallSocket(), "CircusKindList"), nullptr);
  EXPECT_EQ(views.pCircusDatum, &hall_.m_CircusDatum);
  EXPECT_EQ(views.pCircusScroll, &hall_.m_CircusFrame);
  EXPECT_EQ(views.pMeteVision, &hall_.m_MeteVision);
  EXPECT_EQ(views.pSystemTips, &hall_.m_SystemTips);
  EXPECT_EQ(views.pUserRegedit, &hall_.m_UserRegedit);
  EXPECT_EQ(views.pMoneyNumber, &hall_.m_numMoney);
  EXPECT_EQ(views.pQVGoldNumber, &hall_.m_numQVGold);
  EXPECT_EQ(views.pLevelNumber, &hall_.m_numLevel);
  EXPECT_EQ(views.pMusic, &hall_.m_MusicManager);
  // The timers are the hall itself, seen through its CGameTimer base.
  EXPECT_EQ(views.pTimers, static_cast<NEngine::CGameTimer*>(&hall_));
  EXPECT_EQ(views.pCycleEngine, &hall_.GetCycleEngine());
  // Both global stores report back to the hall through its toy sink bases.
  EXPECT_EQ(g_GlobalUnit.m_IdlerStore.GetToySink(), static_cast<IIdlerToySink*>(&hall_));
  EXPECT_EQ(g_GlobalUnit.m_CircusStore.m_pCircusSink, static_cast<ICircusToySink*>(&hall_));
  // The updater floats in the root's top level, not in the hall.
  ASSERT_NE(hall_.m_FileUpdate._GetParent(), nullptr);
  EXPECT_NE(hall_.m_FileUpdate._GetParent(), static_cast<NEngine::CDxContainer*>(&hall_));
}

}  // namespace
