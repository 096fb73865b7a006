// A program using the platform loads libcurl with its first URL request, not at its start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/mapped_library.h"
#include "platform/wininet/http_test_server.h"
#include "platform/wininet/wininet.h"

namespace {

using qvtest::LibraryMapped;

TEST(CurlLibrary, IsMappedFromTheFirstUrlRequestOn) {
  EXPECT_FALSE(LibraryMapped("libcurl.so"));
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));
  qvtest::ScratchFolder folder;
  qvtest::HttpTestServer server(folder, R"("/data.bin": {"size": 100})");
  HINTERNET session = InternetOpenA("Agent42", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(LibraryMapped("libcurl.so"));  // a session sends nothing yet

  HINTERNET request = InternetOpenUrlA(session, server.Url("/data.bin").c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  ASSERT_NE(request, nullptr) << GetLastError();
  char body[200];
  DWORD read = 0;
  EXPECT_TRUE(InternetReadFile(request, body, sizeof body, &read));
  EXPECT_EQ(read, 100u);
  EXPECT_EQ(std::string(body, read), qvtest::GeneratedBody(100));
  EXPECT_TRUE(LibraryMapped("libcurl.so.4"));
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));
  InternetCloseHandle(request);
  InternetCloseHandle(session);
}

}  // namespace
