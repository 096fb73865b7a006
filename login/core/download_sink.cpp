/*
 * Carries out CDownloadSink's worker side. StartDownload waits for any previous worker, copies the
 * address and path into the class-wide buffers and starts the thread. OnThreadRun runs one
 * Download and keeps its outcome, and OnThreadConclude then reports the finish status and index to
 * the sink. Download streams the body into "<path>.part" in kPieceBytes pieces, reporting progress
 * after each, and renames it over the target only when every step succeeded.
 */
#include "login/core/download_sink.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "login/core/http_get.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

char CDownloadSink::s_szAddress[MAX_PATH];
char CDownloadSink::s_szLocalPath[MAX_PATH];

namespace {

// Refuses a text whose length plus terminator does not fit. With MAX_PATH 260, 259 characters fit
// and 260 do not.
bool CopyText(char (&buffer)[MAX_PATH], const char* text) {
  size_t length = std::strlen(text);
  if (length >= sizeof buffer) return false;
  std::memcpy(buffer, text, length + 1);
  return true;
}

}  // namespace

CDownloadSink::~CDownloadSink() { StopThread(INFINITE); }

bool CDownloadSink::SetSink(IDownInfoSink* sink) {
  if (sink == nullptr) return false;
  m_pSink = sink;
  return true;
}

// A status of 0 is refused, leaving the previous finish status and index in place.
bool CDownloadSink::SetFinishInfo(int status, BYTE index) {
  if (status == 0) return false;
  m_nFinishStatus = status;
  m_cFinishIndex = index;
  return true;
}

bool CDownloadSink::StartDownload(const char* address, const char* localPath) {
  if (address == nullptr || localPath == nullptr) return false;
  // The previous worker has reported its end but may not have returned yet; the buffers are
  // its until it has.
  StopThread(INFINITE);
  if (!CopyText(s_szAddress, address) || !CopyText(s_szLocalPath, localPath)) return false;
  return StartThread();
}

bool CDownloadSink::OnThreadRun() {
  // Kept for GetLastOutcome, because OnDownFinish reports only the finish status and index.
  m_eOutcome = Download();
  return false;
}

void CDownloadSink::OnThreadConclude() {
  if (m_pSink != nullptr) m_pSink->OnDownFinish(m_nFinishStatus, m_cFinishIndex);
}

CDownloadSink::EmOutcome CDownloadSink::Download() {
  InternetHandles net;
  DWORD status = 0;
  // Any failure inside SendHttpGet counts as no connection. The handles opened so far close when
  // net goes out of scope.
  if (!SendHttpGet(s_szAddress, &net, &status)) return DOWN_NO_CONNECTION;
  if (status != 200) return DOWN_BAD_STATUS;
  DWORD announced = 0;
  DWORD length = sizeof announced;
  bool known =
      HttpQueryInfoA(net.request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &length, nullptr) !=
      FALSE;
  // An announced length over the limit is refused before any file is created.
  if (known && announced > kMaxBodyBytes) return DOWN_TOO_LARGE;
  m_dwExpected = known ? announced : 0;
  m_dwDone = 0;

  std::string partPath = std::string(s_szLocalPath) + ".part";
  HANDLE file =
      CreateFileA(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return DOWN_FILE_ERROR;

  EmOutcome outcome = DOWN_DONE;
  char piece[kPieceBytes];
  // With a known length the loop ends at its last byte, without a further read; without one
  // the body is read to its end.
  while (!known || m_dwDone < m_dwExpected) {
    DWORD read = 0;
    if (!InternetReadFile(net.request, piece, sizeof piece, &read)) {
      outcome = DOWN_CUT_OFF;
      break;
    }
    if (read == 0) {
      if (known) outcome = DOWN_CUT_OFF;
      break;
    }
    // Written as a subtraction so it cannot overflow: m_dwDone never exceeds kMaxBodyBytes. For
    // example, with m_dwDone at kMaxBodyBytes - 100, a 1024-byte piece is too large.
    if (read > kMaxBodyBytes - m_dwDone) {
      outcome = DOWN_TOO_LARGE;
      break;
    }
    DWORD written = 0;
    if (!WriteFile(file, piece, read, &written, nullptr) || written != read) {
      outcome = DOWN_FILE_ERROR;
      break;
    }
    m_dwDone += read;
    // Without a Content-Length, the expected count reported is 0.
    if (m_pSink != nullptr) m_pSink->OnDownProgress(m_dwDone, m_dwExpected);
  }
  m_dwDone = 0;
  m_dwExpected = 0;
  // A failed flush turns only a success into DOWN_FILE_ERROR; an earlier outcome stands.
  if (!FlushFileBuffers(file) && outcome == DOWN_DONE) outcome = DOWN_FILE_ERROR;
  CloseHandle(file);
  if (outcome == DOWN_DONE && !MoveFileExA(partPath.c_str(), s_szLocalPath, MOVEFILE_REPLACE_EXISTING)) {
    outcome = DOWN_FILE_ERROR;
  }
  // Every failure removes the partial file, leaving the target as it was.
  if (outcome != DOWN_DONE) DeleteFileA(partPath.c_str());
  return outcome;
}
