// InternetCrackUrlA: the components of an http or https URL.
#include <cstring>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/wininet/wininet.h"

namespace {

// Only the text is lowered, so the prefix must be written in lower case. The length bounds the
// comparison, so an unterminated URL is read no further than its length.
bool StartsWithNoCase(const char* text, size_t length, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Hands one component out as WinINet does: nothing when its length field is 0, a pointer into
// the URL when the buffer is null, else a terminated copy (ERROR_INSUFFICIENT_BUFFER with the
// length needed when it does not fit).
bool Give(const char* start, size_t length, LPSTR* buffer, DWORD* bufferLength) {
  // A zero length field means the caller does not want this component.
  if (*bufferLength == 0) return true;
  if (*buffer == nullptr) {
    *buffer = const_cast<LPSTR>(start);
    *bufferLength = static_cast<DWORD>(length);
    return true;
  }
  // The buffer must also hold the terminator: an 11-character host needs 12, and 12 is written
  // back as the size needed. On success the length written excludes the terminator.
  if (*bufferLength < length + 1) {
    *bufferLength = static_cast<DWORD>(length + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memcpy(*buffer, start, length);
  (*buffer)[length] = '\0';
  *bufferLength = static_cast<DWORD>(length);
  return true;
}

}  // namespace

BOOL InternetCrackUrlA(LPCSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTSA components) {
  (void)flags;
  if (url == nullptr || components == nullptr || components->dwStructSize != sizeof(URL_COMPONENTSA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A zero urlLength means the URL is terminated.
  size_t length = urlLength == 0 ? std::strlen(url) : urlLength;
  INTERNET_SCHEME scheme;
  size_t schemeLength;
  INTERNET_PORT port;
  if (StartsWithNoCase(url, length, "http://")) {
    scheme = INTERNET_SCHEME_HTTP;
    // The scheme length excludes "://", which the authority start skips with its +3.
    schemeLength = 4;
    port = INTERNET_DEFAULT_HTTP_PORT;
  } else if (StartsWithNoCase(url, length, "https://")) {
    scheme = INTERNET_SCHEME_HTTPS;
    schemeLength = 5;
    port = INTERNET_DEFAULT_HTTPS_PORT;
  } else {
    // A colon suggests some other scheme; without one the text is not a URL at all.
    SetLastError(std::memchr(url, ':', length) ? ERROR_INTERNET_UNRECOGNIZED_SCHEME : ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }

  // scheme://[user[:password]@]host[:port][/path][?query or #fragment]
  const char* end = url + length;
  const char* authority = url + schemeLength + 3;
  const char* authorityEnd = authority;
  while (authorityEnd < end && *authorityEnd != '/' && *authorityEnd != '?' && *authorityEnd != '#') ++authorityEnd;
  const char* host = authority;
  const char* user = nullptr;
  const char* userEnd = nullptr;
  const char* password = nullptr;
  const char* passwordEnd = nullptr;
  for (const char* p = authorityEnd; p > authority; --p) {
    if (p[-1] != '@') continue;
    user = authority;
    userEnd = p - 1;
    const char* colon = static_cast<const char*>(std::memchr(user, ':', static_cast<size_t>(userEnd - user)));
    if (colon != nullptr) {
      password = colon + 1;
      passwordEnd = userEnd;
      userEnd = colon;
    }
    host = p;
    break;
  }
  const char* hostEnd = authorityEnd;
  const char* colon = static_cast<const char*>(std::memchr(host, ':', static_cast<size_t>(authorityEnd - host)));
  if (colon != nullptr) {
    hostEnd = colon;
    unsigned long number = 0;
    const char* digit = colon + 1;
    // An empty port, as in "host:", keeps the scheme's default.
    if (digit == authorityEnd) number = port;
    for (; digit < authorityEnd; ++digit) {
      // Testing the number before each multiply keeps it at most 655359, far from overflowing.
      if (*digit < '0' || *digit > '9' || number > 65535) {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return FALSE;
      }
      number = number * 10 + static_cast<unsigned long>(*digit - '0');
    }
    // Port 0 and values above 65535 are rejected.
    if (number == 0 || number > 65535) {
      SetLastError(ERROR_INTERNET_INVALID_URL);
      return FALSE;
    }
    port = static_cast<INTERNET_PORT>(number);
  }
  if (hostEnd == host) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  // The path runs to '?' or '#', and the extra info is the rest with its separator: "/a/b?x=1"
  // gives path "/a/b" and extra "?x=1". A URL that ends after the host gives an empty path.
  const char* path = authorityEnd;
  const char* pathEnd = path;
  while (pathEnd < end && *pathEnd != '?' && *pathEnd != '#') ++pathEnd;

  // Scheme and port are stored before any component, so they stay set even when a later Give
  // fails.
  components->nScheme = scheme;
  components->nPort = port;
  // The && stops at the first component that does not fit, leaving the later ones as the caller
  // passed them. A missing user or password is handed out as an empty string at the URL's end.
  bool ok = Give(url, schemeLength, &components->lpszScheme, &components->dwSchemeLength) &&
            Give(host, static_cast<size_t>(hostEnd - host), &components->lpszHostName, &components->dwHostNameLength) &&
            Give(user ? user : end, user ? static_cast<size_t>(userEnd - user) : 0, &components->lpszUserName,
                 &components->dwUserNameLength) &&
            Give(password ? password : end, password ? static_cast<size_t>(passwordEnd - password) : 0,
                 &components->lpszPassword, &components->dwPasswordLength) &&
            Give(path, static_cast<size_t>(pathEnd - path), &components->lpszUrlPath, &components->dwUrlPathLength) &&
            Give(pathEnd, static_cast<size_t>(end - pathEnd), &components->lpszExtraInfo,
                 &components->dwExtraInfoLength);
  return ok ? TRUE : FALSE;
}
