/*
 * Runs one request per call through WinINet, either streaming the body in 128-byte blocks into a
 * ".part" file that then replaces the local file, or collecting it into an owned memory buffer.
 * Both transfers close any earlier session, open a fresh one with ToloadInternet, and check the
 * answer with AcceptAnswer before reading. AssemParameter sets the URL and target beforehand, and
 * LiquidFile clears them and frees the buffer afterwards. The atomic status flag is also the
 * cancel signal: TerminatUpdate raises it, and the file loop polls it after each block.
 */
#include "engine/net/download.h"

#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

const char kAcceptHeader[] = "Accept: */*\r\n\r\n";
const DWORD kOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
// The update server answers a missing file with a page of exactly this length, sometimes under
// status 200.
const DWORD kServerErrorLength = 1308;
// Each read asks for at most this many bytes, so a progress report and a cancellation check follow
// every 128 bytes.
const DWORD kBlockSize = 128;
// Sent as both the total and the done count when a file transfer fails.
const DWORD kFailedCount = 0xFFFFFFFF;

// HTTP_QUERY_FLAG_NUMBER delivers the header as a DWORD rather than as text; the call is false
// when the header is absent.
bool QueryNumber(HINTERNET request, DWORD level, DWORD* value) {
  DWORD length = sizeof(DWORD);
  return HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, value, &length, nullptr) != FALSE;
}

// Status 200 and a usable Content-Length within the bound; anything else is not the file.
bool AcceptAnswer(HINTERNET request, DWORD maxBody, DWORD* length) {
  DWORD status = 0;
  if (!QueryNumber(request, HTTP_QUERY_STATUS_CODE, &status) || status != 200) return false;
  if (!QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, length)) return false;
  // A length of 0 passes, and its transfer then ends on the first empty read.
  return *length != kServerErrorLength && *length <= maxBody;
}

// The byte after a lead byte belongs to the same two-byte character.
bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

CDownload::CDownload()
    : m_bStatus(false), m_bMemory(false), m_pBuffer(nullptr), m_hInternet(nullptr), m_pUpdateSink(nullptr) {}

CDownload::~CDownload() {
  CloseInternet();
  CSimpleMemoryManager::Free(m_pBuffer);
  m_pBuffer = nullptr;
}

bool CDownload::AssemParameter(const char* url, const char* localPath) {
  m_strUrl = url;
  if (localPath == nullptr) {
    m_bMemory = true;
  } else if (*localPath != '\0') {
    m_bMemory = false;
    m_strLocal = localPath;
  }
  return !m_strUrl.empty();
}

bool CDownload::OnFunction() {
  m_bStatus = false;
  m_bStatus = InternetOpFile();
  return false;
}

bool CDownload::GainStatus() { return m_bStatus; }

bool CDownload::TerminatUpdate() {
  m_bStatus = true;
  return true;
}

bool CDownload::LiquidFile() {
  m_strUrl.clear();
  m_strLocal.clear();
  CSimpleMemoryManager::Free(m_pBuffer);
  m_pBuffer = nullptr;
  m_bMemory = false;
  return true;
}

bool CDownload::OnFinishStatus(unsigned char status) {
  // With both counts set to 0xFFFF, the report carries only the status.
  if (IUpdateSink* sink = m_pUpdateSink) sink->OnUpdateProgress(0xFFFF, 0xFFFF, status);
  return true;
}

bool CDownload::NumerationChar(char* buffer, BaseString& path) {
  if (buffer == nullptr) return false;
  const auto* text = reinterpret_cast<const unsigned char*>(path.c_str());
  size_t length = path.length();
  // The name starts after the last separator; a GBK trail byte may equal '\\' and is skipped.
  size_t start = 0;
  // For "a\b\c.zip", start ends at 4, so the name is "c.zip"; a lead byte makes the loop skip its
  // trail byte, which is then never taken for a separator.
  for (size_t i = 0; i < length; ++i) {
    if (IsGbkLeadByte(text[i]) && i + 1 < length) {
      ++i;
    } else if (text[i] == '\\' || text[i] == '/') {
      start = i + 1;
    }
  }
  size_t out = 0;
  for (size_t i = start; i < length;) {
    size_t width = IsGbkLeadByte(text[i]) && i + 1 < length ? 2 : 1;
    // Taking 127 bytes at most leaves room for the terminator, and a two-byte character that would
    // end at byte 128 is left out whole.
    if (out + width > 127) break;
    for (size_t k = 0; k < width; ++k) buffer[out++] = static_cast<char>(text[i + k]);
    i += width;
  }
  buffer[out] = '\0';
  return true;
}

void CDownload::CloseInternet() {
  if (m_hInternet != nullptr) InternetCloseHandle(m_hInternet);  // also closes its URL handle
  m_hInternet = nullptr;
}

bool CDownload::ToloadInternet() {
  CloseInternet();
  DWORD state = 0;
  InternetGetConnectedState(&state, 0);
  char agent[32];
  // The agent name carries the tick count, as in "Agent123456".
  std::snprintf(agent, sizeof agent, "Agent%ld", static_cast<long>(static_cast<LONG>(timeGetTime())));
  // With a proxy connection the full preconfigured settings are used; otherwise auto-proxy
  // discovery is left out.
  DWORD access = (state & INTERNET_CONNECTION_PROXY) ? INTERNET_OPEN_TYPE_PRECONFIG
                                                      : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
  m_hInternet = InternetOpenA(agent, access, nullptr, nullptr, 0);
  if (m_hInternet == nullptr) {
    MessageBoxA(nullptr, "Internet连接错误.", "错误", MB_OK);
    return false;
  }
  return true;
}

bool CDownload::FailFileTransfer() {
  CloseInternet();
  if (IUpdateSink* sink = m_pUpdateSink) sink->OnUpdateProgress(kFailedCount, kFailedCount, 2);
  return false;
}

// The finished file replaces the old one in one step; on failure the old one stays.
bool CDownload::ReplaceLocalFile(const BaseString& partPath) {
  return MoveFileExA(partPath.c_str(), m_strLocal.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool CDownload::InternetOpFile() {
  if (!ToloadInternet()) return FailFileTransfer();
  HINTERNET request = InternetOpenUrlA(m_hInternet, m_strUrl.c_str(), kAcceptHeader,
                                       static_cast<DWORD>(std::strlen(kAcceptHeader)), kOpenFlags, 0);
  DWORD length = 0;
  // A missing local path fails here, before any file is created.
  if (request == nullptr || !AcceptAnswer(request, kMaxFileBody, &length) || m_strLocal.empty()) {
    return FailFileTransfer();
  }

  BaseString partPath = m_strLocal + ".part";
  // CREATE_ALWAYS truncates a part file left over from an earlier run.
  HANDLE file = CreateFileA(partPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailFileTransfer();

  char item[128] = {0};
  NumerationChar(item, m_strLocal);
  if (IUpdateSink* sink = m_pUpdateSink) sink->OnUpdateStart(item, 1);

  bool ok = true;
  bool cancelled = false;
  DWORD done = 0;
  char block[kBlockSize];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, block, kBlockSize, &read)) {
      ok = false;
      break;
    }
    if (read == 0) break;
    // The check keeps done at or below length: if 300 are announced and 256 are done, a read of
    // 128 exceeds the 44 bytes left and fails.
    if (read > length - done) {  // more than announced
      ok = false;
      break;
    }
    DWORD written = 0;
    if (!WriteFile(file, block, read, &written, nullptr) || written != read) {
      ok = false;
      break;
    }
    done += read;
    if (IUpdateSink* sink = m_pUpdateSink) sink->OnUpdateProgress(length, done, 1);
    // The check comes after the block is written and reported, so a cancellation takes effect at
    // most one block late.
    if (m_bStatus) {
      cancelled = true;
      break;
    }
  }
  CloseHandle(file);
  CloseInternet();
  // A cancelled transfer sends no failure report, and the local file stays as it was.
  if (cancelled) {
    DeleteFileA(partPath.c_str());
    return false;
  }
  // A body shorter than announced, such as 200 of 300 bytes, also fails here.
  if (!ok || done != length || !ReplaceLocalFile(partPath)) {
    DeleteFileA(partPath.c_str());
    return FailFileTransfer();
  }
  return true;
}

bool CDownload::InternetOpFile(void** buffer) {
  // The out pointer stays null on every failure path.
  if (buffer != nullptr) *buffer = nullptr;
  if (!ToloadInternet()) return false;
  HINTERNET request = InternetOpenUrlA(m_hInternet, m_strUrl.c_str(), kAcceptHeader,
                                       static_cast<DWORD>(std::strlen(kAcceptHeader)), kOpenFlags, 0);
  // The previous body is freed before the new answer is checked, so a pointer handed out earlier
  // is invalid from here on.
  CSimpleMemoryManager::Free(m_pBuffer);
  m_pBuffer = nullptr;
  DWORD length = 0;
  if (request == nullptr || !AcceptAnswer(request, kMaxMemoryBody, &length)) {
    CloseInternet();
    return false;
  }

  // At least one byte is taken, so an empty body still yields a buffer that is not null.
  m_pBuffer = CSimpleMemoryManager::Malloc(static_cast<int>(length > 0 ? length : 1));
  if (m_pBuffer == nullptr) {
    CloseInternet();
    return false;
  }
  auto* body = static_cast<char*>(m_pBuffer);
  std::memset(body, 0, length > 0 ? length : 1);
  DWORD done = 0;
  char block[kBlockSize];
  bool ok = true;
  for (;;) {
    DWORD read = 0;
    // A read beyond the announced length fails before it can overrun the buffer sized to that
    // length.
    if (!InternetReadFile(request, block, kBlockSize, &read) || read > length - done) {
      ok = false;
      break;
    }
    if (read == 0) break;
    std::memcpy(body + done, block, read);
    done += read;
  }
  CloseInternet();
  if (!ok || done != length) {
    CSimpleMemoryManager::Free(m_pBuffer);
    m_pBuffer = nullptr;
    return false;
  }
  if (buffer != nullptr) *buffer = m_pBuffer;
  return true;
}
