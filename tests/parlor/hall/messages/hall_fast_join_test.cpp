// Guest registration against the test bed's hall server: the dialog's confirm sends "fastJoin"
// with the digest, and each answer (registered, account taken, nickname taken, malformed) lands
// where it belongs.
#include "tests/parlor/hall/messages/hall_server_fixture.h"

#include "engine/events/event_names.h"
#include "parlor/views/guest/user_regedit.h"

namespace {

class HallFastJoin : public qvtest::HallServerFixture {
 protected:
  void LogInWithTakenNames(const std::string& replies) {
    hall.m_MessageViews.pSignCircus = list.LoadDepict(QV_DEPICT_DLL) ? list.GetSignCircus() : nullptr;
    ASSERT_NE(hall.m_MessageViews.pSignCircus, nullptr);
    LogIn(R"({"accounts": {"alice": {"password": "pw"}},
              "hall": {"guests": {"accounts": ["taken01"], "nicknames": ["Taken"]})" +
          replies + "}}");
    regedit.HookEvent("EventUserRegedit", NEngine::TCallBack(&CHallViewItem::OnUserRegedit, &hall));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return Received("getGlobalDic"); }));
  }
  // Types the rows as the player would and presses confirm; waits for the hall's n-th request.
  void Register(const char* account, const char* nickname, size_t nth) {
    regedit._SetVisiable(true);
    regedit.accountRow.edit.SetContent(account);
    regedit.passwordRow.edit.SetContent("secret77");
    regedit.confirmRow.edit.SetContent("secret77");
    regedit.nicknameRow.edit.SetContent(nickname);
    regedit.accountRow.SetValidState(true);
    regedit.nicknameRow.SetValidState(true);
    regedit.confirmButton.FireEvent(NEngine::EVT_LCLICK, NEngine::CEventArgs());
    ASSERT_TRUE(qvtest::PumpUntil([&] { return RequestArgs("fastJoin").size() >= nth; }));
  }
  static bool Marked(const COneInfoEdit& row, const char* text) {
    return row.tipText._GetVisiable() && row.tipBack._GetVisiable() && row.stateIcon._GetVisiable() &&
           std::string(row.tipText.GetText().c_str()) == text;
  }
};

TEST_F(HallFastJoin, TakenNamesMarkTheirRowsAndANewAccountRegisters) {
  LogInWithTakenNames("");
  Register("taken01", "Fresh", 1);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Marked(regedit.accountRow, "账户已存在，请重新输入"); }));
  EXPECT_TRUE(regedit._GetVisiable());

  Register("new_01", "Taken", 2);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Marked(regedit.nicknameRow, "昵称已被使用，请重新填写"); }));
  EXPECT_TRUE(regedit._GetVisiable());

  Register("new_01", "Fresh", 3);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !regedit._GetVisiable(); }));
  EXPECT_EQ(Notice(), "您已经成功注册QV游戏，请尽兴享受比赛乐趣，缤纷大奖等着您赢取。");
  // What went out: the account, the password's digest (never the password), the nickname and
  // the first box's choice.
  const Json::Value args = RequestArgs("fastJoin").back();
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0].asString(), "new_01");
  EXPECT_EQ(args[1].asString(), "30a09ddf12a47181d044aa5fd8553c1c");
  EXPECT_EQ(args[2].asString(), "Fresh");
  EXPECT_EQ(args[3].asInt(), 1);
  std::vector<std::string> faults;
  Requests(&faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(HallFastJoin, AMalformedAnswerLeavesTheDialogAsItWas) {
  LogInWithTakenNames(R"(, "replies": {"fastJoin": {"malformed": "wrong_type", "of": "fastJoinResult"}})");
  Register("new_02", "Other", 1);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !boxes.empty(); }));
  EXPECT_TRUE(regedit._GetVisiable());
  EXPECT_FALSE(regedit.accountRow.tipText._GetVisiable());
  EXPECT_FALSE(regedit.nicknameRow.tipText._GetVisiable());
}

}  // namespace
