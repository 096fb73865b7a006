// Socket calls, their errors and the address functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/winsock/winsock.h"
#include "tests/platform/winsock/socket_window.h"

namespace {

TEST(Sockets, ByteOrderHelpersSwapToNetworkOrder) {
  // On a little-endian host, 0x1234 becomes 0x3412.
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohs(htons(2020)), 2020);
  EXPECT_EQ(htonl(0x01020304u), 0x04030201u);
  EXPECT_EQ(ntohl(htonl(0xdeadbeefu)), 0xdeadbeefu);
}

TEST(Sockets, AddressTextsConvertBothWays) {
  const ULONG address = inet_addr("127.0.0.1");
  EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
  in_addr in;
  in.s_addr = inet_addr("10.1.2.250");
  // Round trip: the dotted text comes back unchanged through inet_addr and then inet_ntoa.
  EXPECT_STREQ(inet_ntoa(in), "10.1.2.250");
  // Unparsable, empty and null text all give INADDR_NONE.
  EXPECT_EQ(inet_addr("not an address"), INADDR_NONE);
  EXPECT_EQ(inet_addr(""), INADDR_NONE);
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(Sockets, GetHostByNameGivesIPv4Addresses) {
  hostent* host = gethostbyname("127.0.0.1");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->h_addrtype, AF_INET);
  EXPECT_EQ(host->h_length, 4);
  ULONG first;
  // h_addr is the first address: 4 bytes in network order.
  std::memcpy(&first, host->h_addr, 4);
  EXPECT_EQ(first, htonl(INADDR_LOOPBACK));
  // An empty host name fails and sets WSAHOST_NOT_FOUND.
  EXPECT_EQ(gethostbyname(""), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST(Sockets, CallsOnHandlesThatAreNoSocketsFailWithNotSock) {
  char byte = 0;
  // Values that socket() never returned here, including INVALID_SOCKET and 0.
  const SOCKET bogus[] = {INVALID_SOCKET, 0, 4, 12345 * 4, 3};
  for (SOCKET s : bogus) {
    EXPECT_EQ(send(s, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(recv(s, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  }
}

TEST(Sockets, ClosedHandlesAreNotReusedBySameValue) {
  SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(first, INVALID_SOCKET);
  ASSERT_EQ(closesocket(first), 0);
  // The value of a closed socket is not handed out again, so closing it a second time still fails.
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_NE(second, first);
  EXPECT_EQ(closesocket(first), SOCKET_ERROR);
  EXPECT_EQ(closesocket(second), 0);
}

TEST(Sockets, SendOnASocketThatNeverConnectedFailsWithNotConn) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(s, INVALID_SOCKET);
  char byte = 'x';
  EXPECT_EQ(send(s, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
  EXPECT_EQ(closesocket(s), 0);
}

TEST(Sockets, UnsupportedFamiliesAndTypesAreRefused) {
  // This family number is refused with WSAEAFNOSUPPORT.
  EXPECT_EQ(socket(23, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  // Datagram sockets are refused as well; the error code is not checked.
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
}

TEST(Sockets, BlockingLoopbackExchangeAndAddresses) {
  WORD port = 0;
  SOCKET listener = qvtest::ListenLoopback(&port);
  ASSERT_NE(listener, INVALID_SOCKET);
  EXPECT_NE(port, 0);
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(qvtest::ConnectBlocking(client, port), 0);
  SOCKET server = accept(listener, nullptr, nullptr);
  ASSERT_NE(server, INVALID_SOCKET);
  sockaddr_in peer{};
  int length = sizeof peer;
  ASSERT_EQ(getpeername(client, reinterpret_cast<sockaddr*>(&peer), &length), 0);
  // getpeername on the client gives the listener's port.
  EXPECT_EQ(ntohs(peer.sin_port), port);
  EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");
  // 4 bytes is smaller than a sockaddr_in, so getsockname fails with WSAEFAULT.
  length = 4;
  EXPECT_EQ(getsockname(client, reinterpret_cast<sockaddr*>(&peer), &length), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

  ASSERT_EQ(qvtest::SendAll(client, "hello"), 5);
  char buffer[8];
  ASSERT_EQ(recv(server, buffer, 5, 0), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  ULONG available = 99;
  ASSERT_EQ(ioctlsocket(server, FIONREAD, &available), 0);
  // All five bytes were taken, so FIONREAD reports 0. The value starts at 99 to prove the call
  // wrote it.
  EXPECT_EQ(available, 0u);

  int size = 0x40000;
  EXPECT_EQ(setsockopt(client, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size), 0);
  int error = -1;
  int errorLength = sizeof error;
  EXPECT_EQ(getsockopt(client, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &errorLength), 0);
  EXPECT_EQ(error, 0);
  // An unknown option number under SOL_SOCKET gives WSAENOPROTOOPT.
  EXPECT_EQ(setsockopt(client, SOL_SOCKET, 0x7777, reinterpret_cast<const char*>(&size), sizeof size), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);

  closesocket(client);
  // Once the client is closed, recv on the server returns 0.
  EXPECT_EQ(recv(server, buffer, sizeof buffer, 0), 0) << "end of stream";
  closesocket(server);
  closesocket(listener);
}

TEST(Sockets, NonBlockingRecvWithoutDataWouldBlock) {
  WORD port = 0;
  SOCKET listener = qvtest::ListenLoopback(&port);
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(qvtest::ConnectBlocking(client, port), 0);
  ULONG on = 1;
  // FIONBIO with 1 makes the socket non-blocking, so an empty recv gives WSAEWOULDBLOCK instead of
  // waiting.
  ASSERT_EQ(ioctlsocket(client, FIONBIO, &on), 0);
  char byte;
  EXPECT_EQ(recv(client, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  closesocket(client);
  closesocket(listener);
}

}  // namespace
