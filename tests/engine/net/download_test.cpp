/*
 * Tests CDownload against a local HTTP test server that writes into a scratch folder. A file
 * transfer runs AssemParameter with a local path, then OnFunction, then GainStatus for the result,
 * then LiquidFile; a memory transfer passes a null path and gets the body from InternetOpFile.
 * Only a complete body may replace the target, and a failure leaves the old file and no ".part"
 * file. A separate test checks how NumerationChar cuts the item name from a path.
 */
#include "engine/net/download.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/wininet/http_test_server.h"

namespace {

using qvtest::GeneratedBody;
using qvtest::HttpTestServer;
using qvtest::ScratchFolder;

class Download : public ::testing::Test {
 protected:
  // Runs a file transfer of `path` into "target.bin" of the scratch folder.
  bool Fetch(const HttpTestServer& server, const std::string& path) {
    local_ = folder_.Windows("target.bin");
    EXPECT_TRUE(download_.AssemParameter(server.Url(path).c_str(), local_.c_str()));
    // OnFunction is expected to return false on success and on failure alike; the outcome is read
    // from GainStatus instead.
    EXPECT_FALSE(download_.OnFunction());
    bool status = download_.GainStatus();
    // LiquidFile runs after every fetch so the fixture's single CDownload can be reused for the
    // next path.
    download_.LiquidFile();
    return status;
  }

  ScratchFolder folder_;
  CDownload download_;
  std::string local_;
};

TEST_F(Download, FileTransferWritesTheBodyAndReplacesTheOldFile) {
  // Each server entry maps a path to its answer; "size" serves GeneratedBody of that many bytes.
  HttpTestServer server(folder_, R"("/data.bin": {"size": 1000})");
  folder_.Write("target.bin", "old contents");
  EXPECT_TRUE(Fetch(server, "/data.bin"));
  EXPECT_EQ(folder_.Read("target.bin"), GeneratedBody(1000));
  EXPECT_FALSE(folder_.Exists("target.bin.part"));
  EXPECT_FALSE(folder_.Exists("target.bin.old"));
}

TEST_F(Download, FileTransferOfAnEmptyBodyCreatesAnEmptyFile) {
  HttpTestServer server(folder_, R"("/empty.bin": {"body": ""})");
  EXPECT_TRUE(Fetch(server, "/empty.bin"));
  EXPECT_TRUE(folder_.Exists("target.bin"));
  EXPECT_EQ(folder_.Read("target.bin"), "");
}

// Every answer that is not the whole file fails and leaves the old file as it was.
TEST_F(Download, AnswersThatAreNotTheWholeFileFailAndKeepTheOldFile) {
  // The answers are a 500 status, no Content-Length, a declared length of 400 for a 300-byte body,
  // a connection broken after 1000 bytes, the same break with a reset, and a complete 1308-byte
  // body; "/missing.bin" is left unconfigured.
  HttpTestServer server(folder_, R"(
      "/error.bin": {"status": 500, "size": 300},
      "/open.bin": {"size": 300, "no_length": true},
      "/short.bin": {"size": 300, "content_length": 400},
      "/broken.bin": {"size": 5000, "break_after": 1000},
      "/reset.bin": {"size": 5000, "break_after": 1000, "reset": true},
      "/1308.bin": {"size": 1308})");
  for (const char* path : {"/missing.bin", "/error.bin", "/open.bin", "/short.bin", "/broken.bin", "/reset.bin",
                           "/1308.bin"}) {
    // The old contents are rewritten before each path, so every check stands on its own.
    folder_.Write("target.bin", "old contents");
    EXPECT_FALSE(Fetch(server, path)) << path;
    EXPECT_EQ(folder_.Read("target.bin"), "old contents") << path;
    EXPECT_FALSE(folder_.Exists("target.bin.part")) << path;
  }
}

// 1307 and 1309 bytes succeed, so the failure in the test above is tied to exactly 1308 bytes.
TEST_F(Download, LengthsNextTo1308AreFetched) {
  HttpTestServer server(folder_, R"("/1307.bin": {"size": 1307}, "/1309.bin": {"size": 1309})");
  EXPECT_TRUE(Fetch(server, "/1307.bin"));
  EXPECT_EQ(folder_.Read("target.bin"), GeneratedBody(1307));
  EXPECT_TRUE(Fetch(server, "/1309.bin"));
  EXPECT_EQ(folder_.Read("target.bin"), GeneratedBody(1309));
}

TEST_F(Download, FailedTransferCreatesNoFileWhereNoneWas) {
  HttpTestServer server(folder_, R"("/broken.bin": {"size": 5000, "break_after": 1000})");
  EXPECT_FALSE(Fetch(server, "/broken.bin"));
  EXPECT_FALSE(folder_.Exists("target.bin"));
  EXPECT_FALSE(folder_.Exists("target.bin.part"));
}

TEST_F(Download, FileTransferIntoAMissingFolderFails) {
  HttpTestServer server(folder_, R"("/data.bin": {"size": 10})");
  // AssemParameter accepts a target in a folder that does not exist; the failure shows up only in
  // GainStatus.
  EXPECT_TRUE(download_.AssemParameter(server.Url("/data.bin").c_str(), folder_.Windows("no\\such\\x.bin").c_str()));
  download_.OnFunction();
  EXPECT_FALSE(download_.GainStatus());
}

TEST_F(Download, OpensTheSessionWithTheTickCountAgent) {
  HttpTestServer server(folder_, R"("/data.bin": {"size": 10})");
  EXPECT_TRUE(Fetch(server, "/data.bin"));
  server.Stop();
  EXPECT_NE(server.Record().find(R"(["User-Agent", "Agent)"), std::string::npos) << server.Record();
  EXPECT_NE(server.Record().find(R"(["Accept", "*/*"])"), std::string::npos);
}

TEST_F(Download, MemoryTransferHandsOutExactlyTheBodyUntilLiquidFile) {
  HttpTestServer server(folder_, R"("/list.xml": {"size": 700})");
  // A null local path selects memory mode.
  EXPECT_TRUE(download_.AssemParameter(server.Url("/list.xml").c_str(), nullptr));
  void* buffer = nullptr;
  ASSERT_TRUE(download_.InternetOpFile(&buffer));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(buffer), 700), GeneratedBody(700));
  EXPECT_TRUE(download_.LiquidFile());
}

TEST_F(Download, MemoryTransferFailsOnAnythingButTheWholeBody) {
  HttpTestServer server(folder_, R"(
      "/1308.bin": {"size": 1308},
      "/open.bin": {"size": 300, "no_length": true},
      "/broken.bin": {"size": 5000, "break_after": 100},
      "/huge.bin": {"size": 10, "content_length": 20000000})");
  for (const char* path : {"/missing.bin", "/1308.bin", "/open.bin", "/broken.bin", "/huge.bin"}) {
    EXPECT_TRUE(download_.AssemParameter(server.Url(path).c_str(), nullptr));
    // The buffer starts as the non-null value 1, so the check proves InternetOpFile writes nullptr
    // on failure.
    void* buffer = reinterpret_cast<void*>(1);
    EXPECT_FALSE(download_.InternetOpFile(&buffer)) << path;
    EXPECT_EQ(buffer, nullptr) << path;
  }
}

// A server that stalls ends either transfer in a failure once the receive time-out has passed.
TEST_F(Download, AStallingServerFailsTheTransferAfterTheReceiveTimeOut) {
  HttpTestServer server(folder_, R"(
      "/silent.bin": {"size": 100, "delay": 3600},
      "/stops.bin": {"size": 5000, "chunk": 1000, "pause": 3600})");
  DWORD timeout = 300;
  // With a null handle the option applies to the whole process; 300 ms keeps the stalls short.
  ASSERT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
  for (const char* path : {"/silent.bin", "/stops.bin"}) {
    folder_.Write("target.bin", "old contents");
    EXPECT_FALSE(Fetch(server, path)) << path;
    EXPECT_EQ(folder_.Read("target.bin"), "old contents") << path;
    // The same stalling path is also tried as a memory transfer.
    EXPECT_TRUE(download_.AssemParameter(server.Url(path).c_str(), nullptr));
    void* buffer = reinterpret_cast<void*>(1);
    EXPECT_FALSE(download_.InternetOpFile(&buffer)) << path;
    EXPECT_EQ(buffer, nullptr) << path;
  }
  // Restores a 60-second receive time-out so later tests are not cut off at 300 ms.
  timeout = 60000;
  InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
}

TEST_F(Download, AssemParameterSelectsMemoryModeAndKeepsThePathForAnEmptyOne) {
  // An empty or null URL is rejected, an empty local path is accepted, and LiquidFile succeeds
  // with no transfer run.
  EXPECT_FALSE(download_.AssemParameter("", "a.bin"));
  EXPECT_FALSE(download_.AssemParameter(nullptr, nullptr));
  EXPECT_TRUE(download_.AssemParameter("http://127.0.0.1/x", "a.bin"));
  EXPECT_TRUE(download_.AssemParameter("http://127.0.0.1/y", ""));
  EXPECT_TRUE(download_.LiquidFile());
  EXPECT_FALSE(download_.GainStatus());
}

TEST_F(Download, TerminatUpdateSetsTheStatusThatTheNextTransferClears) {
  // TerminatUpdate sets the status; the failed fetch afterwards shows that the next transfer
  // resets it.
  EXPECT_TRUE(download_.TerminatUpdate());
  EXPECT_TRUE(download_.GainStatus());
  // With no entries, every path is answered as missing.
  HttpTestServer server(folder_);
  EXPECT_FALSE(Fetch(server, "/missing.bin"));
}

TEST_F(Download, OnFinishStatusWithoutASinkDoesNothing) { EXPECT_TRUE(download_.OnFinishStatus(3)); }

TEST(DownloadItemName, IsTheFileNameCutToTheBufferWithoutSplittingACharacter) {
  // Whole two-byte characters after an 'x': the cut must fall between two of them.
  std::string pairs;
  // 64 two-byte characters make 128 bytes, more than the buffer can hold.
  for (int i = 0; i < 64; ++i) pairs += "\xB1\xED";
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {"games\\Mahjong\\Mahjong.dll", "Mahjong.dll"},
      {"data/list.xml", "list.xml"},
      {"plain.enc", "plain.enc"},
      {"dir\\", ""},
      // 0x83 0x5C is one GBK character whose second byte looks like a backslash.
      {"a\\\x83\x5C.dll", "\x83\x5C.dll"},
      {std::string(200, 'x'), std::string(127, 'x')},
      {"a\\x" + pairs, "x" + pairs.substr(0, 126)},
  };

  CDownload download;
  for (Case& c : cases) {
    char buffer[128];
    // Filling with '#' makes a missing terminator or a stray byte show up in the comparison.
    std::memset(buffer, '#', sizeof buffer);
    BaseString path(c.path.c_str());
    EXPECT_TRUE(download.NumerationChar(buffer, path));
    EXPECT_EQ(std::string(buffer), c.expected) << c.path;
  }
  BaseString path("x");
  // A null buffer makes NumerationChar return false.
  EXPECT_FALSE(download.NumerationChar(nullptr, path));
}

}  // namespace
