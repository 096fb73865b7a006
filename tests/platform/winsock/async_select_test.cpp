// WSAAsyncSelect's Windows contract on loopback connections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winsock/winsock.h"
#include "tests/platform/winsock/socket_window.h"

namespace {

using qvtest::Notification;
using qvtest::SocketWindow;

// Counts the notifications of one event in a log, across all sockets.
int Count(const std::vector<Notification>& log, int event) {
  int n = 0;
  for (const Notification& note : log) n += note.event == event;
  return n;
}

class AsyncSelect : public ::testing::Test {
 protected:
  // Each test starts Windows Sockets and pairs it with WSACleanup in TearDown. The listener gets a
  // system-chosen port in port_.
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    listener_ = qvtest::ListenLoopback(&port_);
    ASSERT_NE(listener_, INVALID_SOCKET);
  }
  void TearDown() override {
    // A test that closes a socket itself first erases it from owned_, so it is not closed twice
    // here.
    for (SOCKET s : owned_) closesocket(s);
    closesocket(listener_);
    WSACleanup();
  }
  // Registers a socket to be closed in TearDown and returns it unchanged.
  SOCKET Own(SOCKET s) {
    owned_.push_back(s);
    return s;
  }
  // A selected client connected to the listener, and the accepted (blocking) server side.
  void ConnectSelected(LONG events, SOCKET* client, SOCKET* server) {
    *client = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    // Selecting before connecting makes the socket non-blocking. The connect then returns
    // WSAEWOULDBLOCK, and its result arrives as FD_CONNECT.
    ASSERT_EQ(WSAAsyncSelect(*client, window_.hwnd(), qvtest::kSocketMessage, events), 0);
    ASSERT_EQ(qvtest::ConnectBlocking(*client, port_), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    Notification note;
    ASSERT_TRUE(window_.WaitFor(FD_CONNECT, &note));
    EXPECT_EQ(note.socket, *client);
    EXPECT_EQ(note.error, 0);
    *server = Own(accept(listener_, nullptr, nullptr));
    ASSERT_NE(*server, INVALID_SOCKET);
  }

  // Created on the test thread, so the socket messages are handled by this thread's loop in
  // WaitFor and Drain.
  SocketWindow window_;
  SOCKET listener_ = INVALID_SOCKET;
  WORD port_ = 0;
  std::vector<SOCKET> owned_;
};

TEST_F(AsyncSelect, ConnectResultComesOnceThenRoomToWrite) {
  SOCKET client, server;
  ConnectSelected(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE, &client, &server);
  // FD_WRITE follows the connect once. The later Drain must show neither event again.
  ASSERT_TRUE(window_.WaitFor(FD_WRITE));
  std::vector<Notification> later = window_.Drain();
  EXPECT_EQ(Count(later, FD_CONNECT), 0);
  EXPECT_EQ(Count(later, FD_WRITE), 0);
}

TEST_F(AsyncSelect, ReadComesOnceUntilRecvAndAgainWhileDataRemains) {
  SOCKET client, server;
  ConnectSelected(FD_READ | FD_CONNECT | FD_CLOSE, &client, &server);
  ASSERT_EQ(qvtest::SendAll(server, "abcdef"), 6);
  Notification note;
  ASSERT_TRUE(window_.WaitFor(FD_READ, &note));
  EXPECT_EQ(note.socket, client);
  // More data arriving before a recv must not post FD_READ again.
  ASSERT_EQ(qvtest::SendAll(server, "ghi"), 3);
  EXPECT_EQ(Count(window_.Drain(), FD_READ), 0) << "no second FD_READ before a recv";
  char buffer[4];
  // Reading 4 of the 6 bytes leaves data behind, which re-arms FD_READ. The 2 bytes left plus the
  // 3 new ones make the 5 read next.
  ASSERT_EQ(recv(client, buffer, 4, 0), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  ASSERT_TRUE(window_.WaitFor(FD_READ)) << "data left behind announces itself again";
  char rest[16];
  ASSERT_EQ(recv(client, rest, sizeof rest, 0), 5);
  EXPECT_EQ(std::string(rest, 5), "efghi");
  // With nothing left, a non-blocking recv gives WSAEWOULDBLOCK and no further FD_READ.
  EXPECT_EQ(recv(client, rest, sizeof rest, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(Count(window_.Drain(), FD_READ), 0);
}

TEST_F(AsyncSelect, CloseComesOnceAfterTheRemainingData) {
  SOCKET client, server;
  ConnectSelected(FD_READ | FD_CONNECT | FD_CLOSE, &client, &server);
  ASSERT_EQ(qvtest::SendAll(server, "last words"), 10);
  closesocket(server);
  // Removed from owned_ because it is already closed.
  owned_.erase(std::find(owned_.begin(), owned_.end(), server));
  ASSERT_TRUE(window_.WaitFor(FD_READ));
  // FD_CLOSE is held back while unread data remains.
  EXPECT_EQ(Count(window_.Drain(), FD_CLOSE), 0) << "the close waits for the data";
  char buffer[32];
  ASSERT_EQ(recv(client, buffer, sizeof buffer, 0), 10);
  Notification note;
  ASSERT_TRUE(window_.WaitFor(FD_CLOSE, &note));
  EXPECT_EQ(note.error, 0);
  // After FD_CLOSE, a recv returns 0, the end of stream.
  EXPECT_EQ(recv(client, buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(Count(window_.Drain(), FD_CLOSE), 0);
}

TEST_F(AsyncSelect, AcceptIsReArmedAndTheAcceptedSocketInheritsTheSelection) {
  // FD_READ and FD_CLOSE are selected on the listener too, so the selection inherited by the
  // accepted socket can be checked.
  ASSERT_EQ(WSAAsyncSelect(listener_, window_.hwnd(), qvtest::kSocketMessage, FD_ACCEPT | FD_READ | FD_CLOSE), 0);
  SOCKET first = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  SOCKET second = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  // Both blocking connects complete through the listen backlog before any accept.
  ASSERT_EQ(qvtest::ConnectBlocking(first, port_), 0);
  ASSERT_EQ(qvtest::ConnectBlocking(second, port_), 0);
  Notification note;
  ASSERT_TRUE(window_.WaitFor(FD_ACCEPT, &note));
  EXPECT_EQ(note.socket, listener_);
  EXPECT_EQ(Count(window_.Drain(), FD_ACCEPT), 0) << "one notification until accept";
  sockaddr_in peer{};
  int length = sizeof peer;
  SOCKET accepted = Own(accept(listener_, reinterpret_cast<sockaddr*>(&peer), &length));
  ASSERT_NE(accepted, INVALID_SOCKET);
  EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  // Accept re-arms FD_ACCEPT, and the second pending connection is then announced.
  ASSERT_TRUE(window_.WaitFor(FD_ACCEPT)) << "the second connection is announced after accept";
  ASSERT_EQ(qvtest::SendAll(first, "x"), 1);
  ASSERT_TRUE(window_.WaitFor(FD_READ, &note));
  // Data on the accepted socket is reported under the accepted socket's handle, not the
  // listener's.
  EXPECT_EQ(note.socket, accepted);
}

TEST_F(AsyncSelect, RefusedConnectReportsItsErrorOnce) {
  WORD freePort = 0;
  // The port comes from a listener that is closed at once, so connecting to it is refused.
  SOCKET probe = qvtest::ListenLoopback(&freePort);
  closesocket(probe);
  SOCKET client = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  ASSERT_EQ(WSAAsyncSelect(client, window_.hwnd(), qvtest::kSocketMessage, FD_READ | FD_CONNECT | FD_CLOSE), 0);
  ASSERT_EQ(qvtest::ConnectBlocking(client, freePort), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  Notification note;
  ASSERT_TRUE(window_.WaitFor(FD_CONNECT, &note));
  EXPECT_EQ(note.error, WSAECONNREFUSED);
  std::vector<Notification> later = window_.Drain();
  // No FD_CLOSE or any other event follows the failed connect.
  EXPECT_TRUE(later.empty()) << "nothing follows a failed connect";
}

TEST_F(AsyncSelect, WouldBlockSendsAreFollowedByWriteWhenThereIsRoom) {
  SOCKET client, server;
  ConnectSelected(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE, &client, &server);
  ASSERT_TRUE(window_.WaitFor(FD_WRITE));
  const std::string chunk(65536, 'q');
  long total = 0;
  bool blocked = false;
  // Sends 64 KiB chunks until the send buffer is full. The 2000 bound keeps the loop finite.
  for (int i = 0; i < 2000 && !blocked; ++i) {
    const int n = send(client, chunk.data(), static_cast<int>(chunk.size()), 0);
    if (n == SOCKET_ERROR) {
      ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
      blocked = true;
    } else {
      ASSERT_GT(n, 0);
      total += n;
    }
  }
  ASSERT_TRUE(blocked);
  EXPECT_EQ(Count(window_.Drain(), FD_WRITE), 0) << "no room yet";
  std::vector<char> sink(1 << 16);
  long taken = 0;
  // Everything sent is taken off the server side, so the client has room again and FD_WRITE is
  // posted.
  while (taken < total) {
    const int n = recv(server, sink.data(), static_cast<int>(sink.size()), 0);
    ASSERT_GT(n, 0);
    taken += n;
  }
  ASSERT_TRUE(window_.WaitFor(FD_WRITE));
}

TEST_F(AsyncSelect, QueuedNotificationsOutliveTheSocketAndNeverNameItsSuccessor) {
  SOCKET client, server;
  ConnectSelected(FD_READ | FD_CONNECT | FD_CLOSE, &client, &server);
  ASSERT_EQ(qvtest::SendAll(server, "z"), 1);
  ASSERT_TRUE(window_.WaitFor(FD_READ));
  ASSERT_EQ(qvtest::SendAll(server, "z"), 1);
  char byte;
  ASSERT_EQ(recv(client, &byte, 1, 0), 1);
  // Let the loop post the next notification, then close before it is handled.
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  ASSERT_EQ(closesocket(client), 0);
  owned_.erase(std::find(owned_.begin(), owned_.end(), client));
  SOCKET next = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  // Socket values are not reused, so a queued notification cannot be taken to mean the new socket.
  EXPECT_NE(next, client);
  std::vector<Notification> later = window_.Drain();
  ASSERT_EQ(Count(later, FD_READ), 1);
  // The queued notification still names the closed socket's value.
  EXPECT_EQ(later[0].socket, client);
  EXPECT_EQ(recv(client, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(AsyncSelect, SelectionNeedsAWindowOfTheCallingThread) {
  SOCKET s = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  // A null window is refused with WSAEINVAL.
  EXPECT_EQ(WSAAsyncSelect(s, nullptr, qvtest::kSocketMessage, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_EQ(WSAAsyncSelect(s, window_.hwnd(), qvtest::kSocketMessage, FD_READ), 0);
  ULONG blocking = 0;
  EXPECT_EQ(ioctlsocket(s, FIONBIO, &blocking), SOCKET_ERROR) << "selected sockets stay non-blocking";
  // An event mask of 0 cancels the selection, after which the socket can be made blocking again.
  EXPECT_EQ(WSAAsyncSelect(s, window_.hwnd(), 0, 0), 0);
  EXPECT_EQ(ioctlsocket(s, FIONBIO, &blocking), 0);
}

}  // namespace
