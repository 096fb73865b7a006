// Windows Sockets.
//
// Implemented: WSAStartup / WSACleanup with their reference count, WSAGetLastError /
// WSASetLastError; IPv4 TCP sockets: socket, bind, listen, accept, connect, send, recv,
// closesocket, shutdown, ioctlsocket (FIONBIO, FIONREAD), setsockopt / getsockopt (SO_REUSEADDR,
// SO_KEEPALIVE, SO_LINGER, SO_SNDBUF, SO_RCVBUF, SO_ERROR, SO_TYPE, TCP_NODELAY), getsockname,
// getpeername, gethostbyname (IPv4 addresses, blocking; the result lives in a per-thread record
// until the thread's next call), inet_addr, inet_ntoa (per-thread buffer), htons / ntohs / htonl /
// ntohl, and WSAAsyncSelect with FD_READ, FD_WRITE, FD_ACCEPT, FD_CONNECT and FD_CLOSE.
//
// WSAAsyncSelect keeps Windows' contract: the socket becomes non-blocking; notifications are
// posted to the window as its message with wParam = the socket and lParam = MAKELONG(event,
// error) and arrive through the loop of the thread that selected (it must own the window).
// FD_CONNECT comes once with the connect's result; a non-blocking connect always answers
// WSAEWOULDBLOCK first. FD_READ comes once and again only after a recv; FD_CLOSE comes once, after
// the data still queued has been taken, with 0 for a graceful close or WSAECONNRESET. FD_ACCEPT is
// re-armed by accept, and an accepted socket inherits the listener's selection. FD_WRITE comes
// after a connect, an accept and a send that answered WSAEWOULDBLOCK, once there is room again.
// Notifications already queued survive closesocket; a SOCKET carries a generation number, so a
// stale notification never names a later socket. send returns what the system took (a partial
// count is possible) and WSAEWOULDBLOCK when it took nothing; on a socket that never connected
// (nor began to) it fails with WSAENOTCONN.
//
// Not implemented: IPv6, UDP, raw sockets, select, WSAEventSelect, overlapped I/O, out-of-band
// data, the WSA* extension functions, host names other than what the resolver gives as IPv4.
// A selected socket should be closed on its selecting thread; closing it elsewhere is deferred
// to that thread's loop.
//
// These names clash with the C library's socket declarations, so a source file includes either
// this header or the system's socket headers, never both; platform/winsock/*.cpp reach the
// system through an internal layer.
#pragma once

#include "platform/win32/kernel/types.h"

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
typedef WSADATA* LPWSADATA;

typedef UINT_PTR SOCKET;
// u_char, u_short and u_long are the C library's own types here (its u_long is 64-bit), so the
// declarations below use BYTE, WORD and ULONG where Windows writes those.

#define INVALID_SOCKET (~(SOCKET)0)
#define SOCKET_ERROR (-1)

#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define IPPROTO_IP 0
#define IPPROTO_TCP 6

#define INADDR_ANY 0x00000000u
#define INADDR_LOOPBACK 0x7f000001u
#define INADDR_NONE 0xffffffffu

#define SOL_SOCKET 0xffff
#define SO_DEBUG 0x0001
#define SO_ACCEPTCONN 0x0002
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_LINGER 0x0080
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_ERROR 0x1007
#define SO_TYPE 0x1008
#define TCP_NODELAY 0x0001

#define MSG_OOB 0x1
#define MSG_PEEK 0x2

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

#define FIONREAD 0x4004667FL
#define FIONBIO ((long)0x8004667EL)

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// Error codes.
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEPFNOSUPPORT 10046
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTDOWN 10064
#define WSAEHOSTUNREACH 10065
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

// Address records keep Windows' layout (which is also the system's). They live in a namespace of
// their own so that their names never meet the C library's records of the same name.
namespace qvwinsock {

struct in_addr {
  union {
    struct {
      BYTE s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      WORD s_w1, s_w2;
    } S_un_w;
    ULONG S_addr;
  } S_un;
};

struct sockaddr {
  WORD sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  WORD sin_port;
  in_addr sin_addr;
  char sin_zero[8];
};

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;
};

struct linger {
  WORD l_onoff;
  WORD l_linger;
};

}  // namespace qvwinsock

using qvwinsock::hostent;
using qvwinsock::in_addr;
using qvwinsock::linger;
using qvwinsock::sockaddr;
using qvwinsock::sockaddr_in;

#define s_addr S_un.S_addr
#define h_addr h_addr_list[0]

typedef sockaddr* LPSOCKADDR;
typedef sockaddr_in* LPSOCKADDR_IN;
typedef hostent* LPHOSTENT;

static_assert(sizeof(in_addr) == 4, "in_addr is 4 bytes");
static_assert(sizeof(sockaddr) == 16, "sockaddr is 16 bytes");
static_assert(sizeof(sockaddr_in) == 16, "sockaddr_in is 16 bytes");

int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int nameLength);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* addressLength);
int connect(SOCKET s, const sockaddr* name, int nameLength);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
int ioctlsocket(SOCKET s, long command, ULONG* argument);
int setsockopt(SOCKET s, int level, int name, const char* value, int valueLength);
int getsockopt(SOCKET s, int level, int name, char* value, int* valueLength);
int getsockname(SOCKET s, sockaddr* name, int* nameLength);
int getpeername(SOCKET s, sockaddr* name, int* nameLength);
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, LONG events);

hostent* gethostbyname(const char* name);
ULONG inet_addr(const char* text);
char* inet_ntoa(in_addr address);

// Network order is big-endian; the machine is little-endian.
inline WORD htons(WORD value) { return static_cast<WORD>((value << 8) | (value >> 8)); }
inline WORD ntohs(WORD value) { return htons(value); }
inline ULONG htonl(ULONG value) {
  return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}
inline ULONG ntohl(ULONG value) { return htonl(value); }
