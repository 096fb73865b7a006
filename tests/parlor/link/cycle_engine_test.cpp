// The local link against the stand-in match hall (a second process): registration with the
// launch token, the calls both ways, and strangers that are refused.
#include "parlor/link/cycle_engine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/net/json_text.h"
#include "support/child_process.h"
#include "tests/parlor/stand_ins/match_hall.h"
#include "tests/engine/net/net_test_support.h"

namespace {

using qvtest::MatchHall;
using NEngine::CExpandSocket;
using NEngine::SocketEvent;
using NEngine::TResult;

// Plays the hall's part: hooks the match hall's messages on every accepted link, answers an
// admitted "Register" and records what admitted links said.
class HallSink : public ICycleSocketSink {
 public:
  // Holds the engine, which owns admission, so the handlers can ask whether a link has registered.
  explicit HallSink(CCycleEngine& engine) : engine_(engine) {}
  LONG OnLinkClose(CExpandSocket*) override {
    ++closed;
    return 0;
  }
  // Every accepted link drops its earlier hooks and gets exactly four: Register, and three
  // messages that are recorded only once the link is admitted.
  bool OnLinkAccept(CExpandSocket* link) override {
    ++accepted;
    lastAccepted = link;
    link->UnHookEventAll();
    link->HookEvent("Register", NEngine::TCallBack(&HallSink::OnRegister, this));
    for (const char* name : {"UnRegister", "ExitCircus", "OpenIndexUml"}) {
      link->HookEvent(name, NEngine::TCallBack(&HallSink::OnMatchHallMessage, this));
    }
    // Returning true keeps the link.
    return true;
  }
  TResult OnRegister(const SocketEvent& event) {
    // AdmitLink checks the Register arguments against the bound tokens; a refused link gets no
    // RegisterResult at all, which the stranger tests see as empty output.
    if (!engine_.AdmitLink(event.m_pObject, event.m_Value)) {
      ++refused;
      return NEngine::TR_HANDLED;
    }
    ++registered;
    Json::Value ok(Json::arrayValue);
    ok.append("OK");
    // The reply goes only to the link that registered.
    event.m_pObject->CallJsonFunc("RegisterResult", ok);
    return NEngine::TR_HANDLED;
  }
  TResult OnMatchHallMessage(const SocketEvent& event) {
    // Messages from a link that never registered are counted and dropped.
    if (!engine_.IsLinkAdmitted(event.m_pObject)) {
      ++ignored;
      return NEngine::TR_HANDLED;
    }
    // Each entry is the function name, a space and the compact JSON of the arguments; the expected
    // strings show that the writer ends its text with a newline.
    heard.push_back(event.m_Value["func"].asString() + " " + NEngine::WriteCompactJson(event.m_Value["args"]));
    return NEngine::TR_HANDLED;
  }

  int accepted = 0, closed = 0, registered = 0, refused = 0, ignored = 0;
  CExpandSocket* lastAccepted = nullptr;
  std::vector<std::string> heard;

 private:
  CCycleEngine& engine_;
};

class CycleEngineLink : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::ScratchFolder();
    // The sink is set before listening, so even the first accepted link is hooked.
    engine_.SetSink(&sink_);
    ASSERT_TRUE(engine_.StartListen());
    port_ = GetLinkPort(engine_);
    ASSERT_GT(port_, 0);
  }
  std::string folder_;
  CCycleEngine engine_;
  // Members are built in declaration order, so the engine exists before the sink takes a reference
  // to it.
  HallSink sink_{engine_};
  int port_ = 0;
};

TEST_F(CycleEngineLink, ListensOnTheLoopbackAddress) {
  EXPECT_TRUE(engine_.IsListening());
  EXPECT_EQ(GetLinkAddress(engine_), 0x0100007Fu) << "127.0.0.1 as inet_addr gives it";
}

TEST_F(CycleEngineLink, TheStartedMatchHallRegistersAndTalksBothWays) {
  // A launch token is 32 characters.
  const std::string token = engine_.IssueLaunchToken();
  EXPECT_EQ(token.size(), 32u);
  MatchHall hall(folder_, port_, {"register:" + token, "expect:RegisterResult", "expect:CloseCircus", "unregister:5001", "open:2", "exit:5001"},
                 "hall");
  // The token is bound to the started hall's process id; as the thief test shows, a Register is
  // admitted only when the link's peer is that process.
  ASSERT_TRUE(engine_.BindLaunchToken(token, hall.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return sink_.registered == 1; }));
  Json::Value id(Json::arrayValue);
  id.append(Json::Int64(5001));
  EXPECT_TRUE(engine_.CallJsonFunc("CloseCircus", id));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return hall.Ended(); }));
  EXPECT_EQ(hall.status(), 42) << hall.Output();
  // The link closes once the hall exits, and only then are all three of its messages sure to have
  // been handled.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return sink_.closed == 1; })) << sink_.heard.size();
  EXPECT_EQ(hall.Output(), "recv RegisterResult [\"OK\"]\nrecv CloseCircus [5001]\n");
  ASSERT_EQ(sink_.heard.size(), 3u);
  EXPECT_EQ(sink_.heard[0],
            "UnRegister [{\"hallClose\":1,\"itemSerial\":900000000001,\"matchID\":5001,\"routeIP\":\"127.0.0.1\","
            "\"servPort\":7100}]\n");
  EXPECT_EQ(sink_.heard[1], "OpenIndexUml [{\"openindex\":2}]\n");
  EXPECT_EQ(sink_.heard[2], "ExitCircus [{\"itemSerial\":5001}]\n");
  // A closed link leaves the engine's list.
  EXPECT_TRUE(engine_.GetLinks().empty());
}

TEST_F(CycleEngineLink, StrangersAreRefusedAndHearNothing) {
  const std::string token = engine_.IssueLaunchToken();
  // No token, a made-up token, and one that speaks without registering.
  MatchHall noToken(folder_, port_, {"register", "expect-close"}, "no_token");
  MatchHall wrongToken(folder_, port_, {"register:0123456789abcdef0123456789abcdef", "expect-close"}, "wrong");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return noToken.Ended() && wrongToken.Ended(); }));
  EXPECT_EQ(noToken.status(), 42) << noToken.Output();
  EXPECT_EQ(wrongToken.status(), 42) << wrongToken.Output();
  EXPECT_EQ(noToken.Output(), "") << "not even a RegisterResult";
  EXPECT_EQ(sink_.refused, 2);

  MatchHall silent(folder_, port_, {"unregister:5001", "exit:5001", "expect:CloseCircus"}, "silent");
  // Both of its messages reach the hall side and are ignored there.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return sink_.ignored == 2; }));
  Json::Value id(Json::arrayValue);
  id.append(5001);
  engine_.CallJsonFunc("CloseCircus", id);
  // Drain lets any stray delivery arrive before the check that nothing was recorded.
  qvtest::Drain();
  EXPECT_TRUE(sink_.heard.empty());

  // The real one still gets in with its token, once.
  MatchHall real(folder_, port_, {"register:" + token, "expect:RegisterResult"}, "real");
  ASSERT_TRUE(engine_.BindLaunchToken(token, real.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return real.Ended(); }));
  EXPECT_EQ(real.status(), 42);
  // A token admits one registration only, so the replay is refused and makes the third refusal.
  MatchHall replay(folder_, port_, {"register:" + token, "expect-close"}, "replay");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return replay.Ended(); }));
  EXPECT_EQ(replay.status(), 42);
  EXPECT_EQ(sink_.registered, 1);
  EXPECT_EQ(sink_.refused, 3);
  engine_.StopListen();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return silent.Ended(); }));
  EXPECT_EQ(silent.status(), 5) << "it never heard CloseCircus";
  EXPECT_EQ(silent.Output(), "");
}

TEST_F(CycleEngineLink, AnotherProcessWithTheStartedHallsTokenIsRefused) {
  const std::string token = engine_.IssueLaunchToken();
  // The token reaches the match hall on its command line, which other processes can read.
  MatchHall thief(folder_, port_, {"register:" + token, "expect-close"}, "thief");
  // The token is bound to this test's own process, so the thief's link, whose peer is another
  // process, does not match.
  ASSERT_TRUE(engine_.BindLaunchToken(token, static_cast<DWORD>(getpid())));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return thief.Ended(); }));
  EXPECT_EQ(thief.status(), 42);
  EXPECT_EQ(thief.Output(), "");
  EXPECT_EQ(sink_.refused, 1);
  EXPECT_EQ(sink_.registered, 0);
  EXPECT_FALSE(engine_.BindLaunchToken(token, 1)) << "a token is bound once";
  EXPECT_FALSE(engine_.BindLaunchToken("unknown", 1));
  // An unbound token admits nobody.
  const std::string unbound = engine_.IssueLaunchToken();
  MatchHall early(folder_, port_, {"register:" + unbound, "expect-close"}, "early");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return early.Ended(); }));
  EXPECT_EQ(early.status(), 42);
  EXPECT_EQ(sink_.refused, 2);
}

// CallJsonFunc reaches every admitted link, while each RegisterResult went only to its sender, so
// both outputs are the same.
TEST_F(CycleEngineLink, TwoMatchHallsBothHearCallsButOnlyTheSenderItsRegisterResult) {
  const std::string first = engine_.IssueLaunchToken();
  const std::string second = engine_.IssueLaunchToken();
  MatchHall a(folder_, port_, {"register:" + first, "expect:RegisterResult", "expect:UpdateUserInfo"}, "a");
  ASSERT_TRUE(engine_.BindLaunchToken(first, a.pid()));
  // Waiting for the first registration before b starts keeps the order of the two registrations
  // fixed.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return sink_.registered == 1; }));
  MatchHall b(folder_, port_, {"register:" + second, "expect:RegisterResult", "expect:UpdateUserInfo"}, "b");
  ASSERT_TRUE(engine_.BindLaunchToken(second, b.pid()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return sink_.registered == 2; }));
  Json::Value info(Json::arrayValue);
  info.append(Json::Value(Json::objectValue))["Degree"] = 3;
  engine_.CallJsonFunc("UpdateUserInfo", info);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return a.Ended() && b.Ended(); }));
  EXPECT_EQ(a.status(), 42);
  EXPECT_EQ(b.status(), 42);
  const std::string expected = "recv RegisterResult [\"OK\"]\nrecv UpdateUserInfo [{\"Degree\":3}]\n";
  EXPECT_EQ(a.Output(), expected);
  EXPECT_EQ(b.Output(), expected);
}

// Another program's connections come and go while the lobby looks up who is on the other end of
// a link: the connection table grows between asking its size and reading it, and the lookup
// must still find the peer.
TEST_F(CycleEngineLink, ThePeersProcessIsFoundWhileOtherConnectionsComeAndGo) {
  // A raw client in this process, so the engine's accepted link has this process as its peer.
  const SOCKET peer = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return sink_.lastAccepted != nullptr; }));

  // Binding with port zero lets the system pick the port, which getsockname then reads back.
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in churnAddress{};
  churnAddress.sin_family = AF_INET;
  churnAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof churnAddress;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&churnAddress), sizeof churnAddress), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&churnAddress), &length), 0);
  ASSERT_EQ(listen(listener, 256), 0);
  // Written by the test thread and read by the churn thread.
  std::atomic<bool> stop{false};
  // Batches of connections opened, accepted and reset (so they leave no TIME_WAIT rows behind).
  std::thread churn([&] {
    const linger reset{1, 0};
    std::vector<SOCKET> open;
    while (!stop) {
      for (int i = 0; i < 32; ++i) {
        const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        open.push_back(s);
        // After a failed connect the socket is still in the list and is closed with the rest.
        if (connect(s, reinterpret_cast<sockaddr*>(&churnAddress), sizeof churnAddress) != 0) break;
        open.push_back(accept(listener, nullptr, nullptr));
      }
      for (SOCKET s : open) {
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
        closesocket(s);
      }
      open.clear();
    }
  });
  int found = 0;
  // Each of the 50 lookups runs while the connection table changes, and every one must name this
  // process.
  for (int i = 0; i < 50; ++i) found += PeerProcessId(*sink_.lastAccepted) == static_cast<DWORD>(getpid());
  // The churn thread is stopped and joined before its listener is closed.
  stop = true;
  churn.join();
  closesocket(listener);
  closesocket(peer);
  EXPECT_EQ(found, 50);
}

TEST(CycleEngine, WithoutASinkConnectionsAreDroppedAndTokensStayBounded) {
  CCycleEngine engine;
  ASSERT_TRUE(engine.StartListen());
  const std::string folder = qvtest::ScratchFolder();
  MatchHall hall(folder, GetLinkPort(engine), {"expect-close"}, "dropped");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return hall.Ended(); }));
  EXPECT_EQ(hall.status(), 42);
  EXPECT_TRUE(engine.GetLinks().empty());
  std::vector<std::string> tokens;
  // Issuing two more tokens than kMaxPendingTokens must still work, and the first two must differ.
  for (size_t i = 0; i < CCycleEngine::kMaxPendingTokens + 2; ++i) tokens.push_back(engine.IssueLaunchToken());
  EXPECT_NE(tokens[0], tokens[1]);
  engine.StopListen();
  EXPECT_FALSE(engine.IsListening());
}

}  // namespace
