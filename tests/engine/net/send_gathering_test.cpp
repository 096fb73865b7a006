// A socket's sends of one loop turn wait on its queue and reach the peer together, in order, once
// the turn is done; a large burst goes at once, and a close does not lose what was sent before it.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/net/net_test_support.h"

namespace {

// Watch is set before ConnectMesh so that the connect event is recorded whenever it fires;
// PumpUntil then runs the loop until it has been seen.
void Connect(qvtest::RecordingSocket& socket, int port) {
  socket.Watch("SOCKET_CONNECT");
  ASSERT_TRUE(socket.ConnectMesh("127.0.0.1", static_cast<unsigned short>(port)));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return socket.Fired("SOCKET_CONNECT"); }));
}

// Everything the peer reads until the stream ends.
std::string ReadToEnd(SOCKET s) {
  std::string all;
  char chunk[4096];
  // recv returns 0 when the peer's stream ends and a negative value on error; either one ends the
  // loop, and the string keeps what arrived before.
  for (int n; (n = recv(s, chunk, sizeof chunk, 0)) > 0;) all.append(chunk, static_cast<size_t>(n));
  return all;
}

TEST(SendGathering, SendsOfOneTurnWaitForTheTurnsEndThenArriveWholeAndInOrder) {
  const std::string frames[] = {qvtest::Frame("first", NEngine::CExpandSocket::kKindData),
                                qvtest::Frame("second", NEngine::CExpandSocket::kKindData),
                                qvtest::Frame("", NEngine::CExpandSocket::kKindClientHeart)};
  // The peer reads exactly this many bytes: the three frames back to back, the empty-payload
  // heartbeat included.
  const std::string expected = frames[0] + frames[1] + frames[2];
  std::string received;
  qvtest::LoopbackPeer peer;
  peer.Run([&](SOCKET s) { qvtest::LoopbackPeer::ReceiveExactly(s, expected.size(), &received); });
  qvtest::RecordingSocket socket;
  Connect(socket, peer.port());
  for (const std::string& frame : frames) ASSERT_TRUE(socket.Send(frame));
  EXPECT_EQ(socket.Unsent(), expected.size()) << "nothing goes out inside the turn";
  // Pumping lets the loop turn finish, which flushes the queue; the peer is done once it has read
  // the expected count.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return peer.done(); }));
  peer.Stop();
  EXPECT_EQ(qvtest::Hex(received), qvtest::Hex(expected));
  EXPECT_EQ(socket.Unsent(), 0u);
}

TEST(SendGathering, ABurstPastTheGatherLimitGoesOutWithoutWaitingForTheTurn) {
  // Two such chunks together pass the gather limit, so part of them must already be gone before
  // the turn ends, which the EXPECT_LT below checks.
  const std::string chunk(40000, 'b');
  std::string received;
  qvtest::LoopbackPeer peer;
  peer.Run([&](SOCKET s) { qvtest::LoopbackPeer::ReceiveExactly(s, 2 * chunk.size(), &received); });
  qvtest::RecordingSocket socket;
  Connect(socket, peer.port());
  ASSERT_TRUE(socket.Send(chunk));
  ASSERT_TRUE(socket.Send(chunk));
  // Less than the full 80000 bytes is still queued right after the second send.
  EXPECT_LT(socket.Unsent(), 2 * chunk.size());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return peer.done(); }));
  peer.Stop();
  EXPECT_EQ(received, chunk + chunk);
}

TEST(SendGathering, WhatWasSentJustBeforeTheOwnerClosesStillReachesThePeer) {
  const std::string frame = qvtest::Frame("bye", NEngine::CExpandSocket::kKindData);
  std::string received;
  qvtest::LoopbackPeer peer;
  peer.Run([&](SOCKET s) { received = ReadToEnd(s); });
  qvtest::RecordingSocket socket;
  Connect(socket, peer.port());
  ASSERT_TRUE(socket.Send(frame));
  // The close comes right after the send, inside the same turn; the queued frame must still reach
  // the peer before the end of stream that ReadToEnd waits for.
  socket.CloseSocket();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return peer.done(); }));
  peer.Stop();
  EXPECT_EQ(qvtest::Hex(received), qvtest::Hex(frame));
}

}  // namespace
