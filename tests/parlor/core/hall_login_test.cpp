// The hall's own handlers of the channel to Login and of the local link: which blocks from Login
// it takes, and the match hall that registers on its link (the one it started) or is refused
// (anyone else), against the stand-in match hall in its own process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parlor/core/global_unit.h"
#include "parlor/core/hall_protocol.h"
#include "parlor/core/hall_view_item.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/stand_ins/match_hall.h"

namespace {

using qvtest::MatchHall;

struct BlockCase {
  WORD main;
  WORD sub;
  int size;
  bool taken;
};

// Blocks that start nothing (no login host is reached by any of them).
TEST(HallLogin, TakesOnlyLoginsBlocks) {
  CHallViewItem hall;
  const unsigned char record[98] = {'a', 'l', 'i', 'c', 'e'};
  const BlockCase cases[] = {
      {200, 1, 97, false}, {200, 6, 0, false}, {201, 1, 98, false}, {100, 3, 98, false},
      {200, 0, 0, false},  {200, 2, 0, true},  {200, 4, 0, true},
  };
  for (const BlockCase& c : cases) {
    EXPECT_EQ(hall.OnPipeData(PipeKey(c.main, c.sub), record, c.size), c.taken) << c.main << "," << c.sub;
  }
  // An ignored account record is not copied.
  EXPECT_EQ(hall.m_cbAccountRecord[0], 0);
}

TEST(HallLogin, BindsEveryLoginReplyOnItsConnection) {
  int login = 0, hall = 0, link = 0;
  for (const tagHallBinding& row : HallLoginBindings()) {
    ++(row.connection == HallConnection::kLogin ? login : row.connection == HallConnection::kHall ? hall : link);
  }
  EXPECT_EQ(login, 5);
  EXPECT_EQ(hall, 4);
  EXPECT_EQ(link, 3);
}

class HallLocalLink : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::ScratchFolder();
    ASSERT_TRUE(hall_.StartLocalLink());
    port_ = g_GlobalUnit.m_wLinkPort;
    ASSERT_EQ(port_, GetLinkPort(hall_.GetCycleEngine()));
    EXPECT_EQ(g_GlobalUnit.m_dwLinkAddr, 0x0100007Fu);
  }
  std::string folder_;
  CHallViewItem hall_;
  int port_ = 0;
};

TEST_F(HallLocalLink, OnlyTheMatchHallTheLobbyStartedRegisters) {
  const std::string token = hall_.IssueLaunchToken();
  // A stranger: without the token, and with the token from another process.
  MatchHall stranger(folder_, port_, {"register", "expect-close"}, "stranger");
  MatchHall thief(folder_, port_, {"register:" + token, "expect-close"}, "thief");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return stranger.Ended() && thief.Ended(); }));
  EXPECT_TRUE(hall_.GetCycleEngine().GetLinks().empty()) << "refused links are dropped";
  EXPECT_EQ(stranger.status(), 42) << stranger.Output();
  EXPECT_EQ(thief.status(), 42) << thief.Output();
  EXPECT_EQ(stranger.Output() + thief.Output(), "") << "not even a RegisterResult";

  // The match hall started with the token registers; what it says afterwards is taken, and the
  // lobby's calls reach it.
  MatchHall real(folder_, port_, {"register:" + token, "expect:RegisterResult", "unregister:5001", "exit:5001",
                                  "expect:CloseCircus"},
                 "real");
  ASSERT_TRUE(hall_.BindLaunchToken(token, real.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] {
    return hall_.GetCycleEngine().GetLinks().size() == 1 && hall_.GetCycleEngine().IsLinkAdmitted(hall_.GetCycleEngine().GetLinks()[0]);
  }));
  Json::Value id(Json::arrayValue);
  id.append(5001);
  EXPECT_TRUE(hall_.GetCycleEngine().CallJsonFunc("CloseCircus", id));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return real.Ended(); }));
  EXPECT_EQ(real.status(), 42);
  EXPECT_EQ(real.Output(), "recv RegisterResult [\"OK\"]\nrecv CloseCircus [5001]\n");
}

}  // namespace
