// CHttpDownload against the test bed's HTTP server.
#include "engine/net/http_download.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

using NEngine::CHttpDownload;

// Watcher hooks both events on construction and records the current size at each one, so a test
// reads progress and the finish count after pumping.
class Watcher {
 public:
  explicit Watcher(CHttpDownload& download) {
    download.HookEvent(CHttpDownload::EVT_FINISH, NEngine::TCallBack(&Watcher::OnFinish, this));
    download.HookEvent(CHttpDownload::EVT_DOWNING, NEngine::TCallBack(&Watcher::OnDowning, this));
  }
  NEngine::TResult OnFinish(const NEngine::CObjectEvent<CHttpDownload>& event) {
    ++finished;
    sizeAtFinish = event.m_pObject->GetCurDLSize();
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnDowning(const NEngine::CObjectEvent<CHttpDownload>& event) {
    progress.push_back(event.m_pObject->GetCurDLSize());
    return NEngine::TR_HANDLED;
  }
  int finished = 0;
  int64_t sizeAtFinish = -1;
  std::vector<int64_t> progress;
};

class HttpDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::ScratchFolder();
    // Creates root for the files served directly and out for the download targets.
    std::system(("mkdir -p '" + folder_ + "/root' '" + folder_ + "/out'").c_str());
    qvtest::WriteText(folder_ + "/root/games.xml", std::string(5000, 'g'));
    // Each resource fakes one kind of answer. broken.bin cuts the body, short.txt announces more
    // than it sends, and the two reset entries break the connection after 1000 bytes, one of them
    // without a length.
    qvtest::WriteText(folder_ + "/res.json", R"({"resources": {
        "/broken.bin": {"size": 5000, "break_after": 100},
        "/slow.bin": {"size": 20000, "chunk": 4096, "pause": 0.001},
        "/nolength.txt": {"body": "abcdef", "no_length": true},
        "/short.txt": {"body": "abcdef", "content_length": 9},
        "/face.png": {"body": "PNGDATA", "content_type": "image/png"},
        "/missing.bin": {"status": 404, "body": "not here"},
        "/past32bits.bin": {"body": "abcd", "content_length": 4294967300},
        "/negative.bin": {"body": "abcd", "content_length": -4},
        "/reset.bin": {"size": 50000, "break_after": 1000, "reset": true, "no_length": true},
        "/reset-announced.bin": {"size": 50000, "break_after": 1000, "reset": true}}})");
    server_ = std::make_unique<qvtest::TestbedServer>(
        "http", std::vector<std::string>{"--root", folder_ + "/root", "--resources", folder_ + "/res.json"});
    ASSERT_GT(server_->port(), 0);
  }
  std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(server_->port()) + path; }
  std::string Out(const std::string& name) { return folder_ + "/out/" + name; }
  // BeginDownload returns before the transfer ends, so IsFinish stays false until the finish event
  // raises the count past its earlier value.
  void Run(CHttpDownload& download, Watcher& watcher, const std::string& path, const std::string& target) {
    ASSERT_TRUE(download.BeginDownload(Url(path).c_str(), target.c_str()));
    EXPECT_FALSE(download.IsFinish());
    const int before = watcher.finished;
    ASSERT_TRUE(qvtest::PumpUntil([&] { return watcher.finished > before; }));
    EXPECT_TRUE(download.IsFinish());
  }

  std::string folder_;
  std::unique_ptr<qvtest::TestbedServer> server_;
};

TEST_F(HttpDownload, StoresTheBodyReportsProgressAndFinishes) {
  CHttpDownload download;
  Watcher watcher(download);
  Run(download, watcher, "/slow.bin", Out("slow.bin"));
  EXPECT_EQ(qvtest::ReadText(Out("slow.bin")).size(), 20000u);
  EXPECT_EQ(download.GetFileSize(), 20000);
  EXPECT_EQ(download.GetCurDLSize(), 20000);
  EXPECT_EQ(watcher.sizeAtFinish, 20000);
  ASSERT_FALSE(watcher.progress.empty());
  // Progress must rise strictly and end at the full 20000 bytes.
  for (size_t i = 1; i < watcher.progress.size(); ++i) EXPECT_GT(watcher.progress[i], watcher.progress[i - 1]);
  EXPECT_EQ(watcher.progress.back(), 20000);
  // The partial file is removed after success.
  EXPECT_FALSE(qvtest::Exists(Out("slow.bin") + ".qvpart"));
}

TEST_F(HttpDownload, ReplacesALongerFileWithExactlyTheNewBodyAndReportsTheType) {
  // The longer existing target checks that the file is replaced whole: its 100 'o' bytes must
  // become exactly the seven bytes of PNGDATA.
  qvtest::WriteText(Out("face.png"), std::string(100, 'o'));
  CHttpDownload download;
  Watcher watcher(download);
  Run(download, watcher, "/face.png", Out("face.png"));
  EXPECT_EQ(qvtest::ReadText(Out("face.png")), "PNGDATA");
  EXPECT_EQ(download.GetFileType(), "image/png");
  // A second download on the same object reports only its own answer.
  Run(download, watcher, "/games.xml", Out("games.xml"));
  // games.xml comes from the root folder, and its type and size replace those of the first answer.
  EXPECT_EQ(download.GetFileType(), "text/xml");
  EXPECT_EQ(download.GetFileSize(), 5000);
  EXPECT_EQ(qvtest::ReadText(Out("games.xml")), std::string(5000, 'g'));
}

// announced is the size GetFileSize must report, or -1 when it is not checked.
struct FailureCase {
  const char* path;
  int64_t announced;
};

TEST_F(HttpDownload, FailedAnswersLeaveTheTargetAsItWasAndCountNothing) {
  // For the 404, 8 is the length of "not here". A length beyond 32 bits, a negative length and a
  // reset without a length are all reported as 0.
  const FailureCase cases[] = {{"/missing.bin", 8},          {"/broken.bin", 5000},  {"/short.txt", 9},
                               {"/nothing-here", -1},        {"/past32bits.bin", 0}, {"/negative.bin", 0},
                               {"/reset.bin", 0},            {"/reset-announced.bin", 50000}};
  // A fresh download object for each case, so no state carries over between cases.
  for (const FailureCase& c : cases) {
    qvtest::WriteText(Out("keep.bin"), "good old file");
    CHttpDownload download;
    Watcher watcher(download);
    Run(download, watcher, c.path, Out("keep.bin"));
    EXPECT_EQ(qvtest::ReadText(Out("keep.bin")), "good old file") << c.path;
    EXPECT_EQ(download.GetCurDLSize(), 0) << c.path;
    EXPECT_EQ(download.GetFileType(), "") << c.path;
    if (c.announced >= 0) {
      EXPECT_EQ(download.GetFileSize(), c.announced) << c.path;
    }
    EXPECT_FALSE(qvtest::Exists(Out("keep.bin") + ".qvpart")) << c.path;
  }
}

TEST_F(HttpDownload, AnAnswerWithoutLengthIsStoredWhole) {
  CHttpDownload download;
  Watcher watcher(download);
  Run(download, watcher, "/nolength.txt", Out("n.txt"));
  EXPECT_EQ(qvtest::ReadText(Out("n.txt")), "abcdef");
  // Without a length the file size stays 0, while the current size counts all 6 bytes received.
  EXPECT_EQ(download.GetFileSize(), 0);
  EXPECT_EQ(download.GetCurDLSize(), 6);
}

TEST_F(HttpDownload, ARefusedConnectFinishesWithAnEmptyRecord) {
  const std::string url = Url("/games.xml");
  // Stopping the server makes the connect fail while the URL stays well formed.
  server_->Stop();
  CHttpDownload download;
  Watcher watcher(download);
  ASSERT_TRUE(download.BeginDownload(url.c_str(), Out("x.xml").c_str()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return watcher.finished == 1; }));
  EXPECT_EQ(download.GetFileSize(), 0);
  EXPECT_EQ(download.GetFileType(), "");
  // A failed download never creates the target.
  EXPECT_FALSE(qvtest::Exists(Out("x.xml")));
}

TEST(HttpDownloadUrl, UnusableUrlsAreRefusedAndLeaveItIdle) {
  // These cover an unsupported scheme, a missing path, empty and blank text, a missing scheme, and
  // https, all refused up front.
  const char* urls[] = {"ftp://h/a", "http://host-without-path", "", "   ", "h/a", "https://h/a"};
  for (const char* url : urls) {
    CHttpDownload download;
    EXPECT_FALSE(download.BeginDownload(url, "x")) << url;
    EXPECT_TRUE(download.IsFinish()) << url;
  }
}

TEST(HttpDownloadUrl, TheRequestIsExactlyTheGetLineConnectionAndHost) {
  // The request holds exactly the GET line, a close header and the host, ended by a blank line.
  EXPECT_EQ(CHttpDownload::BuildRequest("/a?b", "h"), "GET /a?b HTTP/1.1\r\nConnection: close\r\nHost: h\r\n\r\n");
}

}  // namespace
