// Windows Sockets.
//
// Implemented: WSAStartup / WSACleanup with their reference count, WSAGetLastError /
// WSASetLastError.
// Not implemented yet: sockets themselves and asynchronous select.
#pragma once

#include "platform/win32/types.h"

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

#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093

int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);
