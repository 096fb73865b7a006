/*
 * Implements the session-level WinINet calls: opening a session, reporting connection state and
 * changing time-outs. InternetOpenA refuses async mode, checks the access type and reduces an
 * explicit proxy list to one name with FirstProxy, then registers an InternetSession. Each session
 * copies the process-wide time-outs when it is built. InternetSetOptionA changes either those
 * defaults (null handle) or one session's copy, in both cases through SetTimeoutOption under the
 * matching mutex. A change to the defaults therefore reaches only sessions opened afterwards.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/wininet/internet_object.h"

namespace {

// True when any listed variable is set to a non-empty value; an empty value counts as unset. Its
// only use is the proxy bit of InternetGetConnectedState.
bool EnvironmentNamesProxy() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// The first proxy of a WinINet list ("host:port", "http=host:port https=...", separated by
// spaces or semicolons), preferring the one for HTTP.
std::string FirstProxy(const char* list) {
  // Entries are split on spaces and semicolons, and the empty ones produced by doubled separators
  // are skipped. A bare entry is kept only if it is the first bare one, and an entry whose scheme
  // part is exactly "http" returns at once. Examples: "ftp=a:1;b:2 http=c:3" gives "c:3", "b:2
  // d:4" gives "b:2", and "https=e:5" alone gives an empty string, which InternetOpenA refuses.
  std::string text(list);
  std::string first;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" ;", start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    size_t equals = entry.find('=');
    if (equals == std::string::npos) {
      if (first.empty()) first = entry;
    } else if (entry.compare(0, equals, "http") == 0) {
      return entry.substr(equals + 1);
    }
  }
  return first;
}

// Defaults copied into each new session; the mutex orders InternetSetOptionA with a null handle
// against DefaultTimeouts.
struct ProcessTimeouts {
  std::mutex lock;
  qvwin::detail::InternetTimeouts timeouts;
};

ProcessTimeouts& Defaults() {
  static ProcessTimeouts* defaults = new ProcessTimeouts;  // never destroyed: sessions outlive statics
  return *defaults;
}

}  // namespace

namespace qvwin::detail {

InternetTimeouts DefaultTimeouts() {
  std::lock_guard<std::mutex> guard(Defaults().lock);
  return Defaults().timeouts;
}

bool SetTimeoutOption(InternetTimeouts* timeouts, DWORD option, const void* buffer, DWORD length) {
  // Unknown options are refused before the buffer is examined, so they report
  // ERROR_INTERNET_INVALID_OPTION even when the length is also wrong.
  DWORD* field = option == INTERNET_OPTION_CONNECT_TIMEOUT   ? &timeouts->connectMs
                 : option == INTERNET_OPTION_RECEIVE_TIMEOUT ? &timeouts->receiveMs
                 : option == INTERNET_OPTION_CONNECT_RETRIES ? &timeouts->connectRetries
                                                             : nullptr;
  if (field == nullptr) {
    SetLastError(ERROR_INTERNET_INVALID_OPTION);
    return false;
  }
  // The value must be exactly one DWORD. It is copied with memcpy, so the caller's buffer need not
  // be aligned.
  if (buffer == nullptr || length != sizeof(DWORD)) {
    SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
    return false;
  }
  std::memcpy(field, buffer, sizeof(DWORD));
  return true;
}

}  // namespace qvwin::detail

BOOL InternetSetOptionA(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength) {
  // A null handle edits the defaults, which only sessions opened later copy.
  if (internet == nullptr) {
    std::lock_guard<std::mutex> guard(Defaults().lock);
    return qvwin::detail::SetTimeoutOption(&Defaults().timeouts, option, buffer, bufferLength) ? TRUE : FALSE;
  }
  auto session = qvwin::detail::LookupInternetHandleAs<qvwin::detail::InternetSession>(internet);
  if (!session) {
    // The lookup has already set the last error. When the handle is live but of another kind, such
    // as a URL handle, that error is replaced with ERROR_INTERNET_INVALID_OPTION, and a dead
    // handle keeps ERROR_INVALID_HANDLE.
    if (qvwin::detail::LookupInternetHandle(internet)) SetLastError(ERROR_INTERNET_INVALID_OPTION);
    return FALSE;
  }
  return session->SetOption(option, buffer, bufferLength) ? TRUE : FALSE;
}

// A Linux machine has no dial-up state to report: it counts as connected over the LAN, through
// a proxy when the environment names one.
BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved) {
  (void)reserved;
  // A null flags pointer is accepted; the result is TRUE either way.
  if (flags != nullptr) {
    *flags = INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED;
    if (EnvironmentNamesProxy()) *flags |= INTERNET_CONNECTION_PROXY;
  }
  return TRUE;
}

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags) {
  (void)proxyBypass;
  if (flags & INTERNET_FLAG_ASYNC) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  std::string proxyName;
  // The preconfigured and direct types keep no proxy name. UrlRequest::Start sets curl's proxy to
  // empty for DIRECT and leaves the environment to curl for the preconfigured types.
  switch (accessType) {
    case INTERNET_OPEN_TYPE_PRECONFIG:
    case INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY:
    case INTERNET_OPEN_TYPE_DIRECT:
      break;
    // An explicit proxy type needs a usable name: a null list, an empty one, or one holding only
    // entries for other schemes fails with ERROR_INVALID_PARAMETER.
    case INTERNET_OPEN_TYPE_PROXY:
      if (proxy != nullptr) proxyName = FirstProxy(proxy);
      if (proxyName.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  // A null agent becomes empty, which Start treats as sending no User-Agent option.
  auto session = std::make_shared<qvwin::detail::InternetSession>(agent ? agent : "", accessType, proxyName);
  return qvwin::detail::AddInternetHandle(session);
}
