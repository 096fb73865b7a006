/*
 * Implements the single GET of Login's workers. SendHttpGet opens session, connection and request
 * in turn into the caller's InternetHandles and returns false at the first failed step. It leaves
 * the handles opened so far for the InternetHandles destructor to close.
 */
#include "login/core/http_get.h"

#include <string>

namespace {

constexpr DWORD kConnectRetries = 2;
constexpr DWORD kConnectTimeoutMs = 2000;
// Longer than any server name or object of an address that fits MAX_PATH.
constexpr DWORD kPartBuffer = MAX_PATH + 1;

}  // namespace

InternetHandles::~InternetHandles() {
  if (request) InternetCloseHandle(request);
  if (connection) InternetCloseHandle(connection);
  if (session) InternetCloseHandle(session);
}

bool SendHttpGet(const char* address, InternetHandles* net, DWORD* status) {
  // The agent name is "Login", and the session uses the system's preconfigured proxy.
  net->session = InternetOpenA("Login", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (net->session == nullptr) return false;
  DWORD retries = kConnectRetries, timeout = kConnectTimeoutMs;
  InternetSetOptionA(net->session, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);
  InternetSetOptionA(net->session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);

  char server[kPartBuffer], path[kPartBuffer], extra[kPartBuffer];
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = server;
  parts.dwHostNameLength = sizeof server;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = sizeof extra;
  if (!InternetCrackUrlA(address, 0, 0, &parts)) return false;
  const std::string object = std::string(path) + extra;
  net->connection = InternetConnectA(net->session, server, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (net->connection == nullptr) return false;
  // An https address adds INTERNET_FLAG_SECURE; any other scheme is sent plain.
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
  net->request = HttpOpenRequestA(net->connection, "GET", object.c_str(), nullptr, nullptr, nullptr,
                                  INTERNET_FLAG_EXISTING_CONNECT | secure, 0);
  if (net->request == nullptr || !HttpSendRequestA(net->request, nullptr, 0, nullptr, 0)) return false;
  DWORD length = sizeof *status;
  *status = 0;
  // The status code is read as a number. Failing to read it counts as no answer, even though the
  // request was sent.
  return HttpQueryInfoA(net->request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, status, &length, nullptr) != FALSE;
}
