/*
 * Runs CSoundParse on small zip archives, with the scratch folder as current directory, and checks
 * where the entries land. StartParse takes a printf-style format for the archive path and unpacks
 * on a worker thread into the "data" folder. It calls the sink once per entry with (entries done,
 * total) and once at the end. The final call comes even when the archive cannot be opened.
 */
#include "login/core/sound_parse.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "login/core/zip_fixture.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/scratch_folder.h"

namespace {

class RecordingParseSink : public IParseSink {
 public:
  // Called from the worker. The count and notify let WaitForFinish return once unpacking ends.
  void OnParseFinish() override {
    std::lock_guard<std::mutex> guard(lock_);
    ++finishes_;
    changed_.notify_all();
  }
  void OnParseProgress(DWORD done, DWORD total) override {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.push_back({done, total});
  }
  void WaitForFinish() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return finishes_ > 0; });
  }
  // The tests read these two directly, but only after StopThread has ended the worker.
  int finishes_ = 0;
  std::vector<std::pair<DWORD, DWORD>> progress_;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
};

// Runs in the scratch folder as the current directory, as Login runs in its program folder.
class SoundParse : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory is saved so TearDown can restore it; otherwise later tests would resolve
    // relative paths in this test's folder.
    ASSERT_GT(GetCurrentDirectoryA(sizeof old_, old_), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.Windows().c_str()));
  }
  void TearDown() override { SetCurrentDirectoryA(old_); }

  qvtest::ScratchFolder folder_;
  char old_[MAX_PATH] = {};
  RecordingParseSink sink_;
};

TEST_F(SoundParse, ExtractsIntoTheDataFolderReportingEachEntry) {
  ASSERT_TRUE(qvtest::WriteZip(folder_.Host("gameinfo.zip"), {{"gameinfo\\1.html", "<p>one</p>"},
                                                              {"..\\Login.exe", "not a program"},
                                                              {"gameinfo.ini", "[a]"}}));
  CSoundParse parse;
  parse.SetPending(true);
  parse.SetSink(&sink_);
  EXPECT_FALSE(parse.IsPending()) << "setting the sink clears the pending flag";
  ASSERT_TRUE(parse.StartParse("%s\\%s", folder_.Windows().c_str(), "gameinfo.zip"));
  sink_.WaitForFinish();
  ASSERT_TRUE(parse.StopThread(INFINITE));
  EXPECT_EQ(folder_.Read("data/gameinfo/1.html"), "<p>one</p>");
  EXPECT_EQ(folder_.Read("data/gameinfo.ini"), "[a]");
  // The "..\\Login.exe" entry must be written neither beside the data folder nor inside it.
  EXPECT_FALSE(folder_.Exists("Login.exe"));
  EXPECT_FALSE(folder_.Exists("data/Login.exe"));
  EXPECT_EQ(sink_.finishes_, 1);
  // The skipped entry still counts: three entries give three reports, each against a total of 3.
  EXPECT_EQ(sink_.progress_, (std::vector<std::pair<DWORD, DWORD>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(SoundParse, AMissingArchiveStillFinishes) {
  CSoundParse parse;
  parse.SetSink(&sink_);
  ASSERT_TRUE(parse.StartParse("%s", "missing.zip"));
  sink_.WaitForFinish();
  parse.StopThread(INFINITE);
  EXPECT_EQ(sink_.finishes_, 1);
  EXPECT_TRUE(sink_.progress_.empty());
  // A 300-character path does not fit, so StartParse refuses it and starts nothing.
  EXPECT_FALSE(parse.StartParse("%s", std::string(300, 'p').c_str()));
}

}  // namespace
