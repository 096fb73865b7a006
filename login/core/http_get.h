// One GET over WinINet as Login's workers send it: the system's proxy settings, two connect
// retries of at most 2 s, the address split into server, port and object.
#pragma once

#include "platform/wininet/wininet.h"

// The handles of one request, closed in reverse order of opening.
struct InternetHandles {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  InternetHandles() = default;
  InternetHandles(const InternetHandles&) = delete;
  InternetHandles& operator=(const InternetHandles&) = delete;
  ~InternetHandles();
};

// Sends the GET for `address`; false when there is no answer. `status` is the answer's status.
bool SendHttpGet(const char* address, InternetHandles* net, DWORD* status);
