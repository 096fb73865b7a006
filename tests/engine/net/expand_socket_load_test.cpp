// A CExpandSocket under load and faults: a peer that stops reading, a stream out of step, a frame
// dribbled for ever, a stream that never pauses. Each ends in one box and one close, or gives the
// loop's other work its turn.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/expand_socket.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"
#include "tests/engine/net/net_test_support.h"

namespace {

using qvtest::LoopbackPeer;
using qvtest::RecordingSocket;

// The boxes shown, counted where the peer's thread can see them.
class SharedBoxes {
 public:
  SharedBoxes() {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT) {
      std::lock_guard<std::mutex> lock(mutex_);
      texts_.push_back(text);
      changed_.notify_all();
      return 1;
    });
  }
  ~SharedBoxes() { qvwin::test::ClearMessageBoxHandler(); }
  std::vector<std::string> texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }
  void WaitForOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !texts_.empty(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> texts_;
};

// A count the test raises and the peer's thread waits on.
class Gate {
 public:
  void Raise(int to) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = to;
    changed_.notify_all();
  }
  // False once closed.
  bool WaitFor(int at_least) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || value_ >= at_least; });
    return !closed_;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int value_ = 0;
  bool closed_ = false;
};

int CountOf(const std::vector<std::string>& fired, const std::string& name) {
  int n = 0;
  for (const std::string& f : fired) n += f == name;
  return n;
}

void Connect(RecordingSocket& socket, int port) {
  socket.Watch("SOCKET_CONNECT");
  socket.Watch("SOCKET_CLOSE");
  socket.Watch("SOCKET_TIME_OUT");
  ASSERT_TRUE(socket.ConnectMesh("127.0.0.1", static_cast<unsigned short>(port)));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CONNECT"); }));
  ASSERT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CONNECTED);
}

// Once 8 MiB wait unsent, the next send fails: one box, and the link ends as a dropped one does.
// Every later send (a heartbeat's echo, a request) fails quietly.
TEST(ExpandSocketLoad, APeerThatStopsReadingEndsTheLinkWithOneBox) {
  Gate release;
  LoopbackPeer peer(64 * 1024);
  peer.Run([&](SOCKET) { release.WaitFor(1); });
  RecordingSocket socket;
  Connect(socket, peer.port());
  SharedBoxes boxes;
  const std::string chunk(60000, 'q');
  int sent = 0;
  while (sent < 400 && socket.Send(chunk)) ++sent;
  EXPECT_LT(sent, 400) << "the queue never filled";
  EXPECT_GE(static_cast<uint64_t>(sent) * chunk.size(), uint64_t{NEngine::CTcpSocket::kMaxPendingSend});
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(socket.Send(qvtest::Frame("", 191)));
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  EXPECT_FALSE(socket.Fired("SOCKET_CLOSE")) << "not inside the failing call";
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CLOSE"); }));
  qvtest::Drain();
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"发送数据失败!"});
  EXPECT_EQ(CountOf(socket.fired, "SOCKET_CLOSE"), 1);
  EXPECT_FALSE(socket.CallStr("x"));
  release.Close();
  peer.Stop();
}

// After a bad header, or a frame longer than the reader takes (its payload follows it), the
// stream cannot be found again: one box, and the link ends; the bytes the peer sends after it
// show nothing more.
TEST(ExpandSocketLoad, AFrameOutOfStepEndsTheLinkWithOneBox) {
  const struct {
    const char* name;
    std::string frame;
    const char* box;
  } cases[] = {
      {"bad header", qvtest::Frame("{\"func\":\"x\"}", 0xFFFF, 889), "数据包头错误"},
      // Only the header: the box comes without waiting for the payload.
      {"too long", qvtest::Frame("xx", 0xFFFF, 888, 10, 999, 200000).substr(0, 10), "数据包超长"},
  };
  for (const auto& c : cases) {
    SharedBoxes boxes;
    LoopbackPeer peer;
    peer.Run([&](SOCKET s) {
      if (!LoopbackPeer::SendAll(s, c.frame)) return;
      boxes.WaitForOne();
      // The rest of a stream out of step: more bytes that start no frame.
      LoopbackPeer::SendAll(s, std::string(40, 'z'));
    });
    RecordingSocket socket;
    Connect(socket, peer.port());
    ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CLOSE") || boxes.texts().size() > 1; }))
        << c.name;
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.box}) << c.name;
    EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CLOSED) << c.name;
    EXPECT_TRUE(qvtest::PumpUntil([&] { return peer.done(); })) << c.name;
    qvtest::Drain();
    EXPECT_EQ(boxes.texts().size(), 1u) << c.name;
    EXPECT_EQ(CountOf(socket.fired, "SOCKET_CLOSE"), 1) << c.name;
    peer.Stop();
  }
}

// A frame that arrives a byte per heartbeat tick is not traffic: after the 60 ticks of the
// connection's time-out the link ends as a timed-out one.
TEST(ExpandSocketLoad, AFrameDribbledPastTheTimeOutEndsTheLink) {
  const std::string frame = qvtest::Frame(std::string(1000, ' '));
  Gate bytes;
  LoopbackPeer peer;
  peer.Run([&](SOCKET s) {
    for (int sent = 0; sent < static_cast<int>(frame.size()) && bytes.WaitFor(sent + 1); ++sent) {
      if (!LoopbackPeer::SendAll(s, frame.substr(static_cast<size_t>(sent), 1))) return;
    }
  });
  RecordingSocket socket(true);
  Connect(socket, peer.port());
  int ticks = 0;
  for (; ticks < 70 && !socket.Fired("SOCKET_TIME_OUT"); ++ticks) {
    bytes.Raise(ticks + 1);
    ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Buffered() == static_cast<uint32_t>(ticks + 1); })) << ticks;
    SendMessageA(socket.Window(), WM_TIMER, NEngine::CTcpSocket::kHeartTimerId, 0);
  }
  EXPECT_EQ(ticks, 60);
  EXPECT_TRUE(socket.Fired("SOCKET_TIME_OUT"));
  EXPECT_EQ(socket.GetConnectState(), NEngine::SOCKET_STATE_CLOSED);
  bytes.Close();
  peer.Stop();
}

class SlowHandler {
 public:
  // Each message takes a millisecond of the loop's clock.
  NEngine::TResult OnMessage(const NEngine::SocketEvent&) {
    qvwin::test::AdvanceManualClock(1);
    ++handled;
    return NEngine::TR_HANDLED;
  }
  int handled = 0;
};

// A peer that has thousands of messages waiting: the loop's ticks (the engine's frames) still come
// every few milliseconds of handling, instead of after the last message. The loop ticks as the
// engine's does: on its tick timer, or after any message once a tick's time passed since the last
// (a read that gave way resumes by a posted message, which comes before timers).
TEST(ExpandSocketLoad, AStreamThatNeverPausesLetsTheLoopsTicksThrough) {
  constexpr int kMessages = 3000;
  std::string stream;
  for (int i = 0; i < kMessages; ++i) stream += qvtest::Frame("{\"args\":[],\"func\":\"m\"}\n");
  Gate go, sent;
  LoopbackPeer peer;
  peer.Run([&](SOCKET s) {
    if (go.WaitFor(1) && LoopbackPeer::SendAll(s, stream)) sent.Raise(1);
  });
  RecordingSocket socket;
  SlowHandler handler;
  socket.HookEvent("m", NEngine::TCallBack(&SlowHandler::OnMessage, &handler));
  Connect(socket, peer.port());
  // Everything waits in the system before the first read.
  go.Raise(1);
  ASSERT_TRUE(sent.WaitFor(1));
  qvwin::test::UseLoopPacedClock();
  const UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
  int ticksBeforeTheLast = 0;
  DWORD lastTick = timeGetTime();
  MSG msg;
  while (handler.handled < kMessages && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    const bool timer = msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == tick;
    if (!timer) DispatchMessageA(&msg);
    if (timer || timeGetTime() - lastTick >= 10) {
      ++ticksBeforeTheLast;
      lastTick = timeGetTime();
    }
  }
  KillTimer(nullptr, tick);
  qvwin::test::UseRealClock();
  go.Close();
  peer.Stop();
  EXPECT_EQ(handler.handled, kMessages);
  // 3 s of handling on the loop's clock: a tick at least every slice and a tick's time.
  EXPECT_GE(ticksBeforeTheLast, kMessages / (2 * static_cast<int>(NEngine::CExpandSocket::kReadSliceMs) + 10));
}

}  // namespace
