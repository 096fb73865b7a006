// The IP helper's table of TCP connections with their owning processes (iphlpapi).
//
// Implemented: GetExtendedTcpTable for AF_INET with TCP_TABLE_OWNER_PID_CONNECTIONS (every
// connection that is not listening) and TCP_TABLE_OWNER_PID_ALL, read from the system's table of
// IPv4 TCP sockets; each row's owner is the process holding the socket, found among the
// processes this user may inspect (0 when none is). Addresses and ports are in network byte
// order in the low bits, as Windows gives them; states use the MIB_TCP_STATE numbers.
// Not implemented: IPv6, the other table classes (ERROR_INVALID_PARAMETER), sorting (rows come
// in the system's order whatever `order` says), the module-owner tables.
#pragma once

#include "platform/win32/kernel/types.h"

enum TCP_TABLE_CLASS {
  TCP_TABLE_BASIC_LISTENER = 0,
  TCP_TABLE_BASIC_CONNECTIONS = 1,
  TCP_TABLE_BASIC_ALL = 2,
  TCP_TABLE_OWNER_PID_LISTENER = 3,
  TCP_TABLE_OWNER_PID_CONNECTIONS = 4,
  TCP_TABLE_OWNER_PID_ALL = 5,
};

constexpr DWORD MIB_TCP_STATE_CLOSED = 1;
constexpr DWORD MIB_TCP_STATE_LISTEN = 2;
constexpr DWORD MIB_TCP_STATE_SYN_SENT = 3;
constexpr DWORD MIB_TCP_STATE_SYN_RCVD = 4;
constexpr DWORD MIB_TCP_STATE_ESTAB = 5;
constexpr DWORD MIB_TCP_STATE_FIN_WAIT1 = 6;
constexpr DWORD MIB_TCP_STATE_FIN_WAIT2 = 7;
constexpr DWORD MIB_TCP_STATE_CLOSE_WAIT = 8;
constexpr DWORD MIB_TCP_STATE_CLOSING = 9;
constexpr DWORD MIB_TCP_STATE_LAST_ACK = 10;
constexpr DWORD MIB_TCP_STATE_TIME_WAIT = 11;

struct MIB_TCPROW_OWNER_PID {
  DWORD dwState;
  DWORD dwLocalAddr;
  DWORD dwLocalPort;
  DWORD dwRemoteAddr;
  DWORD dwRemotePort;
  DWORD dwOwningPid;
};
static_assert(sizeof(MIB_TCPROW_OWNER_PID) == 24, "a row is 24 bytes");

struct MIB_TCPTABLE_OWNER_PID {
  DWORD dwNumEntries;
  MIB_TCPROW_OWNER_PID table[1];
};

// NO_ERROR with the table written; ERROR_INSUFFICIENT_BUFFER with *size set to what is needed
// when the table is null or *size too small; ERROR_INVALID_PARAMETER for a null size, another
// family or class.
DWORD GetExtendedTcpTable(void* table, DWORD* size, BOOL order, ULONG family, TCP_TABLE_CLASS tableClass,
                          ULONG reserved);
