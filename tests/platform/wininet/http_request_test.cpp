// The connection road of the WinINet subset (connect, open request, send) and URL cracking.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/wininet/http_test_server.h"
#include "platform/wininet/wininet.h"

namespace {

using qvtest::GeneratedBody;
using qvtest::HttpTestServer;
using qvtest::ScratchFolder;

// Keeps InternetCrackUrlA's output as strings, so the results outlive the local buffers.
struct Cracked {
  BOOL ok;
  std::string scheme, host, user, password, path, extra;
  INTERNET_PORT port;
};

// Gives every component a buffer of its own so the call copies into it; on failure all strings
// stay empty and the port stays 0.
Cracked Crack(const char* url) {
  char scheme[16], host[64], user[32], password[32], path[128], extra[128];
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszScheme = scheme;
  parts.dwSchemeLength = sizeof scheme;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUserName = user;
  parts.dwUserNameLength = sizeof user;
  parts.lpszPassword = password;
  parts.dwPasswordLength = sizeof password;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = sizeof extra;
  // The buffers are read only on success, because otherwise nothing has been written to them.
  Cracked out{InternetCrackUrlA(url, 0, 0, &parts), "", "", "", "", "", "", 0};
  if (out.ok) out = {TRUE, scheme, host, user, password, path, extra, parts.nPort};
  return out;
}

TEST(InternetCrackUrl, SplitsHttpUrlsIntoTheirParts) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    INTERNET_PORT port;
    const char* path;
    const char* extra;
  } cases[] = {
      {"http://update.example.com/hall/hall.xml", "http", "update.example.com", 80, "/hall/hall.xml", ""},
      {"http://127.0.0.1:8080/data/a b.zip?x=1#f", "http", "127.0.0.1", 8080, "/data/a b.zip", "?x=1#f"},
      {"HTTPS://Host", "HTTPS", "Host", 443, "", ""},
      {"http://h:/p", "http", "h", 80, "/p", ""},
      {"http://h?q", "http", "h", 80, "", "?q"},
  };
  // In these cases the port defaults to 80 for http and 443 for HTTPS (the scheme is kept as
  // written), "h:" with an empty port gives 80, and "?" or "#" starts the extra info, which stays
  // out of the path.
  for (const Case& c : cases) {
    Cracked got = Crack(c.url);
    ASSERT_TRUE(got.ok) << c.url;
    EXPECT_EQ(got.scheme, c.scheme) << c.url;
    EXPECT_EQ(got.host, c.host) << c.url;
    EXPECT_EQ(got.port, c.port) << c.url;
    EXPECT_EQ(got.path, c.path) << c.url;
    EXPECT_EQ(got.extra, c.extra) << c.url;
    EXPECT_EQ(got.user, "") << c.url;
  }
  // User and password before "@" are split from the host, and 81 after the host becomes the port.
  Cracked withUser = Crack("http://me:secret@h:81/x");
  ASSERT_TRUE(withUser.ok);
  EXPECT_EQ(withUser.user, "me");
  EXPECT_EQ(withUser.password, "secret");
  EXPECT_EQ(withUser.host, "h");
  EXPECT_EQ(withUser.port, 81);
}

TEST(InternetCrackUrl, RefusesWhatIsNoHttpUrl) {
  struct Case {
    const char* url;
    DWORD error;
  } cases[] = {
      {"ftp://h/x", ERROR_INTERNET_UNRECOGNIZED_SCHEME}, {"just text", ERROR_INTERNET_INVALID_URL},
      {"http:///path", ERROR_INTERNET_INVALID_URL},      {"http://h:99999/", ERROR_INTERNET_INVALID_URL},
      {"http://h:8x/", ERROR_INTERNET_INVALID_URL},
  };
  // ftp is an unrecognized scheme; text with no scheme, an empty host, a port above 65535 and a
  // port that is not a number are all invalid URLs.
  for (const Case& c : cases) {
    EXPECT_FALSE(Crack(c.url).ok) << c.url;
    EXPECT_EQ(GetLastError(), c.error) << c.url;
  }
}

TEST(InternetCrackUrl, PointsIntoTheUrlWithoutBuffersAndReportsShortBuffers) {
  const char* url = "http://server:81/a/b.txt";
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  // A nonzero length asks for a component; the scheme, left at 0, stays null.
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  ASSERT_TRUE(InternetCrackUrlA(url, 0, 0, &parts));
  EXPECT_EQ(parts.lpszHostName, url + 7);
  EXPECT_EQ(parts.dwHostNameLength, 6u);
  EXPECT_EQ(std::string(parts.lpszUrlPath, parts.dwUrlPathLength), "/a/b.txt");
  EXPECT_EQ(parts.lpszScheme, nullptr);  // not asked for

  // Four bytes cannot hold "server" plus its terminator, so the call fails and writes the 7 bytes
  // it needs into the length.
  char small[4];
  URL_COMPONENTSA tight{};
  tight.dwStructSize = sizeof tight;
  tight.lpszHostName = small;
  tight.dwHostNameLength = sizeof small;
  EXPECT_FALSE(InternetCrackUrlA(url, 0, 0, &tight));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(tight.dwHostNameLength, 7u);
}

// Opens a direct session before each test and closes it afterwards; the scratch folder backs the
// test server.
class HttpRequestRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = InternetOpenA("Agent42", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override { InternetCloseHandle(session_); }

  ScratchFolder folder_;
  HINTERNET session_ = nullptr;
};

TEST_F(HttpRequestRoad, ConnectOpenSendThenQueryAndReadTheBody) {
  HttpTestServer server(folder_, R"("/dir/file.bin": {"size": 2500})");
  // Each option is passed with the exact size of a DWORD; a length of 2 is refused, as a later
  // test shows.
  DWORD timeout = 2000, retries = 2;
  ASSERT_TRUE(InternetSetOptionA(session_, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout));
  ASSERT_TRUE(InternetSetOptionA(session_, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries));
  HINTERNET connection = InternetConnectA(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server.port()), nullptr,
                                          nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_NE(connection, nullptr);
  HINTERNET request =
      HttpOpenRequestA(connection, "GET", "/dir/file.bin", nullptr, nullptr, nullptr, INTERNET_FLAG_EXISTING_CONNECT, 0);
  ASSERT_NE(request, nullptr);

  char byte;
  // Preset to 5 to show that a failed read sets the count to 0.
  DWORD read = 5;
  EXPECT_FALSE(InternetReadFile(request, &byte, 1, &read)) << "not sent yet";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
  EXPECT_EQ(read, 0u);

  ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0)) << GetLastError();
  DWORD status = 0, length = sizeof status;
  // HTTP_QUERY_FLAG_NUMBER returns the status as a DWORD, and length gives the buffer size in
  // bytes.
  ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(status, 200u);
  std::string body;
  char piece[1024];
  while (InternetReadFile(request, piece, sizeof piece, &read) && read > 0) body.append(piece, read);
  EXPECT_EQ(body, GeneratedBody(2500));

  // A request handle that has already been sent cannot be sent again.
  EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0)) << "a request is sent once";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
  EXPECT_TRUE(InternetCloseHandle(request));
  EXPECT_TRUE(InternetCloseHandle(connection));
  // The server is stopped first because the request record is complete only after Stop.
  server.Stop();
  EXPECT_NE(server.Record().find("\"GET\""), std::string::npos);
}

TEST_F(HttpRequestRoad, AnErrorStatusIsAnAnswerToo) {
  HttpTestServer server(folder_, R"("/gone.bin": {"status": 404})");
  HINTERNET connection = InternetConnectA(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server.port()), nullptr,
                                          nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  // A null verb and a path with no leading slash are both accepted.
  HINTERNET request = HttpOpenRequestA(connection, nullptr, "gone.bin", nullptr, nullptr, nullptr, 0, 0);
  ASSERT_NE(request, nullptr);
  // A 404 still counts as a successful send; the status is read through HttpQueryInfoA.
  ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  DWORD status = 0, length = sizeof status;
  ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(status, 404u);
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
}

TEST_F(HttpRequestRoad, RefusesWhatTheSubsetDoesNotOffer) {
  DWORD value = 1;
  // An unknown option number and a known option with a 2-byte length fail with different errors.
  EXPECT_FALSE(InternetSetOptionA(session_, 77, &value, sizeof value));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_OPTION));
  EXPECT_FALSE(InternetSetOptionA(session_, INTERNET_OPTION_CONNECT_TIMEOUT, &value, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));
  // Service 1 and a host containing "/" are both refused before any handle is made.
  EXPECT_EQ(InternetConnectA(session_, "h", 80, nullptr, nullptr, 1, 0, 0), nullptr);  // FTP
  EXPECT_EQ(InternetConnectA(session_, "h/x", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0), nullptr);
  // No server is started in this test, yet the connection handle is created.
  HINTERNET connection = InternetConnectA(session_, "127.0.0.1", 1, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_NE(connection, nullptr);
  // POST is outside the subset.
  EXPECT_EQ(HttpOpenRequestA(connection, "POST", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  // A request handle is no connection, and a connection no request.
  EXPECT_EQ(HttpOpenRequestA(session_, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
  // A connection handle cannot be sent as a request.
  EXPECT_FALSE(HttpSendRequestA(connection, nullptr, 0, nullptr, 0));
  InternetCloseHandle(connection);
}

TEST_F(HttpRequestRoad, ClosingTheSessionClosesItsOpenedRequests) {
  HINTERNET connection = InternetConnectA(session_, "127.0.0.1", 1, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "GET", "/x", nullptr, nullptr, nullptr, 0, 0);
  ASSERT_NE(request, nullptr);
  // Closing the session invalidates the request opened under it; session_ is cleared so that
  // TearDown does not close it a second time.
  ASSERT_TRUE(InternetCloseHandle(session_));
  session_ = nullptr;
  EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  InternetCloseHandle(connection);
}

}  // namespace
