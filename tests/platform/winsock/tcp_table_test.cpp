// The TCP connection table with owning processes.
#include "platform/winsock/tcp_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/winsock/winsock.h"
#include "tests/platform/winsock/socket_window.h"

namespace {

// Reads the IPv4 TCP table of the given class and returns its rows as a vector. It returns an
// empty vector if no read succeeds within ten tries.
std::vector<MIB_TCPROW_OWNER_PID> Rows(TCP_TABLE_CLASS tableClass) {
  DWORD size = 0;
  // A null buffer asks only for the size needed.
  EXPECT_EQ(GetExtendedTcpTable(nullptr, &size, FALSE, AF_INET, tableClass, 0), ERROR_INSUFFICIENT_BUFFER);
  // Other programs on the machine connect between the two reads: a refused read gives the size
  // needed now, and the table is read again with it, as callers of the table do.
  std::vector<unsigned char> buffer;
  DWORD result = ERROR_INSUFFICIENT_BUFFER;
  for (int attempt = 0; attempt < 10 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
    // Each try adds room for 16 more rows. If the table grew past that, the refused read updates
    // size and the next try adds room again. Example: a needed size of 100 becomes 100 + 16 × 24 =
    // 484 bytes.
    size += 16 * sizeof(MIB_TCPROW_OWNER_PID);
    buffer.assign(size, 0);
    result = GetExtendedTcpTable(buffer.data(), &size, FALSE, AF_INET, tableClass, 0);
  }
  EXPECT_EQ(result, static_cast<DWORD>(NO_ERROR));
  if (result != NO_ERROR) return {};
  const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.data());
  // dwNumEntries rows follow the count in the buffer.
  return std::vector<MIB_TCPROW_OWNER_PID>(table->table, table->table + table->dwNumEntries);
}

const MIB_TCPROW_OWNER_PID* Find(const std::vector<MIB_TCPROW_OWNER_PID>& rows, WORD localPort, WORD remotePort) {
  for (const MIB_TCPROW_OWNER_PID& row : rows) {
    // Rows keep ports in network order, so the host-order port is converted with htons before
    // comparing.
    if (row.dwLocalPort == htons(localPort) && row.dwRemotePort == htons(remotePort)) return &row;
  }
  return nullptr;
}

TEST(TcpTable, ListsBothEndsOfALoopbackConnectionWithTheirProcess) {
  WORD port = 0;
  SOCKET listener = qvtest::ListenLoopback(&port);
  ASSERT_NE(listener, INVALID_SOCKET);
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(qvtest::ConnectBlocking(client, port), 0);
  SOCKET server = accept(listener, nullptr, nullptr);
  ASSERT_NE(server, INVALID_SOCKET);
  sockaddr_in local{};
  int length = sizeof local;
  ASSERT_EQ(getsockname(client, reinterpret_cast<sockaddr*>(&local), &length), 0);
  // The client's port is chosen by the system, so it is read back to find the client's row.
  const WORD clientPort = ntohs(local.sin_port);

  const std::vector<MIB_TCPROW_OWNER_PID> connections = Rows(TCP_TABLE_OWNER_PID_CONNECTIONS);
  // The client row has the client port as local and the listener port as remote; the server row
  // has the reverse.
  const MIB_TCPROW_OWNER_PID* clientRow = Find(connections, clientPort, port);
  const MIB_TCPROW_OWNER_PID* serverRow = Find(connections, port, clientPort);
  ASSERT_NE(clientRow, nullptr);
  ASSERT_NE(serverRow, nullptr);
  EXPECT_EQ(clientRow->dwState, MIB_TCP_STATE_ESTAB);
  EXPECT_EQ(clientRow->dwLocalAddr, inet_addr("127.0.0.1"));
  EXPECT_EQ(clientRow->dwRemoteAddr, inet_addr("127.0.0.1"));
  EXPECT_EQ(clientRow->dwOwningPid, static_cast<DWORD>(getpid()));
  EXPECT_EQ(serverRow->dwOwningPid, static_cast<DWORD>(getpid()));
  // A listener shows with remote port 0, and the CONNECTIONS class leaves it out.
  EXPECT_EQ(Find(connections, port, 0), nullptr) << "no listener among the connections";

  const std::vector<MIB_TCPROW_OWNER_PID> all = Rows(TCP_TABLE_OWNER_PID_ALL);
  const MIB_TCPROW_OWNER_PID* listening = Find(all, port, 0);
  ASSERT_NE(listening, nullptr);
  EXPECT_EQ(listening->dwState, MIB_TCP_STATE_LISTEN);
  closesocket(server);
  closesocket(client);
  closesocket(listener);
}

TEST(TcpTable, RefusesOtherFamiliesAndClassesAndReportsTheSizeNeeded) {
  DWORD size = 0;
  // A null size pointer is refused.
  EXPECT_EQ(GetExtendedTcpTable(nullptr, nullptr, FALSE, AF_INET, TCP_TABLE_OWNER_PID_ALL, 0), ERROR_INVALID_PARAMETER);
  // A family other than AF_INET is refused.
  EXPECT_EQ(GetExtendedTcpTable(nullptr, &size, FALSE, 23, TCP_TABLE_OWNER_PID_ALL, 0), ERROR_INVALID_PARAMETER);
  // A class without owner process ids is refused.
  EXPECT_EQ(GetExtendedTcpTable(nullptr, &size, FALSE, AF_INET, TCP_TABLE_BASIC_ALL, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetExtendedTcpTable(nullptr, &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_ALL, 0), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_GE(size, sizeof(MIB_TCPTABLE_OWNER_PID));
  MIB_TCPTABLE_OWNER_PID tooSmall{};
  // A 4-byte buffer is refused, and size is raised to at least the size of the table header.
  DWORD smallSize = 4;
  EXPECT_EQ(GetExtendedTcpTable(&tooSmall, &smallSize, FALSE, AF_INET, TCP_TABLE_OWNER_PID_ALL, 0),
            ERROR_INSUFFICIENT_BUFFER);
  EXPECT_GE(smallSize, sizeof(MIB_TCPTABLE_OWNER_PID));
}

}  // namespace
