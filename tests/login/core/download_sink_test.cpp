/*
 * Drives CDownloadSink against a local HTTP test server and checks both the target file and what
 * reaches the sink. Every test goes through Download, which seeds the target with "old", starts
 * the worker, blocks until the finish arrives on the worker thread, and then stops the thread. A
 * good body must replace the file, and each failure must leave "old" in place. Either way, the
 * finish is reported exactly once, carrying the two values given to SetFinishInfo, and no ".part"
 * file is left behind.
 */
#include "login/core/download_sink.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/wininet/http_test_server.h"

namespace {

using qvtest::GeneratedBody;
using qvtest::HttpTestServer;
using qvtest::ScratchFolder;

// Records the worker's calls; they come on the worker thread.
class RecordingSink : public IDownInfoSink {
 public:
  // Runs on the worker thread, hence the lock. The (bytes so far, expected total) pairs are kept
  // in call order.
  void OnDownProgress(DWORD done, DWORD expected) override {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.push_back({done, expected});
  }
  void OnDownFinish(int status, BYTE index) override {
    std::lock_guard<std::mutex> guard(lock_);
    finishes_.push_back({status, index});
    // Wakes WaitForFinish. Its predicate rechecks finishes_, so a notify that comes before the
    // wait begins is not lost.
    changed_.notify_all();
  }
  void WaitForFinish() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return !finishes_.empty(); });
  }
  // Returns a copy taken under the lock, so the test compares a snapshot rather than the vector
  // the worker writes to.
  std::vector<std::pair<DWORD, DWORD>> progress() {
    std::lock_guard<std::mutex> guard(lock_);
    return progress_;
  }
  std::vector<std::pair<int, BYTE>> finishes() {
    std::lock_guard<std::mutex> guard(lock_);
    return finishes_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::pair<DWORD, DWORD>> progress_;
  std::vector<std::pair<int, BYTE>> finishes_;
};

class DownloadSink : public ::testing::Test {
 protected:
  // Downloads `url` into "got.bin" (which holds "old" before) and waits for the end.
  CDownloadSink::EmOutcome Download(const std::string& url, RecordingSink& sink) {
    folder_.Write("got.bin", "old");
    CDownloadSink download;
    EXPECT_TRUE(download.SetSink(&sink));
    // These are the status and index the sink must get back in OnDownFinish, whatever the outcome.
    EXPECT_TRUE(download.SetFinishInfo(4, 7));
    EXPECT_TRUE(download.StartDownload(url.c_str(), folder_.Windows("got.bin").c_str()));
    sink.WaitForFinish();
    // The finish call can come while the worker is still running, so the thread is stopped and
    // waited for before the outcome and the folder are checked.
    EXPECT_TRUE(download.StopThread(INFINITE));
    EXPECT_EQ(sink.finishes(), (std::vector<std::pair<int, BYTE>>{{4, 7}})) << "reported whatever the outcome";
    EXPECT_FALSE(folder_.Exists("got.bin.part"));
    return download.GetLastOutcome();
  }

  ScratchFolder folder_;
  RecordingSink sink_;
};

TEST_F(DownloadSink, AGoodBodyReplacesTheFileAndEndsAtItsLastByte) {
  HttpTestServer server(folder_, R"("/f.bin": {"size": 2500})");
  EXPECT_EQ(Download(server.Url("/f.bin"), sink_), CDownloadSink::DOWN_DONE);
  EXPECT_EQ(folder_.Read("got.bin"), GeneratedBody(2500));
  // Progress comes per 1024-byte read: 1024, then 2048, then the 452-byte rest gives 2500. Each is
  // paired with the 2500 the length announced.
  EXPECT_EQ(sink_.progress(), (std::vector<std::pair<DWORD, DWORD>>{{1024, 2500}, {2048, 2500}, {2500, 2500}}));
}

TEST_F(DownloadSink, ABodyWithoutLengthIsReadToItsEnd) {
  HttpTestServer server(folder_, R"("/nolength.bin": {"size": 3000, "no_length": true})");
  EXPECT_EQ(Download(server.Url("/nolength.bin"), sink_), CDownloadSink::DOWN_DONE);
  EXPECT_EQ(folder_.Read("got.bin"), GeneratedBody(3000));
  ASSERT_FALSE(sink_.progress().empty());
  // With no length the expected total is reported as 0, so only the last report is fixed: all 3000
  // bytes against 0.
  EXPECT_EQ(sink_.progress().back(), std::make_pair(DWORD{3000}, DWORD{0}));
}

TEST_F(DownloadSink, FailuresLeaveTheOldFileAndNoPart) {
  struct Case {
    const char* resource;
    const char* path;
    CDownloadSink::EmOutcome outcome;
  } cases[] = {
      {R"("/cut.bin": {"size": 5000, "break_after": 100})", "/cut.bin", CDownloadSink::DOWN_CUT_OFF},
      {R"("/gone.bin": {"status": 404})", "/gone.bin", CDownloadSink::DOWN_BAD_STATUS},
      {R"("/huge.bin": {"size": 10, "content_length": 3000000000})", "/huge.bin", CDownloadSink::DOWN_TOO_LARGE},
  };
  // Each case gets its own sink and server, because Download expects exactly one finish in the
  // sink's list.
  for (const Case& c : cases) {
    RecordingSink sink;
    HttpTestServer server(folder_, c.resource);
    EXPECT_EQ(Download(server.Url(c.path), sink), c.outcome) << c.path;
    EXPECT_EQ(folder_.Read("got.bin"), "old") << c.path;
  }
}

TEST_F(DownloadSink, NoServerStillReportsTheFinish) {
  HttpTestServer server(folder_);
  std::string url = server.Url("/f.bin");
  // The URL is taken before the server stops, so the address is well-formed but nothing answers
  // it.
  server.Stop();
  EXPECT_EQ(Download(url, sink_), CDownloadSink::DOWN_NO_CONNECTION);
  EXPECT_EQ(folder_.Read("got.bin"), "old");
}

TEST_F(DownloadSink, RefusesMissingAndOverlongTexts) {
  CDownloadSink download;
  EXPECT_FALSE(download.SetSink(nullptr));
  // A first value of 0 is refused.
  EXPECT_FALSE(download.SetFinishInfo(0, 1));
  EXPECT_FALSE(download.StartDownload(nullptr, "x"));
  EXPECT_FALSE(download.StartDownload("http://127.0.0.1/x", nullptr));
  std::string longPath(400, 'p');
  // A 400-character target path is refused before any thread starts, which IsRunning confirms.
  EXPECT_FALSE(download.StartDownload("http://127.0.0.1/x", longPath.c_str()));
  EXPECT_FALSE(download.IsRunning());
}

}  // namespace
