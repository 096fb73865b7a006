// A program using the platform loads libcurl with its first URL request, not at its start; one
// that prepares it ahead may end at any moment of the preparation and still end cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/mapped_library.h"
#include "platform/win32/kernel/threads.h"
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

TEST(CurlLibrary, IsMappedAheadOfTheFirstRequestWhenAProgramPreparesIt) {
  EXPECT_FALSE(LibraryMapped("libcurl.so"));
  PrepareInternetInBackground();
  // The library opens on a thread of its own; a long patience only bounds a broken build.
  bool mapped = false;
  for (int wait = 0; wait < 3000 && !(mapped = LibraryMapped("libcurl.so.4")); ++wait) Sleep(10);
  EXPECT_TRUE(mapped);
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));
}

// A program that quits while the preparation still runs (Login refused at its start, a window
// closed at once) goes through its exit handlers and library destructors beside that thread.
// Each child ends the moment libcurl is mapped, when the preparation used to go on to set up
// OpenSSL, which the exit tore down under it: a crash about one start in fifty. The children run
// a few at a time: each costs a tenth of a second or more of a core (most of it the sanitizer's
// start and end and libcurl's loading), and one after another they took minutes on a busy
// machine.
TEST(CurlLibraryAtExit, AProgramEndingAsThePreparationRunsEndsCleanly) {
  constexpr int kPrograms = 200;
  constexpr int kAtOnce = 4;
  std::set<pid_t> running;
  int started = 0;
  int crashed = 0;
  while (started < kPrograms || !running.empty()) {
    while (started < kPrograms && static_cast<int>(running.size()) < kAtOnce) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // A program that hangs on its way out (the sanitizer's report of such a crash can
        // deadlock against its leak check) ends here, and counts as failed.
        alarm(60);
        PrepareInternetInBackground();
        for (int wait = 0; wait < 30000 && !LibraryMapped("libcurl.so.4"); ++wait) Sleep(1);
        std::exit(0);
      }
      running.insert(child);
      ++started;
    }
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    ASSERT_GT(ended, 0);
    if (running.erase(ended) == 0) continue;  // not one of these programs
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++crashed;
  }
  EXPECT_EQ(crashed, 0) << "of " << kPrograms << " programs ending during the preparation";
}

}  // namespace
