// What a hostile or careless peer cannot do to a CExpandSocket: crash it through a handler,
// destroy it mid-read, nest JSON without end, or grow its buffers without bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/expand_socket.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

// Handlers are bound by pointer into the sockets' event tables, so each test keeps its Handlers
// alive as long as the socket can dispatch. ReadsAnInt keeps only arguments that convert,
// DeletesTheSocket destroys the socket that is calling it, and Count tallies dispatches.
class Handlers {
 public:
  NEngine::TResult ReadsAnInt(const NEngine::SocketEvent& event) {
    ints.push_back(event.m_Value["args"][0].asInt());  // throws on a string
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult WrongArgumentType(const NEngine::WndMsgEvent&) { return NEngine::TR_HANDLED; }
  // Resetting owned destroys the RecordingSocket from inside its own dispatch, so nothing queued
  // behind this message may reach Count afterwards.
  NEngine::TResult DeletesTheSocket(const NEngine::SocketEvent&) {
    owned.reset();
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult Count(const NEngine::SocketEvent&) {
    ++count;
    return NEngine::TR_HANDLED;
  }
  std::vector<int> ints;
  std::unique_ptr<qvtest::RecordingSocket> owned;
  long count = 0;
};

// The script is written into the scratch folder before the framed server starts, because the
// server is given only its path on the command line.
std::unique_ptr<qvtest::TestbedServer> Serve(const std::string& folder, const std::string& script) {
  qvtest::WriteText(folder + "/script.json", script);
  return std::make_unique<qvtest::TestbedServer>("framed", std::vector<std::string>{"--script", folder + "/script.json"});
}

// Watch is set before ConnectMesh so that a connect event fired during the first pump is still
// recorded. Both asserts end the calling test on failure.
void Connect(qvtest::RecordingSocket& socket, int port) {
  socket.Watch("SOCKET_CONNECT");
  ASSERT_TRUE(socket.ConnectMesh("127.0.0.1", static_cast<unsigned short>(port)));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CONNECT"); }));
}

// The server sends four messages in one step. "n" with a string makes ReadsAnInt throw, "n" with 7
// is stored, "cast" reaches a handler declared for a window-message event, and "end" shows that
// all four were read.
TEST(ExpandSocketMends, AHandlerTypeErrorShowsTheJsonBoxAndDropsOnlyItsMessage) {
  const std::string folder = qvtest::ScratchFolder();
  auto server = Serve(folder, R"({"steps": [{"send": [{"func": "n", "args": ["text"]}, {"func": "n", "args": [7]},
      {"func": "cast", "args": []}, {"func": "end", "args": []}]}]})");
  qvtest::RecordingSocket socket;
  Handlers handlers;
  socket.HookEvent("n", NEngine::TCallBack(&Handlers::ReadsAnInt, &handlers));
  socket.HookEvent("cast", NEngine::TCallBack(&Handlers::WrongArgumentType, &handlers));
  socket.Watch("end");
  // Created before Connect so that a box raised by the very first frames is caught.
  qvtest::BoxCatcher boxes;
  Connect(socket, server->port());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("end"); }));
  // Only the 7 survives: the message whose handler threw is dropped on its own, and the later ones
  // still arrive.
  EXPECT_EQ(handlers.ints, std::vector<int>{7});
  ASSERT_EQ(boxes.captions.size(), 1u) << "a bad cast is logged without a box";
  EXPECT_EQ(boxes.captions[0], "Json解析错误-Framework");
  EXPECT_EQ(boxes.texts[0].rfind("函数:OnSocketDatum()\n错误信息:", 0), 0u) << boxes.texts[0];
  // The source file as it lies in the tree, not the folder of the machine that built the suite.
  EXPECT_NE(boxes.texts[0].find("\n文件:engine/net/expand_socket.cpp\n"), std::string::npos) << boxes.texts[0];
}

// The socket is owned by the handlers, so "bye" can destroy it while "after", sent in the same
// step, may still wait in its receive buffer.
TEST(ExpandSocketMends, AHandlerMayDestroyItsSocketWhileFramesAreQueued) {
  const std::string folder = qvtest::ScratchFolder();
  auto server = Serve(folder, R"({"steps": [{"expect": "go"},
      {"send": [{"func": "bye", "args": []}, {"func": "after", "args": []}]}, {"expect_close": 10}]})");
  Handlers handlers;
  handlers.owned = std::make_unique<qvtest::RecordingSocket>();
  handlers.owned->HookEvent("bye", NEngine::TCallBack(&Handlers::DeletesTheSocket, &handlers));
  handlers.owned->HookEvent("after", NEngine::TCallBack(&Handlers::Count, &handlers));
  Connect(*handlers.owned, server->port());
  ASSERT_TRUE(handlers.owned->Call("%s%", "go"));
  // The pointer turning null is the only sign the handler ran, because the reset happens inside
  // the handler.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return handlers.owned == nullptr; }));
  // Drain runs whatever is still pending, so a frame dispatched after the destruction would raise
  // count here.
  qvtest::Drain();
  EXPECT_EQ(handlers.count, 0);
}

TEST(ExpandSocketMends, DeeplyNestedJsonIsDroppedWithoutHarm) {
  const std::string folder = qvtest::ScratchFolder();
  // There are 76000 opening brackets followed by as many closing ones, so a parser that recursed
  // once per level would go 76000 deep.
  const std::string deep = "{\"func\":\"deep\",\"args\":" + std::string(76000, '[') + std::string(76000, ']') + "}\n";
  auto server = Serve(folder, R"({"steps": [{"raw": ")" + qvtest::Hex(qvtest::Frame(deep)) +
                                  R"("}, {"send": {"func": "end", "args": []}}]})");
  qvtest::RecordingSocket socket;
  socket.Watch("deep");
  socket.Watch("end");
  Connect(socket, server->port());
  // Reaching "end" shows the socket kept reading past the deep frame, and "deep" itself must never
  // fire.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("end"); }));
  EXPECT_FALSE(socket.Fired("deep"));
}

TEST(ExpandSocketMends, APeerSendingWithoutPauseCannotGrowTheReceiveBuffer) {
  qvtest::LoopbackPeer peer;
  // The payload is padded with spaces to exactly 153600 bytes. With the 16-byte frame overhead
  // each frame is 153616 bytes, so 60 of them make about 9.2 MB.
  const std::string payload = "{\"args\":[\"" + std::string(153000, 'b') + "\"],\"func\":\"big\"}";
  const std::string frame = qvtest::Frame(payload + std::string(153600 - payload.size(), ' '));
  constexpr int kFrames = 60;  // about 9 MB
  // The peer sends each frame as fast as the link takes it and stops early if a send fails. It
  // then shuts down, so the socket sees a close.
  peer.Run([&](SOCKET s) {
    for (int i = 0; i < kFrames && qvtest::LoopbackPeer::SendAll(s, frame); ++i) {
    }
    shutdown(s, SD_BOTH);
  });
  qvtest::RecordingSocket socket;
  Handlers handlers;
  socket.HookEvent("big", NEngine::TCallBack(&Handlers::Count, &handlers));
  socket.Watch("SOCKET_CLOSE");
  Connect(socket, peer.port());
  uint32_t largest = 0;
  const bool closed = qvtest::PumpUntil([&] {
    largest = std::max(largest, socket.ReceiveCapacity());
    return socket.Fired("SOCKET_CLOSE");
  });
  peer.Stop();
  ASSERT_TRUE(closed);
  // All 60 frames must be dispatched, so the bound below has to hold without dropping frames.
  EXPECT_EQ(handlers.count, kFrames);
  // The bound is two whole frames plus slack: 2 × 153616 + 1024 = 308256 bytes.
  EXPECT_LE(socket.ReceiveCapacity(), 2u * 153616u + 1024u);
}

// The server's heartbeat is answered with its first 16 bytes, also when it carries a payload.
TEST(ExpandSocketMends, EveryServerHeartbeatIsEchoedWhateverItCarries) {
  // The payloads are empty, 4 bytes and 40 bytes. For each one, the expected echo is only the
  // frame's first kFrameOverhead bytes, whatever the payload length.
  const std::vector<std::string> payloads = {"", "abcd", std::string(40, 'p')};
  std::string sent;
  std::string expected;
  for (const std::string& payload : payloads) {
    const std::string beat = qvtest::Frame(payload, NEngine::CExpandSocket::kKindServerHeart);
    sent += beat;
    expected += beat.substr(0, NEngine::CExpandSocket::kFrameOverhead);
  }
  std::string echoed;
  qvtest::LoopbackPeer peer;
  peer.Run([&](SOCKET s) {
    // The peer reads back exactly the total length of the expected echoes, so it finishes only
    // when every echo has arrived.
    if (qvtest::LoopbackPeer::SendAll(s, sent)) qvtest::LoopbackPeer::ReceiveExactly(s, expected.size(), &echoed);
  });
  qvtest::RecordingSocket socket;
  Connect(socket, peer.port());
  EXPECT_TRUE(qvtest::PumpUntil([&] { return peer.done(); }));
  peer.Stop();
  EXPECT_EQ(qvtest::Hex(echoed), qvtest::Hex(expected));
  // Heartbeats raise no event, so the connect is the only one recorded.
  EXPECT_EQ(socket.fired, std::vector<std::string>{"SOCKET_CONNECT"});
}

// The bytes of a long stream, by their offset: frames that can be checked in order anywhere.
char StreamByte(uint64_t offset) { return static_cast<char>((offset / 60000 + offset % 60000) % 251); }

// A peer that reads only as much as it is granted, so the queue of unsent bytes never drains
// while more is sent behind it.
TEST(ExpandSocketMends, ASlowPeerNeverMakesTheSendQueueHoldMoreThanTheCap) {
  // kChunk equals the divisor in StreamByte, so each queued chunk starts one step further along
  // the 251-byte cycle: offset 0 gives 0, offset 60000 gives 1. A repeated or misplaced chunk
  // therefore breaks inOrder.
  constexpr uint32_t kChunk = 60000;
  // Each round raises the peer's total allowance by one MiB. Round 3, for example, lets it read up
  // to 3145728 bytes.
  constexpr uint64_t kGrant = 1u << 20;
  constexpr int kRounds = 16;  // twice the cap passes through the queue
  // topUp keeps at least 4 MiB unsent, so the queue is never empty while the peer is held back.
  constexpr uint32_t kKeepUnsent = 4u << 20;
  std::mutex mutex;
  std::condition_variable granted;
  uint64_t allowed = 0;
  std::atomic<uint64_t> consumed{0};
  bool stopping = false;
  bool inOrder = true;
  qvtest::LoopbackPeer peer(256 * 1024);
  // Declared after the peer, so the peer is released before it is stopped, on every way out.
  struct Release {
    std::function<void()> release;
    ~Release() { release(); }
  } release{[&] {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
    granted.notify_all();
  }};
  // The peer waits until its grant exceeds what it has read, then reads at most 64 KiB and never
  // past the grant. It checks each byte against StreamByte at its stream offset, and returns on
  // stop, error or close.
  peer.Run([&](SOCKET s) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      uint64_t limit = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        granted.wait(lock, [&] { return stopping || allowed > consumed; });
        if (stopping) return;
        limit = allowed;
      }
      // limit - consumed is positive here, because the wait only returns with allowed > consumed
      // or on stopping.
      const uint64_t want = std::min<uint64_t>(buffer.size(), limit - consumed);
      const int n = recv(s, buffer.data(), static_cast<int>(want), 0);
      if (n <= 0) return;
      for (int i = 0; i < n; ++i) inOrder = inOrder && buffer[i] == StreamByte(consumed + i);
      consumed += static_cast<uint64_t>(n);
    }
  });
  qvtest::RecordingSocket socket;
  Connect(socket, peer.port());
  uint64_t queued = 0;
  // Fills the send queue chunk by chunk, each chunk holding the stream bytes at its own offset,
  // until at least kKeepUnsent bytes wait.
  auto topUp = [&] {
    while (socket.Unsent() < kKeepUnsent) {
      std::string chunk(kChunk, '\0');
      for (uint32_t i = 0; i < kChunk; ++i) chunk[i] = StreamByte(queued + i);
      ASSERT_TRUE(socket.Send(chunk));
      queued += kChunk;
    }
  };
  auto grant = [&](uint64_t until) {
    std::lock_guard<std::mutex> lock(mutex);
    allowed = until;
    granted.notify_all();
  };
  uint32_t largest = 0;
  topUp();
  for (int round = 1; round <= kRounds; ++round) {
    // Unsent must fall below this value after the grant, which shows the socket handed queued
    // bytes to the peer before topUp refills the queue.
    const uint32_t before = socket.Unsent();
    grant(round * kGrant);
    ASSERT_TRUE(qvtest::PumpUntil([&] { return consumed >= round * kGrant && socket.Unsent() < before; }))
        << "round " << round;
    // Capacity is sampled both after the drain and after the refill, since the refill is where the
    // queue could grow.
    largest = std::max(largest, socket.UnsentCapacity());
    topUp();
    largest = std::max(largest, socket.UnsentCapacity());
  }
  ASSERT_GT(queued, 2ull * NEngine::CTcpSocket::kMaxPendingSend);
  // A final grant of everything queued lets the queue empty completely.
  grant(queued);
  EXPECT_TRUE(qvtest::PumpUntil([&] { return consumed == queued && socket.Unsent() == 0; }));
  // Stopping is set before Stop so the peer thread leaves its wait. The destructor sets it again,
  // which changes nothing.
  release.release();
  peer.Stop();
  EXPECT_LE(largest, NEngine::CTcpSocket::kMaxPendingSend + 1024);
  EXPECT_EQ(consumed, queued);
  EXPECT_TRUE(inOrder);
}

}  // namespace
