/*
 * Downloads one URL over a CTcpSocket on the owning thread's message loop. BeginDownload splits
 * the URL and connects, and OnSocketConnect sends the GET. OnSocketRead gathers header text until
 * the blank line, then ParseHeader reads the status and fields, and HandleBody appends the body to
 * the part file. Every reason to reject the response sets m_bFailed. OnSocketClose uses that flag,
 * the status and the length to decide whether the part file replaces the target, then fires
 * Finish. Every instance reads into one static buffer, so reads of two downloads must never run on
 * different threads at once.
 */
#include "engine/net/http_download.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/win32/kernel/files/files.h"

namespace NEngine {

const BaseString CHttpDownload::EVT_FINISH("Finish");
const BaseString CHttpDownload::EVT_DOWNING("Downing");

namespace {

// Separate from the framed sockets' buffer; one more byte for a terminating NUL.
char g_httpScratch[153616 + 1];
// recv takes at most this many bytes, so writing the terminating NUL at index got always stays
// within the buffer's extra byte.
constexpr int kHttpChunk = 153616;
// Reads taken per notification: a server that sends without pause still lets the loop run.
constexpr int kChunksPerRead = 16;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// A Content-Length value: decimal digits only, and small enough for the length field. False for
// anything else (a sign, a value past 32 bits), which no download may trust.
bool ParseContentLength(const std::string& text, uint32_t* length) {
  // Over 20 characters can never fit; shorter overflows are caught digit by digit. For example,
  // "007" gives 7, while "4294967296" fails on its last digit.
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Because the check runs after every digit, value stays below 2^32 before each multiply, and
    // value*10+9 cannot overflow 64 bits.
    if (value > UINT32_MAX) return false;
  }
  *length = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

// Starting as finished lets the first BeginDownload pass its busy check.
CHttpDownload::CHttpDownload() : CTcpSocket(nullptr, false), m_bFinished(true), m_dwDownSize(0) {}

CHttpDownload::~CHttpDownload() {
  DiscardPart();
}

void CHttpDownload::DiscardPart() {
  // The path is cleared afterwards, so a second call never deletes a file that a later download
  // created.
  if (m_File.GetVisible()) m_File.CloseFile();
  if (!m_strPartPath.empty()) DeleteFileA(m_strPartPath.c_str());
  m_strPartPath.clear();
}

std::string CHttpDownload::BuildRequest(const BaseString& path, const BaseString& host) {
  std::string request = "GET ";
  request.append(path.c_str(), path.length());
  // With "Connection: close" the server ends the body by closing the connection, which is how
  // OnSocketClose learns the body is complete. For path "/a.png" and host "h", the request is "GET
  // /a.png HTTP/1.1\r\nConnection: close\r\nHost: h\r\n\r\n".
  request += " HTTP/1.1\r\nConnection: close\r\nHost: ";
  request.append(host.c_str(), host.length());
  request += "\r\n\r\n";
  return request;
}

bool CHttpDownload::SplitUrl(const char* url) {
  std::string text(url ? url : "");
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  text = text.substr(start);
  if (text.empty()) return false;
  const size_t scheme = text.find("://");
  if (scheme == std::string::npos || Lower(text.substr(0, scheme + 3)) != "http://") return false;
  const std::string rest = text.substr(scheme + 3);
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return false;
  const std::string hostPort = rest.substr(0, slash);
  const std::string path = rest.substr(slash);
  const size_t colon = hostPort.find(':');
  std::string host = hostPort;
  unsigned short port = 80;
  if (colon != std::string::npos) {
    host = hostPort.substr(0, colon);
    port = static_cast<unsigned short>(std::strtoul(hostPort.c_str() + colon + 1, nullptr, 10));
  }
  m_Url.m_strHost = BaseString(host.data(), host.size());
  m_Url.m_nPort = port;
  m_Url.m_strPath = BaseString(path.data(), path.size());
  return true;
}

bool CHttpDownload::BeginDownload(const char* url, const char* localPath) {
  // A download still running is never replaced; TerminatDownload or the end of the download sets
  // the flag again.
  if (!m_bFinished) return false;
  DiscardPart();
  m_Url.m_strUrl = url;
  m_strLocalPath = localPath;
  m_bFinished = false;
  // All per-response state is reset before the checks, so after a refused start GetStatus reads 0
  // and GetCurDLSize reads 0. No event fires for a refused start.
  m_Response = ResponseRecord();
  m_Fields.clear();
  m_strHeaderText.clear();
  m_bHeaderDone = false;
  m_bHasLength = false;
  m_bFailed = false;
  m_dwDownSize = 0;
  if (localPath == nullptr || *localPath == '\0' || !SplitUrl(url)) {
    m_bFinished = true;
    return false;
  }
  if (!ConnectMesh(m_Url.m_strHost.c_str(), m_Url.m_nPort)) {
    // A socket left open by a failed start must not block the next download.
    CloseSocket();
    m_bFinished = true;
    return false;
  }
  return true;
}

bool CHttpDownload::TerminatDownload() {
  m_bFinished = true;
  CloseSocket();
  return true;
}

LONG CHttpDownload::OnSocketConnect(UINT, LONG) {
  // A connect notification without a connection ends the download through the close path. No file
  // was opened, so it counts as a failure and Finish fires.
  if (m_enState != SOCKET_STATE_CONNECTED) return OnSocketClose(0, 0);
  const std::string request = BuildRequest(m_Url.m_strPath, m_Url.m_strHost);
  // SendBuffer takes a 16-bit length, so a longer request would be cut; it is refused instead.
  // SendBuffer also takes a mutable buffer, hence the copy.
  if (request.size() > 0xFFFF) {
    m_bFailed = true;
    return OnSocketClose(0, 0);
  }
  std::string copy = request;
  SendBuffer(&copy[0], static_cast<unsigned short>(copy.size()));
  return 0;
}

void CHttpDownload::ParseHeader(const std::string& header) {
  const std::string lower = Lower(header);
  size_t pos = 0;
  bool first = true;
  while (pos < lower.size()) {
    size_t end = lower.find("\r\n", pos);
    if (end == std::string::npos) end = lower.size();
    const std::string line = Trim(lower.substr(pos, end - pos));
    pos = end + 2;
    if (first) {
      first = false;
      const size_t a = line.find(' ');
      const size_t b = a == std::string::npos ? std::string::npos : line.find(' ', a + 1);
      if (b == std::string::npos) break;  // an unreadable status line: no field is read
      m_Response.m_dwStatus = static_cast<uint32_t>(std::strtoul(line.substr(a + 1, b - a - 1).c_str(), nullptr, 10));
      continue;
    }
    const size_t colon = line.find(':');
    // Lines without a colon are ignored. For a field that appears twice, the later value is kept.
    if (colon == std::string::npos) continue;
    m_Fields[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  auto field = [this](const char* name) {
    auto it = m_Fields.find(name);
    return it == m_Fields.end() ? std::string() : it->second;
  };
  m_bHasLength = m_Fields.count("content-length") != 0;
  // A Content-Length that is present but unreadable fails the download rather than being ignored.
  if (m_bHasLength && !ParseContentLength(field("content-length"), &m_Response.m_dwContentLength)) m_bFailed = true;
  const std::string type = field("content-type");
  const std::string modified = field("last-modified");
  m_Response.m_strContentType = BaseString(type.data(), type.size());
  m_Response.m_strLastModified = BaseString(modified.data(), modified.size());
  // Only a whole 200 answer is ever kept; anything else is not written at all.
  if (m_Response.m_dwStatus != 200 || (m_bHasLength && m_Response.m_dwContentLength > kMaxBody)) m_bFailed = true;
}

// False when the download has to end now.
bool CHttpDownload::HandleBody(const char* data, size_t length) {
  // Once the download has failed, no further body is written, and the caller closes the
  // connection.
  if (m_bFailed) return false;
  // The part file is opened on the first call, even for an empty first chunk. A 200 response with
  // an empty body therefore still produces an empty target.
  if (!m_File.GetVisible()) {
    m_strPartPath = m_strLocalPath + ".qvpart";
    if (!m_File.Open(m_strPartPath.c_str(), CREATE_ALWAYS, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                     FILE_ATTRIBUTE_NORMAL)) {
      m_strPartPath.clear();
      m_bFailed = true;
      return false;
    }
  }
  if (length == 0) return true;
  // The sum is widened to 64 bits for the size cap. With Content-Length 1000 and 900 bytes
  // written, a chunk of 200 fails the download instead of writing past the announced length.
  if (static_cast<uint64_t>(m_dwDownSize) + length > kMaxBody ||
      (m_bHasLength && m_dwDownSize + length > m_Response.m_dwContentLength)) {
    m_bFailed = true;
    return false;
  }
  if (!m_File.Write(data, static_cast<DWORD>(length))) {
    m_bFailed = true;
    return false;
  }
  m_dwDownSize += static_cast<uint32_t>(length);
  return true;
}

LONG CHttpDownload::OnSocketRead(UINT, LONG) {
  // A Downing handler may destroy this object; the token reports that, so no member is touched
  // afterwards.
  std::shared_ptr<bool> alive = AliveToken();
  bool wrote = false;
  long result = 0;
  // At most 16 receives run per notification; data left after them waits for the next one.
  for (int chunk = 0; chunk < kChunksPerRead; ++chunk) {
    const int got = recv(m_hSocket, g_httpScratch, kHttpChunk, 0);
    if (got == SOCKET_ERROR) {
      // WSAEWOULDBLOCK only means the socket is drained for now; any other error returns -1.
      result = WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
      // A broken connection (a reset, say) may have lost any part of the body.
      if (result != 0) m_bFailed = true;
      break;
    }
    // A zero return means the peer has shut down sending, so the loop stops.
    if (got == 0) break;
    g_httpScratch[got] = '\0';
    const char* body = g_httpScratch;
    size_t bodyLength = static_cast<size_t>(got);
    if (!m_bHeaderDone) {
      // The search starts 3 bytes back so that a terminator split across reads is still found. For
      // example, text ending in "\r\n\r" followed by a read starting with "\n".
      const size_t searchFrom = m_strHeaderText.size() >= 3 ? m_strHeaderText.size() - 3 : 0;
      m_strHeaderText.append(g_httpScratch, static_cast<size_t>(got));
      const size_t mark = m_strHeaderText.find("\r\n\r\n", searchFrom);
      if (mark == std::string::npos) {
        // The size limit applies only while the terminator is still missing; the header text that
        // is finally parsed is whatever preceded it.
        if (m_strHeaderText.size() > kMaxHeaderText) {
          m_bFailed = true;
          OnSocketClose(0, 0);
          return 0;
        }
        continue;
      }
      m_bHeaderDone = true;
      // The kept header ends with the CRLF of its last line. The bytes after the blank line are
      // the first part of the body.
      const std::string header = m_strHeaderText.substr(0, mark + 2);
      m_Response.m_strHeader = BaseString(header.data(), header.size());
      ParseHeader(header);
      const std::string rest = m_strHeaderText.substr(mark + 4);
      m_strHeaderText.clear();
      if (!HandleBody(rest.data(), rest.size())) {
        OnSocketClose(0, 0);
        return 0;
      }
      // A header-only read counts as writing only when body bytes followed the header.
      wrote = wrote || !rest.empty();
      continue;
    }
    if (!HandleBody(body, bodyLength)) {
      OnSocketClose(0, 0);
      return 0;
    }
    wrote = true;
  }
  if (wrote) {
    OnDowning();
    if (!*alive) return 0;
  }
  return result;
}

LONG CHttpDownload::OnSocketClose(UINT, LONG lParam) {
  // Only a graceful close ends a body; a close with an error cut it short.
  if (WSAGETSELECTERROR(lParam) != 0) m_bFailed = true;
  CloseSocket();
  bool succeeded = false;
  if (m_File.GetVisible()) {
    m_File.Flush();
    m_File.CloseFile();
    // Without a Content-Length, any size is accepted. With one, the byte count must match it
    // exactly.
    succeeded = !m_bFailed && m_bHeaderDone && m_Response.m_dwStatus == 200 &&
                (!m_bHasLength || m_dwDownSize == m_Response.m_dwContentLength);
    if (succeeded) {
      // The finished file replaces the target in one step; the old one stays until then.
      succeeded = MoveFileExA(m_strPartPath.c_str(), m_strLocalPath.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    // Every failure deletes the part file, so a failed download leaves the target untouched.
    if (!succeeded) DeleteFileA(m_strPartPath.c_str());
    m_strPartPath.clear();
  }
  if (!succeeded) {
    m_dwDownSize = 0;
    m_Response.m_strContentType.clear();
  }
  // The flag is set before OnFinish, so a Finish handler may start the next download at once.
  m_bFinished = true;
  OnFinish();
  return 0;
}

LONG CHttpDownload::OnSocketAccept(UINT, LONG) { return 0; }

void CHttpDownload::OnCallSerTimeOut() {}

// A link timeout takes the same path as a close without an error.
void CHttpDownload::OnLinkTimeOut() { OnSocketClose(0, 0); }

void CHttpDownload::OnFinish() {
  CObjectEvent<CHttpDownload> event(this);
  FireEvent(EVT_FINISH, event);
}

void CHttpDownload::OnDowning() {
  CObjectEvent<CHttpDownload> event(this);
  FireEvent(EVT_DOWNING, event);
}

}  // namespace NEngine
