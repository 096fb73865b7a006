/*
 * Drives one HTTP GET through libcurl's multi interface on the caller's own thread, turning curl's
 * pushed callbacks into WinINet's pulled reads. Start builds the easy handle from the session's
 * settings. WaitForHeaders and Read both call Pump, which alternates multi_perform and multi_poll
 * until a condition holds, the transfer finishes or Close flags the request. OnHeader feeds
 * HeaderLine, which keeps only the final answer's headers and sets headersDone_; OnBody appends to
 * ahead_ and pauses curl once about 64 KiB are waiting unread. The use_ mutex keeps one thread
 * inside the curl handles, while Close only sets a flag and wakes the poll.
 */
#include "platform/wininet/url_request.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/win32/kernel/threads.h"
#include "platform/wininet/curl_library.h"

namespace qvwin::detail {
namespace {

// Limits on what a server can make us hold: the header text of one open (redirects included)
// and the body bytes read from the socket ahead of the reader.
constexpr size_t kHeaderLimit = 64 * 1024;
// OnBody pauses only when this many bytes are already buffered and otherwise takes a whole
// delivery, so the buffer can exceed the limit by up to one delivery.
constexpr size_t kReadAheadLimit = 64 * 1024;
// Passed as CURLOPT_MAXREDIRS; a longer chain ends with CURLE_TOO_MANY_REDIRECTS, reported as
// ERROR_HTTP_REDIRECT_FAILED.
constexpr long kMaxRedirects = 10;
// Upper bound of one wait in curl's poll; the time-outs and Close end it sooner.
constexpr int kPollMs = 1000;

// Maps a finished transfer's curl code to a WinINet error; any code not listed becomes
// ERROR_INTERNET_INTERNAL_ERROR.
DWORD ErrorFromCurl(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_SEND_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_TOO_MANY_REDIRECTS:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_OUT_OF_MEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_ABORTED_BY_CALLBACK:
      return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// Only the text is lowered, so the prefix must be given in lower case: "HTTP/1.1 200" matches
// "http/".
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Equal lengths plus a case-blind prefix match amount to case-blind equality.
bool EqualsNoCase(const std::string& a, const char* b) { return a.size() == std::strlen(b) && StartsWithNoCase(a, b); }

// Strips spaces and tabs at both ends; an all-blank text gives an empty string.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// WinINet canonicalises the URL it is given; spaces and bytes above 127 (GBK names) are escaped
// the same way here, since curl refuses them raw. Control characters make the URL invalid.
bool EscapeUrl(const char* url, std::string* out) {
  // Each escaped byte becomes % followed by the hex digits of its high and low nibble: a space
  // gives %20.
  static const char kHex[] = "0123456789ABCDEF";
  out->clear();
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) {
    // A control byte or DEL refuses the whole URL; the partial output is discarded by Start.
    if (*p < 0x20 || *p == 0x7F) return false;
    if (*p == ' ' || *p >= 0x80) {
      out->push_back('%');
      out->push_back(kHex[*p >> 4]);
      out->push_back(kHex[*p & 15]);
    } else {
      out->push_back(static_cast<char>(*p));
    }
  }
  return true;
}

}  // namespace

// The easy handle leaves the multi before either is cleaned up. The header list goes last because
// the easy handle refers to it until its own cleanup.
UrlRequest::~UrlRequest() {
  if (curl_ == nullptr) return;  // curl was never loaded, so nothing of it is held
  if (multi_ && easy_) curl_->multi_remove_handle(multi_, easy_);
  if (easy_) curl_->easy_cleanup(easy_);
  if (multi_) curl_->multi_cleanup(multi_);
  curl_->slist_free_all(requestHeaders_);
}

// The flag is set before the wake-up, so a Pump woken from multi_poll sees closed() on its next
// turn and returns.
void UrlRequest::Close() {
  InternetObject::Close();
  if (multi_) curl_->multi_wakeup(multi_);
}

// Validates and escapes the URL, loads curl and configures both handles, but sends nothing: the
// transfer starts at Pump's first multi_perform. On failure, any handles already made stay in the
// object for the destructor to release.
bool UrlRequest::Start(const InternetSession& session, const char* url, const char* headers, DWORD headersLength,
                       DWORD flags) {
  if (url == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::string target;
  if (!EscapeUrl(url, &target)) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return false;
  }
  if (!StartsWithNoCase(target, "http://") && !StartsWithNoCase(target, "https://")) {
    SetLastError(target.find("://") == std::string::npos ? ERROR_INTERNET_INVALID_URL
                                                         : ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return false;
  }

  // From here on curl_ is non-null, which is what the destructor tests before releasing anything.
  curl_ = LoadedCurl();
  if (curl_ == nullptr) {
    // As when WinINet itself cannot be set up: the open fails, nothing is sent.
    SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    return false;
  }
  easy_ = curl_->easy_init();
  multi_ = curl_->multi_init();
  if (!easy_ || !multi_) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }

  // Extra request headers: lines separated by CR LF; a length of -1 means a terminated text.
  if (headers != nullptr) {
    size_t length = headersLength == 0xFFFFFFFFu ? std::strlen(headers) : headersLength;
    std::string text(headers, length);
    // Example: "A: 1\r\nB: 2" yields the lines "A: 1" and "B: 2", each appended to curl's header
    // list. Lines with no colon, blank ones included, are dropped.
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find(':') != std::string::npos) requestHeaders_ = curl_->slist_append(requestHeaders_, line.c_str());
      start = end + 1;
    }
  }
  if (flags & INTERNET_FLAG_RELOAD) requestHeaders_ = curl_->slist_append(requestHeaders_, "Cache-Control: no-cache");
  if (flags & INTERNET_FLAG_PRAGMA_NOCACHE) requestHeaders_ = curl_->slist_append(requestHeaders_, "Pragma: no-cache");
  // Kept in a field because HeaderLine needs it to tell a redirect that curl will follow from a
  // final 3xx answer.
  followRedirects_ = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;

  curl_->easy_setopt(easy_, CURLOPT_URL, target.c_str());
  curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  // Limits both the first request and any redirect to http and https, so a Location pointing to
  // another scheme makes the transfer fail.
  curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
  curl_->easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  if (!session.agent().empty()) curl_->easy_setopt(easy_, CURLOPT_USERAGENT, session.agent().c_str());
  if (requestHeaders_) curl_->easy_setopt(easy_, CURLOPT_HTTPHEADER, requestHeaders_);
  curl_->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &UrlRequest::OnHeader);
  curl_->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &UrlRequest::OnBody);
  curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  // Time-outs are read once, here, so a later InternetSetOptionA on the session does not change
  // this request.
  const InternetTimeouts timeouts = session.timeouts();
  curl_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connectMs));
  // The receive time-out is enforced by Pump, not handed to curl.
  receiveTimeout_ = std::chrono::milliseconds(timeouts.receiveMs);
  // The body is handed out as the server sent it, so its length matches Content-Length.
  curl_->easy_setopt(easy_, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // Headers of a proxy's CONNECT answer are kept away from OnHeader, so they cannot be taken as
  // the server's answer.
  curl_->easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // An empty proxy string turns proxies off, environment variables included. The preconfigured
  // types set nothing, so curl reads the proxy variables itself.
  if (session.accessType() == INTERNET_OPEN_TYPE_DIRECT) {
    curl_->easy_setopt(easy_, CURLOPT_PROXY, "");
  } else if (session.accessType() == INTERNET_OPEN_TYPE_PROXY) {
    curl_->easy_setopt(easy_, CURLOPT_PROXY, session.proxy().c_str());
  }
  if (curl_->multi_add_handle(multi_, easy_) != CURLM_OK) {
    SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
    return false;
  }
  return true;
}

// Runs inside multi_perform on the thread in Pump. Each call counts as a sign of life for the
// receive time-out and adds to headerBytes_. That count is never reset across redirects or interim
// answers, so the limit covers the whole open.
size_t UrlRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<UrlRequest*>(self);
  size_t length = size * count;
  request->lastHeard_ = std::chrono::steady_clock::now();
  request->headerBytes_ += length;
  if (request->headerBytes_ > kHeaderLimit) {
    request->ownFailure_ = ERROR_HTTP_INVALID_SERVER_RESPONSE;
    return 0;  // aborts the transfer
  }
  // Trailers of a chunked body come here too; the answer's headers are frozen by then.
  if (!request->headersDone_) request->HeaderLine(std::string(data, length));
  return length;
}

// Called for each header line of every answer curl sees. A status line starts a fresh block, so
// only the last block survives; a blank line ends the block and decides whether it is the caller's
// answer.
void UrlRequest::HeaderLine(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (StartsWithNoCase(line, "http/")) {
    // A new answer begins (after an interim answer or a redirect).
    headers_.clear();
    blockHasLocation_ = false;
    status_ = 0;
    statusText_.clear();
    size_t space = line.find(' ');
    if (space != std::string::npos) {
      size_t i = space + 1;
      int code = 0;
      int digits = 0;
      // Reads at most three digits after the first space: "HTTP/1.1 404 Not Found" gives status
      // 404 and text "Not Found". Fewer than three digits leave status 0, which Query treats as
      // having no status.
      while (i < line.size() && digits < 3 && line[i] >= '0' && line[i] <= '9') {
        code = code * 10 + (line[i] - '0');
        ++i;
        ++digits;
      }
      if (digits == 3) status_ = code;
      if (i < line.size() && line[i] == ' ') statusText_ = line.substr(i + 1);
    }
    return;
  }
  if (line.empty()) {
    // The end of one answer's headers. Interim answers and redirects that curl follows are
    // not the answer the caller reads.
    bool interim = status_ >= 100 && status_ < 200;
    // A 3xx answer counts as followed only when redirects are on and its block had a Location; 304
    // is always final. Example: a 301 with Location keeps the wait going by default, but with
    // INTERNET_FLAG_NO_AUTO_REDIRECT it ends the headers.
    bool followed = followRedirects_ && status_ >= 300 && status_ < 400 && status_ != 304 && blockHasLocation_;
    if (!interim && !followed) headersDone_ = true;
    return;
  }
  // A line starting with a blank continues the previous header's value, joined with one space.
  if ((line[0] == ' ' || line[0] == '\t') && !headers_.empty()) {
    headers_.back().value += " " + Trim(line);
    return;
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  Header header{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))};
  if (EqualsNoCase(header.name, "location")) blockHasLocation_ = true;
  headers_.push_back(std::move(header));
}

// Setting headersDone_ here also ends WaitForHeaders when a block's blank line was taken as
// interim or followed but a body came anyway.
size_t UrlRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<UrlRequest*>(self);
  size_t length = size * count;
  // Only the final answer's body reaches here.
  request->headersDone_ = true;
  request->lastHeard_ = std::chrono::steady_clock::now();
  if (request->Buffered() >= kReadAheadLimit) {
    // curl keeps the bytes and offers them again once the reader has caught up.
    request->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // Once the reader has taken everything, the string is reset instead of growing, so consumed
  // bytes are not kept at its front.
  if (request->aheadPos_ > 0 && request->aheadPos_ == request->ahead_.size()) {
    request->ahead_.clear();
    request->aheadPos_ = 0;
  }
  request->ahead_.append(data, length);
  return length;
}

// Drains curl's message queue and acts only on DONE messages. A reason set by a callback
// (ownFailure_) wins over curl's code, which only says that the transfer was aborted.
void UrlRequest::CollectResult() {
  int left = 0;
  while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    finished_ = true;
    CURLcode code = message->data.result;
    failure_ = code == CURLE_OK ? 0 : (ownFailure_ ? ownFailure_ : ErrorFromCurl(code));
  }
}

// The order of checks matters. Close is tested first so it always wins, then completion or the
// caller's condition, then resuming a pause, then the receive time-out, and only then is curl
// driven and polled. Each step that changes state goes back to the top so that every check runs
// again.
bool UrlRequest::Pump(const std::function<bool()>& ready) {
  for (;;) {
    if (closed()) return false;
    if (finished_ || ready()) return true;
    // A suspended worker stops here rather than deep inside a transfer.
    SuspendPoint();
    // Resumes only once the reader has taken every byte. Resuming may call OnBody at once, which
    // is why the loop restarts.
    if (paused_ && Buffered() == 0) {
      paused_ = false;
      // The wait was the reader's, not the server's.
      lastHeard_ = std::chrono::steady_clock::now();
      curl_->easy_pause(easy_, CURLPAUSE_CONT);  // may deliver the held bytes at once
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    // Until curl reports a non-zero connect time, lastHeard_ is moved to now on every turn, so the
    // receive time-out cannot fire during the connect.
    if (!connected_) {
      // The connect has a time-out of its own; the receive time-out runs from its end.
      curl_off_t connectTime = 0;
      connected_ = curl_->easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
      lastHeard_ = now;
    }
    // A paused transfer never times out, since the silence is on the reader's side. Example: with
    // receiveMs 60000 and the last byte at t=10 s, the transfer ends with ERROR_INTERNET_TIMEOUT
    // at or after t=70 s.
    if (connected_ && !paused_ && now - lastHeard_ >= receiveTimeout_) {
      // A server that stalls ends the transfer, as a blocked receive times out on Windows.
      finished_ = true;
      failure_ = ERROR_INTERNET_TIMEOUT;
      continue;
    }
    int running = 0;
    if (curl_->multi_perform(multi_, &running) != CURLM_OK) {
      finished_ = true;
      failure_ = ERROR_INTERNET_INTERNAL_ERROR;
      continue;
    }
    CollectResult();
    if (finished_ || ready() || closed()) continue;
    // The poll waits until just past the receive deadline, clamped between 0 and kPollMs: 250 ms
    // left gives 251, 5 s left gives 1000. While paused the deadline is not running, so the poll
    // waits the full kPollMs.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastHeard_ + receiveTimeout_ - now);
    const int waitMs = paused_ ? kPollMs : static_cast<int>(std::clamp<int64_t>(left.count() + 1, 0, kPollMs));
    curl_->multi_poll(multi_, nullptr, 0, waitMs, nullptr);
  }
}

// Holds use_ throughout, so a Read from another thread waits. A false result from Pump means the
// request was closed. A true result without headersDone_ means the transfer ended first: its
// failure is reported, or an invalid server response if it ended cleanly.
bool UrlRequest::WaitForHeaders() {
  std::lock_guard<std::mutex> use(use_);
  if (!Pump([this] { return headersDone_; })) {
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return false;
  }
  if (!headersDone_) {
    SetLastError(failure_ ? failure_ : ERROR_HTTP_INVALID_SERVER_RESPONSE);
    return false;
  }
  return true;
}

// Copies from ahead_ first, then pumps for more until the buffer is full or the transfer has
// finished. Example: with size 100 and 30 buffered, it copies 30 and pumps for the rest. At the
// body's end it returns TRUE with what it got, and the next call returns TRUE with 0.
BOOL UrlRequest::Read(void* buffer, DWORD size, DWORD* read) {
  std::lock_guard<std::mutex> use(use_);
  if (multi_ == nullptr) {  // a request opened but never sent
    *read = 0;
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  auto* out = static_cast<char*>(buffer);
  DWORD copied = 0;
  for (;;) {
    size_t take = std::min<size_t>(Buffered(), size - copied);
    if (take > 0) {
      std::memcpy(out + copied, ahead_.data() + aheadPos_, take);
      aheadPos_ += take;
      copied += static_cast<DWORD>(take);
      if (aheadPos_ == ahead_.size()) {
        ahead_.clear();
        aheadPos_ = 0;
      }
    }
    if (copied == size || finished_) break;
    if (!Pump([this] { return Buffered() > 0; })) {
      *read = 0;
      SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
      return FALSE;
    }
  }
  *read = copied;
  // Bytes that came before a failure go out first; the failure follows on the next read.
  if (copied == 0 && finished_ && failure_ != 0) {
    SetLastError(failure_);
    return FALSE;
  }
  return TRUE;
}

// Modifiers other than HTTP_QUERY_FLAG_NUMBER are refused, and only four levels are answered.
BOOL UrlRequest::Query(DWORD infoLevel, void* buffer, DWORD* length, DWORD* index) const {
  if (length == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD modifiers = infoLevel & HTTP_QUERY_MODIFIER_FLAGS_MASK;
  DWORD level = infoLevel & HTTP_QUERY_HEADER_MASK;
  if ((modifiers & ~HTTP_QUERY_FLAG_NUMBER) != 0) {
    SetLastError(ERROR_HTTP_INVALID_QUERY_REQUEST);
    return FALSE;
  }
  // index picks the occurrence, counting from 0, and is advanced by one on success, so a loop can
  // walk repeated headers until ERROR_HTTP_HEADER_NOT_FOUND. Status code and text exist only at
  // index 0.
  DWORD wanted = index ? *index : 0;
  const char* name = nullptr;
  std::string value;
  bool found = false;
  switch (level) {
    case HTTP_QUERY_CONTENT_TYPE:
      name = "content-type";
      break;
    case HTTP_QUERY_CONTENT_LENGTH:
      name = "content-length";
      break;
    case HTTP_QUERY_STATUS_CODE:
      found = wanted == 0 && status_ != 0;
      value = std::to_string(status_);
      break;
    case HTTP_QUERY_STATUS_TEXT:
      found = wanted == 0 && status_ != 0;
      value = statusText_;
      break;
    default:
      SetLastError(ERROR_HTTP_INVALID_QUERY_REQUEST);
      return FALSE;
  }
  if (name != nullptr) {
    DWORD seen = 0;
    for (const Header& header : headers_) {
      if (!EqualsNoCase(header.name, name)) continue;
      // Names compare case-blind, and seen counts only the headers that match.
      if (seen++ == wanted) {
        value = header.value;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }

  // Only decimal digits are accepted, with no sign or blanks, and values above 4294967295 are
  // refused. "1024" gives 1024; "12a" or an empty value gives ERROR_HTTP_INVALID_HEADER.
  if (modifiers & HTTP_QUERY_FLAG_NUMBER) {
    unsigned long long number = 0;
    bool valid = !value.empty();
    for (char c : value) {
      // Testing before each multiply keeps the running value far below the limit of unsigned long
      // long.
      if (c < '0' || c > '9' || number > 0xFFFFFFFFull) {
        valid = false;
        break;
      }
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (!valid || number > 0xFFFFFFFFull) {
      SetLastError(ERROR_HTTP_INVALID_HEADER);
      return FALSE;
    }
    // The value is checked before the buffer, so a bad number fails even when only the size is
    // asked for.
    if (buffer == nullptr || *length < sizeof(DWORD)) {
      *length = sizeof(DWORD);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    DWORD result = static_cast<DWORD>(number);
    std::memcpy(buffer, &result, sizeof result);
    *length = sizeof(DWORD);
  } else {
    // Text needs room for the terminator: "text/html" needs 10, and on success *length is 9,
    // without it.
    DWORD needed = static_cast<DWORD>(value.size() + 1);
    if (buffer == nullptr || *length < needed) {
      *length = needed;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::memcpy(buffer, value.c_str(), needed);
    *length = needed - 1;
  }
  if (index) *index = wanted + 1;
  return TRUE;
}

}  // namespace qvwin::detail

using qvwin::detail::InternetSession;
using qvwin::detail::UrlRequest;

// The request is started, adopted by the session and driven to its final headers before it gets a
// handle, so no caller holds a handle without headers. Adopting before the wait lets a session
// closed during the wait cancel it.
HINTERNET InternetOpenUrlA(HINTERNET internet, LPCSTR url, LPCSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context) {
  (void)context;  // status callbacks are not offered
  auto session = qvwin::detail::LookupInternetHandleAs<InternetSession>(internet);
  if (!session) return nullptr;
  auto request = std::make_shared<UrlRequest>();
  if (!request->Start(*session, url, headers, headersLength, flags)) return nullptr;
  if (!session->Adopt(request)) {
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return nullptr;
  }
  if (!request->WaitForHeaders()) return nullptr;
  HINTERNET handle = qvwin::detail::AddInternetHandle(request);
  if (handle == nullptr) return nullptr;
  request->set_handle(handle);
  // A session closed meanwhile has closed the request but could not drop a handle it did not
  // know yet.
  if (request->closed()) {
    qvwin::detail::RemoveInternetHandle(handle);
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return nullptr;
  }
  return handle;
}

// A failed lookup has already set ERROR_INVALID_HANDLE or the wrong-type error.
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index) {
  auto object = qvwin::detail::LookupInternetHandleAs<UrlRequest>(request);
  if (!object) return FALSE;
  return object->Query(infoLevel, buffer, bufferLength, index);
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
  // A zero-byte read with a null buffer is allowed. *bytesRead is cleared before the handle
  // lookup, so a bad handle reports 0 bytes.
  if (bytesRead == nullptr || (buffer == nullptr && bytesToRead > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *bytesRead = 0;
  auto object = qvwin::detail::LookupInternetHandleAs<UrlRequest>(file);
  if (!object) return FALSE;
  // A zero-byte request succeeds without touching the transfer.
  if (bytesToRead == 0) return TRUE;
  return object->Read(buffer, bytesToRead, bytesRead);
}
