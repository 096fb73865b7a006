// The interfaces the match hall hands a game client: the stage, the game connection's proxy
// and the user list, with the version rule every QueryInterface follows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/elements/ui_root.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/app/global_unit.h"
#include "tourney/hosting/expand_socket_proxy.h"
#include "tourney/hosting/user_manage.h"
#include "tourney/stage/circus_stage.h"

namespace {

class StageInterface : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.InitEngine(&root_)); }
  // g_GlobalUnit outlives each test, so the phase and round strings that some tests set are
  // emptied again here.
  void TearDown() override {
    CGlobalUnit& unit = g_GlobalUnit;
    unit.m_strPhase = "";
    unit.m_strRound = "";
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CCircusStage stage_;
};

TEST_F(StageInterface, TheVersionWordNeedsItsThreeHighBytesOnly) {
  const struct {
    DWORD version;
    bool answered;
  } cases[] = {{INTERFACE_VERSION, true}, {0x010101FF, true}, {0x01010000, false}, {0x02020200, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(stage_.QueryInterface(IID_ICircusStage, c.version) != nullptr, c.answered) << std::hex << c.version;
    EXPECT_EQ(stage_.GetUserManage().QueryInterface(IID_IUserManage, c.version) != nullptr, c.answered);
    EXPECT_EQ(stage_.GetExpandSocketProxy().QueryInterface(IID_IExpandSocket, c.version) != nullptr, c.answered);
  }
}

TEST_F(StageInterface, TheStageAnswersForTheGameConnectionWithItsProxy) {
  ICircusStage* stage = &stage_;
  // A query for IUnknownEx returns the ICircusStage pointer, and IExpandSocket is answered with
  // the proxy. The proxy does not lead back to the stage, and IGameClient is refused.
  EXPECT_EQ(stage->QueryInterface(IID_IUnknownEx, INTERFACE_VERSION), static_cast<ICircusStage*>(&stage_));
  void* socket = stage->QueryInterface(IID_IExpandSocket, INTERFACE_VERSION);
  EXPECT_EQ(socket, static_cast<IExpandSocket*>(&stage_.GetExpandSocketProxy()));
  EXPECT_EQ(stage_.GetExpandSocketProxy().QueryInterface(IID_ICircusStage, INTERFACE_VERSION), nullptr);
  EXPECT_EQ(stage->QueryInterface(IID_IGameClient, INTERFACE_VERSION), nullptr);
}

// The frame owns the stage and deletes it at the end: a client that releases the stage it was
// given changes nothing, and the stage stays usable.
TEST_F(StageInterface, AClientReleasingTheStageLeavesItToItsOwner) {
  auto owned = std::make_unique<CCircusStage>();
  auto* given = static_cast<IUnknownEx*>(owned->QueryInterface(IID_IUnknownEx, INTERFACE_VERSION));
  ASSERT_NE(given, nullptr);
  // Release returns true each time and deletes nothing, so the stage still answers queries
  // afterwards.
  EXPECT_TRUE(given->Release());
  EXPECT_TRUE(given->Release());
  EXPECT_EQ(owned->QueryInterface(IID_ICircusStage, INTERFACE_VERSION), static_cast<ICircusStage*>(owned.get()));
  EXPECT_EQ(owned->GetMatchPhase(), 0);
  owned.reset();  // the owner's one deletion
}

TEST_F(StageInterface, TheProxyIsNeverReleasedByAClient) {
  CExpandSocketProxy& proxy = stage_.GetExpandSocketProxy();
  // On a fresh stage the proxy is not valid, yet it still answers queries after Release.
  EXPECT_FALSE(proxy.IsValid());
  EXPECT_TRUE(proxy.Release());
  EXPECT_EQ(proxy.QueryInterface(IID_IExpandSocket, INTERFACE_VERSION), &proxy) << "still there";
}

TEST_F(StageInterface, TheProxyHooksAndUnhooksOnTheGameConnection) {
  struct Listener {
    NEngine::TResult OnMove(const NEngine::SocketEvent&) {
      ++heard;
      return NEngine::TR_HANDLED;
    }
    int heard = 0;
  } listener;
  IExpandSocket* socket = static_cast<IExpandSocket*>(stage_.QueryInterface(IID_IExpandSocket, INTERFACE_VERSION));
  ASSERT_NE(socket, nullptr);
  // The same callback object is passed to UnHookEvent. Only the fire between hook and unhook is
  // heard, which gives 1.
  const NEngine::TCallBack callback(&Listener::OnMove, &listener);
  socket->HookEvent("sampleResult", callback);
  NEngine::CExpandSocket& game = stage_.GetGameSocket();
  game.FireEvent("sampleResult", NEngine::SocketEvent(&game, Json::Value(Json::objectValue)));
  socket->UnHookEvent("sampleResult", callback);
  game.FireEvent("sampleResult", NEngine::SocketEvent(&game, Json::Value(Json::objectValue)));
  EXPECT_EQ(listener.heard, 1);
}

TEST_F(StageInterface, TheRoundAndPhaseComeFromTheMatchDescription) {
  CGlobalUnit& unit = g_GlobalUnit;
  unit.m_strRound = "第 2/5 轮,第 3/4 局";
  int round = -1, game = -1;
  // Round and game are the numbers before each slash, so "2/5" and "3/4" give 2 and 3.
  stage_.GetRound(round, game);
  EXPECT_EQ(round, 2);
  EXPECT_EQ(game, 3);
  EXPECT_STREQ(stage_.GetRoundText(), "第 2/5 轮,第 3/4 局");
  const struct {
    const char* phase;
    int number;
  } phases[] = {{"预赛", 1}, {"复赛", 2}, {"决赛", 3}, {"", 0}, {"半决赛", 0}};
  for (const auto& p : phases) {
    unit.m_strPhase = p.phase;
    EXPECT_EQ(stage_.GetMatchPhase(), p.number) << p.number;
  }
}

TEST_F(StageInterface, TheMatchInfoCopiesTheLastDescription) {
  CGlobalUnit& unit = g_GlobalUnit;
  unit.m_strPhase = "决赛";
  unit.m_strSystem = "瑞士移位";
  unit.m_strRound = "第 1/3 轮,第 1/2 局";
  // m_nBewriteValue fills nNumber, and m_nGroupPlayers fills nGroupUsers, which GetGroupUserCount
  // also returns.
  unit.m_nBewriteValue = 120;
  unit.m_nGroupPlayers = 9;
  unit.m_strNote = "前三名晋级";
  tagMatchBewrite info;
  stage_.GetMatchInfo(info);
  EXPECT_STREQ(info.strPhase.c_str(), "决赛");
  EXPECT_STREQ(info.strSystem.c_str(), "瑞士移位");
  EXPECT_STREQ(info.strRound.c_str(), "第 1/3 轮,第 1/2 局");
  EXPECT_EQ(info.nNumber, 120);
  EXPECT_EQ(info.nGroupUsers, 9);
  EXPECT_EQ(stage_.GetGroupUserCount(), 9);
  EXPECT_STREQ(info.strNote.c_str(), "前三名晋级");
  EXPECT_EQ(stage_.StageReserved1(7), 0u);
  EXPECT_TRUE(stage_.StageReserved2(1, 2));
}

TEST_F(StageInterface, TheUserListRemovesKeepingTheOrder) {
  CUserManage manage;
  tagManageUser users[3] = {{1, "a", 10}, {2, "b", 20}, {3, "c", 30}};
  // The list holds pointers to these stack entries, so the checks below compare addresses.
  for (tagManageUser& user : users) manage.GetUsers().Add(&user);
  EXPECT_EQ(manage.GetUserCount(), 3);
  // Indexes outside 0..count-1 give null at either end.
  EXPECT_EQ(manage.GetUserAt(3), nullptr);
  EXPECT_EQ(manage.GetUserAt(-1), nullptr);
  EXPECT_TRUE(manage.RemoveUser(&users[1]));
  // Removing a user that is no longer there still returns true. The remaining users keep their
  // order, with c moving to index 1.
  EXPECT_TRUE(manage.RemoveUser(&users[1])) << "absent: nothing happens";
  ASSERT_EQ(manage.GetUserCount(), 2);
  EXPECT_EQ(manage.GetUserAt(0), &users[0]);
  EXPECT_EQ(manage.GetUserAt(1), &users[2]);
}

}  // namespace
