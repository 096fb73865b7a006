#include "platform/winsock/winsock.h"

#include <atomic>
#include <cstring>

#include "platform/win32/kernel/handles.h"

namespace {
std::atomic<int> g_startups{0};
}

// Version 2.2 is the only one offered; asking for less than 1.1 fails as on Windows.
int WSAStartup(WORD versionRequested, LPWSADATA data) {
  if (data == nullptr) return 10014;  // WSAEFAULT
  if (LOBYTE(versionRequested) < 1 || (LOBYTE(versionRequested) == 1 && HIBYTE(versionRequested) < 1)) {
    return WSAVERNOTSUPPORTED;
  }
  std::memset(data, 0, sizeof(*data));
  data->wVersion = MAKEWORD(2, 2);
  data->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  ++g_startups;
  return 0;
}

int WSACleanup() {
  int count = g_startups.load();
  while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
  }
  if (count <= 0) {
    WSASetLastError(WSANOTINITIALISED);
    return -1;  // SOCKET_ERROR
  }
  return 0;
}

// Sockets report through the same per-thread error slot as the rest of the layer.
int WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }
