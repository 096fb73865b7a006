// The login sequence against the test bed's login and hall servers: the requests the lobby sends
// and its reading of the replies, each side written apart from the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parlor/link/login_reply.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

// The MD5 hex of "pw", as Login hands it over.
const char kPasswordDigest[] = "8f455db12bc0344f63fdd22900915534";

// Each test starts its own servers from a script and talks to them through raw recording sockets,
// with no hall panels.
class LoginSequence : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = qvtest::ScratchFolder(); }
  // Starts the servers with the script, after stopping any started before.
  void Serve(const std::string& script) {
    // The old servers are reset first so they stop before new ones start. The counter gives each
    // script its own file.
    servers_.reset();
    const std::string path = folder_ + "/lobby" + std::to_string(++served_) + ".json";
    qvtest::WriteText(path, script);
    // Unlike the hall server fixture, no record file is asked for.
    servers_ = std::make_unique<qvtest::TestbedServer>("lobby", std::vector<std::string>{"--script", path});
    ASSERT_GT(servers_->port(), 0);
  }
  // Connects the login connection, sends the login and returns the reply message.
  Json::Value Login(const char* account, const char* digest, int guest, const char* reply) {
    // The socket is local to each call and closed before returning, so each login uses a fresh
    // connection.
    qvtest::RecordingSocket login(true, "登陆连接");
    login.Watch("SOCKET_CONNECT");
    login.Watch(reply);
    EXPECT_TRUE(login.ConnectMesh("127.0.0.1", static_cast<unsigned short>(servers_->port())));
    EXPECT_TRUE(qvtest::PumpUntil([&] { return login.Fired("SOCKET_CONNECT"); }));
    EXPECT_EQ(login.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
    // The format lists account, digest and guest flag in that order.
    EXPECT_TRUE(login.Call("%s%s%s%d%", "onConnect", account, digest, guest));
    EXPECT_TRUE(qvtest::PumpUntil([&] { return login.Fired(reply); }));
    login.CloseSocket();
    // A reply that never came reaches the reader as a null value rather than an empty-vector
    // access.
    return login.values.empty() ? Json::Value() : login.values.back();
  }

  std::string folder_;
  int served_ = 0;
  std::unique_ptr<qvtest::TestbedServer> servers_;
};

TEST_F(LoginSequence, AnAccountLogsInToTheLoginServerAndThenTheHall) {
  Serve(R"({"accounts": {"alice": {"password": "pw"}}})");
  tagLoginReply reply;
  ASSERT_EQ(CLoginReply::Read(Login("alice", kPasswordDigest, 0, "userLoginResult"), false, reply),
            LoginReplyRead::kAccepted);
  EXPECT_STREQ(reply.szHallHost, "127.0.0.1");
  EXPECT_STREQ(reply.szNickName, "Alice");
  EXPECT_EQ(reply.KindExperience.at(101), 500);
  EXPECT_EQ(CLoginReply::LevelFromExperience(reply.dTotalExperience), 2);
  EXPECT_EQ(CLoginReply::PipeSubForCode(reply.nCode, false), 3);

  qvtest::RecordingSocket hall(true, "大厅连接");
  hall.Watch("SOCKET_CONNECT");
  hall.Watch("loginResult");
  hall.Watch("GlobalDicResult");
  ASSERT_TRUE(hall.ConnectMesh(reply.szHallHost, reply.wHallPort));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return hall.Fired("SOCKET_CONNECT"); }));
  // The hall login sends the key from the login reply instead of the password digest.
  ASSERT_TRUE(hall.Call("%s%s%ld%", "onConnect", "alice", reply.nHallKey));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return hall.Fired("loginResult"); }));
  int32_t code = 0;
  ASSERT_TRUE(CLoginReply::ReadHallLoginResult(hall.values.back(), code));
  EXPECT_EQ(code, CLoginReply::kCodeOk);
  // The dictionary is requested only after the hall login result has arrived.
  ASSERT_TRUE(hall.Call("%s%d%", "getGlobalDic", 0));
  EXPECT_TRUE(qvtest::PumpUntil([&] { return hall.Fired("GlobalDicResult"); }));
}

TEST_F(LoginSequence, AGuestGetsItsAccountAndPassword) {
  Serve("{}");
  tagLoginReply reply;
  ASSERT_EQ(CLoginReply::Read(Login("", "", 1, "visitorResult"), true, reply), LoginReplyRead::kAccepted);
  EXPECT_STREQ(reply.szGuestAccount, "guest123");
  EXPECT_STREQ(reply.szGuestPassword, "guestpw");
}

struct RefusalCase {
  const char* script;
  const char* account;
  int guest;
  int32_t code;
  uint16_t pipeSub;
};

TEST_F(LoginSequence, EveryRefusalLeadsToItsChannelCode) {
  // Each case holds a script, account, guest flag, expected code and channel code. The same code
  // 1109 maps to 35 for an account but to 4 for a guest.
  const RefusalCase cases[] = {
      {R"({"accounts": {"alice": {"password": "other"}}})", "alice", 0, 1105, 32},
      {R"({"accounts": {"alice": {"password": "pw", "code": 1106}}})", "alice", 0, 1106, 5},
      {R"({"accounts": {}})", "nobody", 0, 1107, 32},
      {R"({"login": {"mode": "maintenance"}})", "alice", 0, 1108, 4},
      {R"({"login": {"mode": "full"}})", "alice", 0, 1109, 35},
      {R"({"login": {"mode": "full"}})", "", 1, 1109, 4},
  };
  for (const RefusalCase& c : cases) {
    // New servers for every case, since each case needs its own script.
    Serve(c.script);
    tagLoginReply reply;
    const bool guest = c.guest != 0;
    const Json::Value message = Login(c.account, kPasswordDigest, c.guest, guest ? "visitorResult" : "userLoginResult");
    EXPECT_EQ(CLoginReply::Read(message, guest, reply), LoginReplyRead::kRefused) << c.script;
    EXPECT_EQ(reply.nCode, c.code) << c.script;
    EXPECT_EQ(CLoginReply::PipeSubForCode(reply.nCode, guest), c.pipeSub) << c.script;
  }
}

TEST_F(LoginSequence, AMalformedReplyFromTheServerIsRefusedWhole) {
  // The experience for kind 101 is a string where a number belongs.
  Serve(R"({"login": {"reply": {"func": "userLoginResult", "args": [1, "127.0.0.1", 7000, 5, {"classexp": {"101": "x"}}]}}})");
  tagLoginReply reply;
  std::string error;
  EXPECT_EQ(CLoginReply::Read(Login("alice", kPasswordDigest, 0, "userLoginResult"), false, reply, &error),
            LoginReplyRead::kMalformed);
  EXPECT_FALSE(error.empty());
  // Nothing from the malformed reply is kept, not even the host that came before the bad field.
  EXPECT_STREQ(reply.szHallHost, "");
}

}  // namespace
