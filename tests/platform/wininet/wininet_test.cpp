/*
 * Checks the WinInet layer end to end against a local HTTP test server, whose routes are given as
 * JSON fragments and can serve generated bodies, error pages, redirects, stalls and broken
 * transfers. The WinInet fixture opens one session per test in SetUp and closes it in TearDown.
 * Each test opens a URL handle on that session through Open, which always passes kAccept and
 * kFlags. ReadAll and QueryNumber wrap the read loop and numeric header queries, so tests can
 * compare bodies with GeneratedBody and check status and length. One test uses a second thread to
 * show that closing a handle ends a read blocked in another thread.
 */
#include "platform/wininet/wininet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"
#include "platform/win32/kernel/threads.h"
#include "platform/wininet/http_test_server.h"

namespace {

using qvtest::GeneratedBody;
using qvtest::HttpTestServer;
using qvtest::ScratchFolder;

// Ends in a blank line. Open passes strlen of it, so both CRLF pairs are part of the header text
// handed to the library.
const char kAccept[] = "Accept: */*\r\n\r\n";
const DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;

class WinInet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Direct access with no proxy. The agent string is checked later in the server's record of
    // received headers.
    session_ = InternetOpenA("Agent42", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override {
    // A test that closes the session itself sets session_ to null, so the session is not closed a
    // second time here.
    if (session_) InternetCloseHandle(session_);
  }

  HINTERNET Open(const std::string& url) {
    // The header length is given explicitly and the context is 0. The tests read headers right
    // after this returns, so a non-null handle means the response headers are in.
    return InternetOpenUrlA(session_, url.c_str(), kAccept, static_cast<DWORD>(std::strlen(kAccept)), kFlags, 0);
  }

  // Reads to the end in blocks; false (error in *error) when a read fails.
  static bool ReadAll(HINTERNET request, DWORD block, std::string* body, DWORD* error = nullptr) {
    // One buffer is reused for every call. Only the first read bytes of it are appended, so a
    // short read adds no stale bytes.
    std::string buffer(block, '\0');
    for (;;) {
      DWORD read = 0;
      if (!InternetReadFile(request, buffer.data(), block, &read)) {
        if (error) *error = GetLastError();
        return false;
      }
      // A successful read of zero bytes marks the end of the body. A failure differs from it only
      // by the return value.
      if (read == 0) return true;
      // The library must never claim more bytes than the buffer can hold.
      EXPECT_LE(read, block);
      body->append(buffer.data(), read);
    }
  }

  static DWORD QueryNumber(HINTERNET request, DWORD level, bool* ok) {
    DWORD value = 0;
    // length must be the size of the DWORD, because HTTP_QUERY_FLAG_NUMBER makes the query write a
    // binary number rather than text.
    DWORD length = sizeof value;
    *ok = HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, &value, &length, nullptr) != FALSE;
    return value;
  }

  // Given to every HttpTestServer the tests create.
  ScratchFolder folder_;
  HINTERNET session_ = nullptr;
};

TEST_F(WinInet, OpenReturnsAtTheHeadersAndReadsTheWholeBodyInBlocks) {
  // A size-only route serves GeneratedBody(size), so the body can be compared byte for byte.
  HttpTestServer server(folder_, R"("/data.bin": {"size": 1000})");
  HINTERNET request = Open(server.Url("/data.bin"));
  ASSERT_NE(request, nullptr) << GetLastError();
  bool ok = false;
  EXPECT_EQ(QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &ok), 1000u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(QueryNumber(request, HTTP_QUERY_STATUS_CODE, &ok), 200u);
  EXPECT_TRUE(ok);

  std::string body;
  // With 128-byte blocks and a 1000-byte body, reads that fill their block take eight calls (7 ×
  // 128 = 896, then 104), followed by the zero-byte end.
  ASSERT_TRUE(ReadAll(request, 128, &body));
  EXPECT_EQ(body, GeneratedBody(1000));
  // The end stays the end.
  char byte = 0;
  // Starts nonzero, so the check proves the read wrote 0 rather than leaving the value untouched.
  DWORD read = 7;
  EXPECT_TRUE(InternetReadFile(request, &byte, 1, &read));
  EXPECT_EQ(read, 0u);
  EXPECT_TRUE(InternetCloseHandle(request));
}

TEST_F(WinInet, BodiesLargerThanTheReadAheadArriveWhole) {
  // 400000 bytes is more than the read-ahead, so the body must keep being pulled from the
  // connection while ReadAll runs.
  HttpTestServer server(folder_, R"("/big.bin": {"size": 400000})");
  HINTERNET request = Open(server.Url("/big.bin"));
  ASSERT_NE(request, nullptr) << GetLastError();
  std::string body;
  ASSERT_TRUE(ReadAll(request, 4096, &body));
  EXPECT_EQ(body, GeneratedBody(400000));
  InternetCloseHandle(request);
}

TEST_F(WinInet, AnErrorPageIsReadLikeAnyOtherBody) {
  HttpTestServer server(folder_);
  HINTERNET request = Open(server.Url("/missing.bin"));
  ASSERT_NE(request, nullptr) << GetLastError();
  bool ok = false;
  EXPECT_EQ(QueryNumber(request, HTTP_QUERY_STATUS_CODE, &ok), 404u);
  std::string body;
  ASSERT_TRUE(ReadAll(request, 128, &body));
  // The declared length of the 404 page must match the bytes actually read.
  EXPECT_EQ(QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &ok), body.size());
  EXPECT_FALSE(body.empty());
  InternetCloseHandle(request);
}

TEST_F(WinInet, RedirectsAreFollowedToTheFinalAnswer) {
  // Only the final answer's status, length and body must be visible, and nothing of the 302's
  // "moved" body.
  HttpTestServer server(folder_, R"("/old": {"status": 302, "body": "moved", "headers": {"Location": "/new.bin"}},
                                     "/new.bin": {"size": 300})");
  HINTERNET request = Open(server.Url("/old"));
  ASSERT_NE(request, nullptr) << GetLastError();
  bool ok = false;
  EXPECT_EQ(QueryNumber(request, HTTP_QUERY_STATUS_CODE, &ok), 200u);
  EXPECT_EQ(QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &ok), 300u);
  std::string body;
  ASSERT_TRUE(ReadAll(request, 128, &body));
  EXPECT_EQ(body, GeneratedBody(300));
  InternetCloseHandle(request);
}

TEST_F(WinInet, AnswerWithoutContentLengthFailsTheLengthQuery) {
  HttpTestServer server(folder_, R"("/open.bin": {"size": 500, "no_length": true})");
  HINTERNET request = Open(server.Url("/open.bin"));
  ASSERT_NE(request, nullptr) << GetLastError();
  bool ok = true;
  // The returned value is ignored. Only ok and the last error matter here, and the body is still
  // read to its end without a length.
  QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
  std::string body;
  ASSERT_TRUE(ReadAll(request, 128, &body));
  EXPECT_EQ(body, GeneratedBody(500));
  InternetCloseHandle(request);
}

TEST_F(WinInet, TextQueriesReportTheNeededSizeAndTheOccurrenceIndex) {
  HttpTestServer server(folder_, R"("/t.xml": {"body": "<a/>", "content_type": "text/xml"})");
  HINTERNET request = Open(server.Url("/t.xml"));
  ASSERT_NE(request, nullptr) << GetLastError();

  char small[4];
  DWORD length = sizeof small;
  // A 4-byte buffer cannot hold "text/xml". The failed query writes back the size needed including
  // the terminating zero, which is 9.
  EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, small, &length, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(length, sizeof("text/xml"));

  char text[32];
  length = sizeof text;
  DWORD index = 0;
  ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &length, &index));
  EXPECT_STREQ(text, "text/xml");
  // On success, length is the text length without the zero: 8, one less than the size reported on
  // failure.
  EXPECT_EQ(length, 8u);
  // index moves to the next occurrence. There is only one Content-Type, so asking for occurrence 1
  // next fails with header not found.
  EXPECT_EQ(index, 1u);
  length = sizeof text;
  EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &length, &index));
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);

  length = sizeof text;
  // Without HTTP_QUERY_FLAG_NUMBER, the status code comes back as text.
  ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, text, &length, nullptr));
  EXPECT_STREQ(text, "200");
  length = sizeof text;
  EXPECT_FALSE(HttpQueryInfoA(request, 22 /* raw headers */, text, &length, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_HTTP_INVALID_QUERY_REQUEST);
  InternetCloseHandle(request);
}

TEST_F(WinInet, SendsTheAgentTheGivenHeadersAndTheNoCacheHeaders) {
  HttpTestServer server(folder_, R"("/a.txt": {"body": "x"})");
  HINTERNET request = Open(server.Url("/a.txt"));
  ASSERT_NE(request, nullptr) << GetLastError();
  std::string body;
  ASSERT_TRUE(ReadAll(request, 128, &body));
  InternetCloseHandle(request);
  // The server is stopped before its record of received headers is read.
  server.Stop();
  std::string record = server.Record();
  // Each header is looked for as a [name, value] pair in the record text, and the whole record is
  // printed on failure.
  EXPECT_NE(record.find(R"(["User-Agent", "Agent42"])"), std::string::npos) << record;
  EXPECT_NE(record.find(R"(["Accept", "*/*"])"), std::string::npos) << record;
  EXPECT_NE(record.find(R"(["Pragma", "no-cache"])"), std::string::npos) << record;
  EXPECT_NE(record.find(R"(["Cache-Control", "no-cache"])"), std::string::npos) << record;
}

TEST_F(WinInet, TransferClosedEarlyHandsOutWhatCameThenFails) {
  // break_after 300: the server drops the connection after 300 of the 5000 bytes.
  HttpTestServer server(folder_, R"("/broken.bin": {"size": 5000, "break_after": 300})");
  HINTERNET request = Open(server.Url("/broken.bin"));
  ASSERT_NE(request, nullptr) << GetLastError();
  std::string body;
  DWORD error = 0;
  EXPECT_FALSE(ReadAll(request, 128, &body, &error));
  EXPECT_EQ(error, ERROR_INTERNET_CONNECTION_ABORTED);
  // The bytes that arrived before the drop are still delivered before the failing read.
  EXPECT_EQ(body, GeneratedBody(300));
  InternetCloseHandle(request);
}

TEST_F(WinInet, OpenFailsWithWinInetCodes) {
  HttpTestServer server(folder_);
  // The URL is taken before Stop, so it names a port where nothing listens any more.
  std::string stopped = server.Url("/x");
  server.Stop();
  struct Case {
    std::string url;
    DWORD error;
  } cases[] = {
      {stopped, ERROR_INTERNET_CANNOT_CONNECT},
      {"ftp://127.0.0.1/x", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"no url at all", ERROR_INTERNET_INVALID_URL},
      {"http://127.0.0.1/\x01", ERROR_INTERNET_INVALID_URL},
  };
  for (const Case& c : cases) {
    // Clearing the last error makes each case prove that Open set the expected code itself.
    SetLastError(0);
    EXPECT_EQ(Open(c.url), nullptr) << c.url;
    EXPECT_EQ(GetLastError(), c.error) << c.url;
  }
}

TEST_F(WinInet, HandlesOfTheWrongKindOrClosedAreRefused) {
  DWORD read = 0;
  char byte;
  // A session handle is a real handle of the wrong kind for reading, so it gets a different code
  // than an unknown value.
  EXPECT_FALSE(InternetReadFile(session_, &byte, 1, &read));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  // A handle value that no open call in this test returned.
  EXPECT_FALSE(InternetReadFile(reinterpret_cast<HINTERNET>(0x1234), &byte, 1, &read));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(InternetCloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(InternetOpenUrlA(reinterpret_cast<HINTERNET>(0x1234), "http://127.0.0.1/", nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WinInet, ClosingTheSessionClosesItsUrlHandles) {
  HttpTestServer server(folder_, R"("/a.bin": {"size": 10})");
  HINTERNET request = Open(server.Url("/a.bin"));
  ASSERT_NE(request, nullptr) << GetLastError();
  EXPECT_TRUE(InternetCloseHandle(session_));
  // Nulled so that TearDown does not close the session a second time.
  session_ = nullptr;
  char buffer[16];
  DWORD read = 0;
  // The URL handle went away with its session. It now reads as an unknown handle and cannot be
  // closed again.
  EXPECT_FALSE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(InternetCloseHandle(request));
}

// State shared between the test thread and the reader thread. The test reads result, error and
// read only after the reader thread has ended.
struct BlockedRead {
  HINTERNET request;
  // Manual-reset event, initially unset. The reader sets it once the first 100 bytes are in.
  HANDLE firstBlockRead = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Starts TRUE, so a failing second read shows as a change.
  BOOL result = TRUE;
  DWORD error = 0;
  DWORD read = 0;
  ~BlockedRead() { CloseHandle(firstBlockRead); }
};

// Reads the 100 bytes the server sends at once, then blocks for more.
DWORD WINAPI ReadFirstBlockThenBlock(LPVOID parameter) {
  auto* blocked = static_cast<BlockedRead*>(parameter);
  static char buffer[4096];
  DWORD first = 0;
  // Exactly 100 bytes must come, matching the server's first chunk. Otherwise the thread ends with
  // 1 and the event is never set.
  if (!InternetReadFile(blocked->request, buffer, 100, &first) || first != 100) return 1;
  SetEvent(blocked->firstBlockRead);
  blocked->result = InternetReadFile(blocked->request, buffer, sizeof buffer, &blocked->read);
  // The error is taken on the reader thread right after the read, because the last error is kept
  // per thread.
  blocked->error = GetLastError();
  return 0;
}

TEST_F(WinInet, ClosingTheHandleFromAnotherThreadEndsABlockedRead) {
  // The server sends 100 bytes and then pauses far longer than any test runs.
  HttpTestServer server(folder_, R"("/stall.bin": {"size": 5000, "chunk": 100, "pause": 600})");
  BlockedRead blocked;
  blocked.request = Open(server.Url("/stall.bin"));
  ASSERT_NE(blocked.request, nullptr) << GetLastError();

  HANDLE reader = CreateThread(nullptr, 0, ReadFirstBlockThenBlock, &blocked, 0, nullptr);
  ASSERT_NE(reader, nullptr);
  // Waits until the first block is read, so the second read is the next thing the reader does.
  ASSERT_EQ(WaitForSingleObject(blocked.firstBlockRead, INFINITE), WAIT_OBJECT_0);
  // The reader's next cooperative point is inside the second read, so once a suspended reader
  // is held there the read is in progress.
  SuspendThread(reader);
  ASSERT_EQ(qvwin::detail::WaitUntilThreadHeld(reader, INFINITE), WAIT_OBJECT_0);
  ResumeThread(reader);
  // Closing from the test thread while the reader sits inside the second read must make that read
  // return.
  EXPECT_TRUE(InternetCloseHandle(blocked.request));
  ASSERT_EQ(WaitForSingleObject(reader, INFINITE), WAIT_OBJECT_0);
  CloseHandle(reader);
  // The blocked read fails as cancelled, rather than returning data or the end of the body.
  EXPECT_FALSE(blocked.result);
  EXPECT_EQ(blocked.error, ERROR_INTERNET_OPERATION_CANCELLED);
}

TEST(WinInetSession, ConnectedStateReportsTheLan) {
  DWORD flags = 0;
  EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
  // Only the LAN bit is checked; other bits may be set as well.
  EXPECT_TRUE(flags & INTERNET_CONNECTION_LAN);
}

TEST(WinInetSession, OpenRefusesAsyncModeAndUnknownAccessTypes) {
  EXPECT_EQ(InternetOpenA("a", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC), nullptr);
  // An access type outside the known constants is refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(InternetOpenA("a", 7, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Proxy mode with an empty proxy list is refused, while a list naming per-scheme proxies is
  // accepted.
  EXPECT_EQ(InternetOpenA("a", INTERNET_OPEN_TYPE_PROXY, "", nullptr, 0), nullptr);
  HINTERNET session = InternetOpenA("a", INTERNET_OPEN_TYPE_PROXY, "http=127.0.0.1:9 ftp=x:1", nullptr, 0);
  EXPECT_NE(session, nullptr);
  EXPECT_TRUE(InternetCloseHandle(session));
}

}  // namespace

namespace {

// A server that goes quiet ends the transfer once the receive time-out has passed, whether it
// never answers or stops in the middle of the body.
TEST_F(WinInet, AServerThatStallsFailsWithTheReceiveTimeOut) {
  // The delay keeps /silent.bin from answering at all, while /stops.bin sends one 1000-byte chunk
  // and then pauses.
  HttpTestServer server(folder_, R"(
      "/silent.bin": {"size": 100, "delay": 3600},
      "/stops.bin": {"size": 5000, "chunk": 1000, "pause": 3600})");
  // Far shorter than either server pause, so both requests end by the time-out.
  const DWORD timeout = 300;
  // Set on the session, so URL handles opened from it afterwards use it.
  ASSERT_TRUE(InternetSetOptionA(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, const_cast<DWORD*>(&timeout),
                                 sizeof timeout));
  // No headers ever arrive, so Open itself fails with the time-out.
  EXPECT_EQ(Open(server.Url("/silent.bin")), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);

  HINTERNET request = Open(server.Url("/stops.bin"));
  ASSERT_NE(request, nullptr);
  std::string body;
  DWORD error = 0;
  EXPECT_FALSE(ReadAll(request, 4096, &body, &error));
  EXPECT_EQ(error, ERROR_INTERNET_TIMEOUT);
  EXPECT_EQ(body, GeneratedBody(1000)) << "what came before the stall is handed out first";
  InternetCloseHandle(request);
}

TEST_F(WinInet, SetOptionTakesOnlyTheTimeOutsAsDoubleWords) {
  DWORD value = 1000;
  // 99 is not one of the time-out options.
  EXPECT_FALSE(InternetSetOptionA(session_, 99, &value, sizeof value));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_OPTION);
  // A 2-byte length is refused for a DWORD option.
  EXPECT_FALSE(InternetSetOptionA(session_, INTERNET_OPTION_CONNECT_TIMEOUT, &value, 2));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_BAD_OPTION_LENGTH);
  // A handle value that no open call in this test returned.
  EXPECT_FALSE(InternetSetOptionA(reinterpret_cast<HINTERNET>(0x5678), INTERNET_OPTION_CONNECT_TIMEOUT, &value,
                                  sizeof value));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
