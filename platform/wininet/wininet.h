// WinINet subset: synchronous HTTP downloads pulled block by block, over libcurl.
//
// Implemented: InternetGetConnectedState (always connected over the LAN; the proxy bit is set
// when the environment names an HTTP proxy), InternetOpenA (the preconfigured access types take
// the proxy from the environment as libcurl reads it: http_proxy, no_proxy...; DIRECT uses none;
// PROXY uses the first name of the list, "http=" prefix allowed), InternetOpenUrlA for http://
// and https:// URLs, InternetReadFile, HttpQueryInfoA (content type, content length, status code
// and text, as text or with HTTP_QUERY_FLAG_NUMBER, with the occurrence index),
// InternetCloseHandle. The open returns once the headers of the final answer are in; redirects
// are followed (at most 10; not with INTERNET_FLAG_NO_AUTO_REDIRECT); the status code is not
// checked, so an error page is read like any other body. The extra headers of the open are sent
// as given (lines separated by CR LF; a length of -1 means a terminated text);
// INTERNET_FLAG_RELOAD adds "Cache-Control: no-cache" and INTERNET_FLAG_PRAGMA_NOCACHE
// "Pragma: no-cache"; nothing is ever cached. Bodies arrive as sent (no content decoding; chunked
// transfer coding is removed). InternetReadFile blocks until the buffer is full or the body
// ends, and reports the end with TRUE and 0 bytes; bytes that came before a failure are handed
// out first, then the failure. Closing a handle from another thread ends a read or open that is
// blocked on it (ERROR_INTERNET_OPERATION_CANCELLED); closing a session closes its URL handles.
// Time-outs: 60 s to connect, 60 s without a byte from the server (the receive time-out); a
// transfer that runs into one fails with ERROR_INTERNET_TIMEOUT. InternetSetOptionA changes
// them (INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, in milliseconds) for
// a session's later opens, or with a null handle for the sessions opened afterwards; it also
// keeps INTERNET_OPTION_CONNECT_RETRIES (a refused connection is not tried again). The header
// text of one open (redirects included) is limited to 64 KiB; the data buffered ahead of the
// reader to about 64 KiB. Errors are reported through SetLastError with the WinINet codes below.
// The connection road: InternetConnectA (INTERNET_SERVICE_HTTP; port 0 means the scheme's
// default), HttpOpenRequestA (GET only, a null verb meaning GET; INTERNET_FLAG_SECURE for https;
// the object is the path and query on that server) and HttpSendRequestA, after which the request
// handle answers HttpQueryInfoA and InternetReadFile as an opened URL does; a request can be
// sent once, and reading it before the send fails with ERROR_INTERNET_INCORRECT_HANDLE_STATE.
// InternetCrackUrlA splits http and https URLs (components into the caller's buffers, or
// pointers into the URL when a buffer is null and its length not 0); it decodes and escapes
// nothing.
// Not implemented: asynchronous mode (INTERNET_FLAG_ASYNC and status callbacks are refused),
// the cache, cookies, authentication (user names and passwords of InternetConnectA are not
// sent), verbs other than GET, request bodies, FTP, the other options, options of URL handles
// (ERROR_INTERNET_INVALID_OPTION) and InternetQueryOption, the proxy bypass list of
// INTERNET_OPEN_TYPE_PROXY (ignored), the other HTTP_QUERY_* levels
// (ERROR_HTTP_INVALID_QUERY_REQUEST).
#pragma once

#include "platform/win32/kernel/types.h"

typedef LPVOID HINTERNET;

// InternetOpenA access types.
#define INTERNET_OPEN_TYPE_PRECONFIG 0u
#define INTERNET_OPEN_TYPE_DIRECT 1u
#define INTERNET_OPEN_TYPE_PROXY 3u
#define INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY 4u

// InternetGetConnectedState flags.
#define INTERNET_CONNECTION_MODEM 0x01u
#define INTERNET_CONNECTION_LAN 0x02u
#define INTERNET_CONNECTION_PROXY 0x04u
#define INTERNET_CONNECTION_MODEM_BUSY 0x08u
#define INTERNET_RAS_INSTALLED 0x10u
#define INTERNET_CONNECTION_OFFLINE 0x20u
#define INTERNET_CONNECTION_CONFIGURED 0x40u

// InternetOpenA and InternetOpenUrlA flags.
#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_ASYNC 0x10000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_DONT_CACHE INTERNET_FLAG_NO_CACHE_WRITE
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000u
#define INTERNET_FLAG_NO_COOKIES 0x00080000u
#define INTERNET_FLAG_NO_UI 0x00000200u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000u
#define INTERNET_FLAG_SECURE 0x00800000u

// InternetSetOptionA options.
#define INTERNET_OPTION_CONNECT_TIMEOUT 2u
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6u

// HttpQueryInfoA levels and modifiers.
#define HTTP_QUERY_CONTENT_TYPE 1u
#define HTTP_QUERY_CONTENT_LENGTH 5u
#define HTTP_QUERY_STATUS_CODE 19u
#define HTTP_QUERY_STATUS_TEXT 20u
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u
#define HTTP_QUERY_MODIFIER_FLAGS_MASK 0xF0000000u
#define HTTP_QUERY_HEADER_MASK 0x0000FFFFu

// Error codes (GetLastError).
#define INTERNET_ERROR_BASE 12000u
#define ERROR_INTERNET_OUT_OF_HANDLES 12001u
#define ERROR_INTERNET_TIMEOUT 12002u
#define ERROR_INTERNET_INTERNAL_ERROR 12004u
#define ERROR_INTERNET_INVALID_OPTION 12009u
#define ERROR_INTERNET_BAD_OPTION_LENGTH 12010u
#define ERROR_INTERNET_INVALID_URL 12005u
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006u
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007u
#define ERROR_INTERNET_INVALID_OPERATION 12016u
#define ERROR_INTERNET_OPERATION_CANCELLED 12017u
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018u
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019u
#define ERROR_INTERNET_CANNOT_CONNECT 12029u
#define ERROR_INTERNET_CONNECTION_ABORTED 12030u
#define ERROR_INTERNET_CONNECTION_RESET 12031u
#define ERROR_HTTP_HEADER_NOT_FOUND 12150u
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152u
#define ERROR_HTTP_INVALID_HEADER 12153u
#define ERROR_HTTP_INVALID_QUERY_REQUEST 12154u
#define ERROR_HTTP_REDIRECT_FAILED 12156u

// Not a WinINet function: opens the library behind these functions on a thread of its own and
// returns at once. A Windows program that imports WinINet has it loaded with the program; one
// that calls this as it starts has it ready for its first request in the same way, where without
// it the first request would wait for libcurl and the thirty-odd libraries it needs.
void PrepareInternetInBackground();

BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved);
HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags);
HINTERNET InternetOpenUrlA(HINTERNET internet, LPCSTR url, LPCSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index);
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead);
BOOL InternetCloseHandle(HINTERNET internet);

// InternetConnectA services and ports; InternetSetOptionA options.
typedef WORD INTERNET_PORT;
#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_SERVICE_HTTP 3u
#define INTERNET_OPTION_CONNECT_RETRIES 3u

// InternetCrackUrlA.
enum INTERNET_SCHEME {
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_HTTP = 3,
  INTERNET_SCHEME_HTTPS = 4,
};
struct URL_COMPONENTSA {
  DWORD dwStructSize;
  LPSTR lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  LPSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPSTR lpszUserName;
  DWORD dwUserNameLength;
  LPSTR lpszPassword;
  DWORD dwPasswordLength;
  LPSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
};
typedef URL_COMPONENTSA* LPURL_COMPONENTSA;

BOOL InternetSetOptionA(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength);
BOOL InternetCrackUrlA(LPCSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTSA components);
HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT serverPort, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context);
HINTERNET HttpOpenRequestA(HINTERNET connect, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context);
BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength);
