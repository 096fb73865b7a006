// The view of an open game room: its interfaces, its set-up from a room record, its screen and
// view modes, and the leave-game dialog's buttons it hooks and unhooks.
#include "parlor/rooms/room_view_item.h"

#include <gtest/gtest.h>

#include "parlor/app/common/event_names.h"
#include "parlor/rooms/out_control.h"
#include "parlor/views/panels/user_info_view.h"
#include "tests/parlor/rooms/room_fixture.h"

namespace {

class RoomViewTest : public ::testing::Test {
 protected:
  // The fixture replaces the global dialog pointer and screen mode, so SetUp saves both and
  // TearDown restores them. The member dialog is made the global one because InitRoom refuses
  // without it. The chat view gets the stub user list. Game 3/7 is put in the store so InitRoom
  // can find its name and module.
  void SetUp() override {
    savedDialog_ = g_GlobalUnit.m_pOutControl;
    savedMode_ = g_GlobalUnit.m_cbScreenMode;
    g_GlobalUnit.m_cbScreenMode = 1;
    dialog_.InitOutControl();
    g_GlobalUnit.m_pOutControl = &dialog_;
    chat_.m_pUserList = &userList_;
    qvtest::AddStoreGame(3, 7, 1, "cards", "cards.dll");
  }
  // Clear empties the store's game list, so AddStoreGame in the next test's SetUp starts from
  // nothing.
  void TearDown() override {
    g_GlobalUnit.m_IdlerStore.Clear();
    g_GlobalUnit.m_pOutControl = savedDialog_;
    g_GlobalUnit.m_cbScreenMode = savedMode_;
  }
  // Fires a left click with empty arguments and returns the result, so tests can tell whether a
  // handler took the click.
  static NEngine::TResult Click(NEngine::CButton& button) {
    return button.FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  }

  COutControl dialog_;
  CUserInfoView chat_;
  qvtest::UserListStub userList_;
  COutControl* savedDialog_ = nullptr;
  uint8_t savedMode_ = 0;
};

// Each interface ID gives the matching base pointer. IID_IUnknownEx gives the same pointer as
// IID_IRoomViewItem. Version 0x02010100 is refused, and an ID the room does not implement gives
// null.
TEST_F(RoomViewTest, EachInterfaceIdGivesItsPart) {
  CRoomViewItem room;
  EXPECT_EQ(room.QueryInterface(IID_IRoomTable, kInterfaceVersion), static_cast<IRoomTable*>(&room));
  EXPECT_EQ(room.QueryInterface(IID_IRoomViewItem, kInterfaceVersion), static_cast<IRoomViewItem*>(&room));
  EXPECT_EQ(room.QueryInterface(IID_IPetControlSink, kInterfaceVersion), static_cast<IPetControlSink*>(&room));
  EXPECT_EQ(room.QueryInterface(IID_ITableControlSink, kInterfaceVersion), static_cast<ITableControlSink*>(&room));
  EXPECT_EQ(room.QueryInterface(IID_IUnknownEx, kInterfaceVersion), room.QueryInterface(IID_IRoomViewItem, 0x010101FF));
  EXPECT_EQ(room.QueryInterface(IID_IRoomViewItem, 0x02010100), nullptr);
  EXPECT_EQ(room.QueryInterface(IID_IUserManager, kInterfaceVersion), nullptr);
}

// With no game client, SendData, SendCommand and SitDown still report true. OnGameExit reports
// false. ShowRoomMessage refuses a null or empty title and null content.
TEST_F(RoomViewTest, WithoutAGameClientTheRoomIsIdleAndSendsNothing) {
  CRoomViewItem room;
  EXPECT_TRUE(room.IsGameIdle());
  const char chat[144] = "hello";
  EXPECT_TRUE(room.SendData(2, 200, chat, sizeof chat));
  EXPECT_TRUE(room.SendCommand(2, 4));
  EXPECT_TRUE(room.SitDown(0, 0));
  EXPECT_FALSE(room.OnGameExit(false, 0, "text"));
  EXPECT_FALSE(room.ConnectServer());  // port 0
  EXPECT_FALSE(room.ShowRoomMessage(nullptr, "c", 1));
  EXPECT_FALSE(room.ShowRoomMessage("", "c", 1));
  EXPECT_FALSE(room.ShowRoomMessage("t", nullptr, 1));
  EXPECT_EQ(*room.GetScreenModeRef(1), 1);
  EXPECT_EQ(room.GetSeatUser(0, 0), nullptr);
  EXPECT_EQ(room.GetRoomState(), CRoomViewItem::kStateIdle);
}

// Mode 2 makes the room 800 by 450, and switching back to mode 1 makes it 600 high.
TEST_F(RoomViewTest, ScreenModesSizeTheRoom) {
  CRoomViewItem room;
  room.ApplyScreenMode(2);
  EXPECT_EQ(room._GetWidth(), 800);
  EXPECT_EQ(room._GetHeight(), 450);
  room.ApplyScreenMode(1);
  EXPECT_EQ(room._GetHeight(), 600);
}

// The cases, in order: a record whose game (3/8) is not in the store, a room with no chat view and
// so no user list, a null global dialog, and a null record. Each makes InitRoom fail.
TEST_F(RoomViewTest, InitRoomNeedsTheGameTheDialogAndTheUserList) {
  tagGameRoom unknown = qvtest::MakeRoomRecord(3, 8, 1, 5000, "room");
  CRoomViewItem first;
  first.SetChatView(&chat_);
  EXPECT_FALSE(first.InitRoom(&unknown));
  tagGameRoom known = qvtest::MakeRoomRecord(3, 7, 1, 5000, "room");
  CRoomViewItem second;
  EXPECT_FALSE(second.InitRoom(&known));  // no chat view, so no user list
  g_GlobalUnit.m_pOutControl = nullptr;
  CRoomViewItem third;
  third.SetChatView(&chat_);
  EXPECT_FALSE(third.InitRoom(&known));
  EXPECT_FALSE(third.InitRoom(nullptr));
}

// InitRoom copies the room record and fills the game name and module from the store's game 3/7. It
// also gives the chat view the room's user manager. The frame table is parented to the room and
// starts hidden. ChangeViewMode(1, 64) and ChangeViewMode(2, 32) show it, and ChangeViewMode(2,
// 64) hides it.
TEST_F(RoomViewTest, InitRoomCopiesTheRecordsAndHooksTheLeaveButtonsUntilClosed) {
  tagGameRoom record = qvtest::MakeRoomRecord(3, 7, 12, 5000, "the long room");
  CRoomViewItem room;
  room.SetChatView(&chat_);
  ASSERT_TRUE(room.InitRoom(&record));
  EXPECT_EQ(room.GetRoomData().wRoomID, 12);
  EXPECT_EQ(room.GetRoomData().wServerPort, 5000);
  EXPECT_STREQ(room.GetRoomData().szRoomName, "the long room");
  EXPECT_STREQ(room.GetRoomData().szGameName, "cards");
  EXPECT_STREQ(room.GetRoomData().szModuleName, "cards.dll");
  EXPECT_NE(chat_.m_pUserManager, nullptr);
  EXPECT_EQ(room.GetFrameTable()._GetParent(), &room);
  EXPECT_FALSE(room.GetFrameTable()._GetVisiable());
  room.ChangeViewMode(1, 64);
  EXPECT_TRUE(room.GetFrameTable()._GetVisiable());
  room.ChangeViewMode(2, 32);
  EXPECT_TRUE(room.GetFrameTable()._GetVisiable());
  room.ChangeViewMode(2, 64);
  EXPECT_FALSE(room.GetFrameTable()._GetVisiable());

  // The force button leaves the game: the dialog goes.
  dialog_.ConfigureOutControl(1);
  // While the room is open, the force button's click is handled: it hides the dialog and leaves
  // the own chair at 0xFFFF.
  EXPECT_EQ(Click(dialog_.GetForce()), NEngine::TR_HANDLED);
  EXPECT_FALSE(dialog_._GetVisiable());
  EXPECT_EQ(room.GetOwnChair(), 0xFFFF);
  // Agree, refuse, request and confirm are each handled by the room, and each click hides the
  // dialog. The dialog is configured again before every click so it is visible to start with.
  for (NEngine::CButton* button : {&dialog_.GetAgree(), &dialog_.GetRefuse(), &dialog_.GetRequest(), &dialog_.GetConfirm()}) {
    dialog_.ConfigureOutControl(3);
    EXPECT_EQ(Click(*button), NEngine::TR_HANDLED);
    EXPECT_FALSE(dialog_._GetVisiable());
  }
  // CloseRoom detaches the frame table and hides the room. It takes the user manager back from the
  // chat view, empties the user list once, and unhooks the room's buttons, so force and agree go
  // unhandled afterwards.
  EXPECT_TRUE(room.CloseRoom());
  EXPECT_EQ(room.GetFrameTable()._GetParent(), nullptr);
  EXPECT_FALSE(room._GetVisiable());
  // The room's users go with it: the chat view no longer looks them up, nor lists them.
  EXPECT_EQ(chat_.m_pUserManager, nullptr);
  EXPECT_EQ(userList_.emptied, 1);
  EXPECT_EQ(Click(dialog_.GetForce()), NEngine::TR_UNHANDLED);
  EXPECT_EQ(Click(dialog_.GetAgree()), NEngine::TR_UNHANDLED);
  // The cancel button stays the dialog's own.
  dialog_.ConfigureOutControl(1);
  EXPECT_EQ(Click(dialog_.GetCancel()), NEngine::TR_HANDLED);
  EXPECT_FALSE(dialog_._GetVisiable());
}

}  // namespace
