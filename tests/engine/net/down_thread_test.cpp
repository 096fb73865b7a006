/*
 * Tests CDownThread, which queues download tasks, fetches each over HTTP on one worker thread and
 * reports through a sink that SetService gets from the host. Each report carries a status: 1 after
 * each block with total and done bytes, 2 for a failed task, 3 when the queue runs out or an
 * unpack ends, and 6 for a cancellation by EndService. The fixture gives the worker a
 * RecordingUpdateSink and stops the worker in TearDown, and HttpTestServer serves generated
 * bodies. A memory download runs on the calling thread, and so does OnTranslate, which unpacks a
 * zip into games/<name> under the current directory.
 */
#include "engine/net/down_thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/net/download_sinks.h"
#include "engine/net/zip_writer.h"
#include "platform/win32/kernel/sync.h"
#include "platform/wininet/http_test_server.h"

namespace {

using qvtest::GeneratedBody;
using qvtest::HttpTestServer;
using qvtest::ProgressCall;
using qvtest::RecordingUpdateSink;
using qvtest::ScratchFolder;

class DownThread : public ::testing::Test {
 protected:
  // Every test needs the sink in place before queuing, so ASSERT stops the test if the host gives
  // none.
  void SetUp() override { ASSERT_TRUE(worker_.SetService(&sink_)); }
  // Waits for the worker to end before the sink and folder go away.
  void TearDown() override { worker_.StopThread(INFINITE); }

  // Status-1 reports as (total, done) pairs.
  std::vector<std::pair<DWORD, DWORD>> Progress() {
    std::vector<std::pair<DWORD, DWORD>> out;
    for (const ProgressCall& call : sink_.progress) {
      if (call.status == 1) out.emplace_back(call.total, call.done);
    }
    return out;
  }

  ScratchFolder folder_;
  RecordingUpdateSink sink_;
  CDownThread worker_;
};

TEST_F(DownThread, SetServiceAsksTheHostForItsSinkWithTheVersionWord) {
  ASSERT_EQ(sink_.versions.size(), 1u);
  // SetService passes this version word when it asks the host for its sink.
  EXPECT_EQ(sink_.versions[0], 0x01010100u);
  qvtest::SilentHost silent;
  // A host that gives no sink, or no host at all, makes SetService fail.
  EXPECT_FALSE(worker_.SetService(&silent));
  EXPECT_FALSE(worker_.SetService(nullptr));
}

TEST_F(DownThread, QueuedFilesAreFetchedInOrderOnTheWorkerWithProgressAfterEveryBlock) {
  HttpTestServer server(folder_, R"("/a.bin": {"size": 300}, "/b.bin": {"size": 200})");
  EXPECT_TRUE(worker_.OnDownload(server.Url("/a.bin").c_str(), folder_.Windows("a.bin").c_str()));
  EXPECT_TRUE(worker_.OnDownload(server.Url("/b.bin").c_str(), folder_.Windows("b.bin").c_str()));
  // Status 3 marks the end of the queue, so both tasks are done when the wait returns.
  sink_.WaitForStatus(3);
  worker_.StopThread(INFINITE);

  EXPECT_EQ(folder_.Read("a.bin"), GeneratedBody(300));
  EXPECT_EQ(folder_.Read("b.bin"), GeneratedBody(200));
  ASSERT_EQ(sink_.starts.size(), 2u);
  EXPECT_EQ(sink_.starts[0].item, "a.bin");
  EXPECT_EQ(sink_.starts[1].item, "b.bin");
  EXPECT_EQ(sink_.starts[0].kind, 1);
  // Blocks are 128 bytes: 300 bytes report 128, 256 and 300, and 200 bytes report 128 and 200,
  // each as (total, done).
  std::vector<std::pair<DWORD, DWORD>> expected = {{300, 128}, {300, 256}, {300, 300}, {200, 128}, {200, 200}};
  EXPECT_EQ(Progress(), expected);
  ASSERT_FALSE(sink_.progress.empty());
  const ProgressCall& last = sink_.progress.back();
  EXPECT_EQ(last.status, 3);
  // The end-of-queue report puts 0xFFFF in both counters.
  EXPECT_EQ(last.total, 0xFFFFu);
  EXPECT_EQ(last.done, 0xFFFFu);
  EXPECT_EQ(sink_.Count(3), 1);

  // Every report comes from the one worker thread.
  DWORD worker = sink_.starts[0].thread;
  EXPECT_NE(worker, GetCurrentThreadId());
  for (const auto& call : sink_.starts) EXPECT_EQ(call.thread, worker);
  for (const auto& call : sink_.progress) EXPECT_EQ(call.thread, worker);
}

TEST_F(DownThread, ASixthTaskWhileFiveWaitIsDroppedAndStillReturnsTrue) {
  HttpTestServer server(folder_, R"("/f.bin": {"size": 10})");
  // The worker holds its first task (so five wait) until every task has been offered.
  HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // onStart blocks the worker inside its first start report until the gate opens, so all six
  // OnDownload calls happen while the first task is held.
  sink_.onStart = [&](const char*) { WaitForSingleObject(gate, INFINITE); };
  for (int i = 1; i <= 6; ++i) {
    std::string name = "f" + std::to_string(i) + ".bin";
    // Every call answers true, even the sixth, which is dropped.
    EXPECT_TRUE(worker_.OnDownload(server.Url("/f.bin").c_str(), folder_.Windows(name).c_str()));
  }
  SetEvent(gate);
  sink_.WaitForStatus(3);
  worker_.StopThread(INFINITE);
  CloseHandle(gate);

  ASSERT_EQ(sink_.starts.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(sink_.starts[i - 1].item, "f" + std::to_string(i) + ".bin");
    EXPECT_TRUE(folder_.Exists("f" + std::to_string(i) + ".bin"));
  }
  // Five tasks ran in queue order, and the sixth left no file.
  EXPECT_FALSE(folder_.Exists("f6.bin"));
}

TEST_F(DownThread, AMissingFileReportsStatusTwoKeepsTheOldFileAndTheQueueGoesOn) {
  HttpTestServer server(folder_, R"("/b.bin": {"size": 50})");
  folder_.Write("a.bin", "old contents");
  // The server has no /a.bin, so this task fails while b.bin is still fetched after it.
  worker_.OnDownload(server.Url("/a.bin").c_str(), folder_.Windows("a.bin").c_str());
  worker_.OnDownload(server.Url("/b.bin").c_str(), folder_.Windows("b.bin").c_str());
  sink_.WaitForStatus(3);
  worker_.StopThread(INFINITE);

  // A failed task leaves the existing file as it was, with no .part file beside it.
  EXPECT_EQ(folder_.Read("a.bin"), "old contents");
  EXPECT_FALSE(folder_.Exists("a.bin.part"));
  EXPECT_EQ(folder_.Read("b.bin"), GeneratedBody(50));
  ASSERT_EQ(sink_.Count(2), 1);
  for (const ProgressCall& call : sink_.progress) {
    if (call.status != 2) continue;
    // A failure report puts 0xFFFFFFFF in both counters.
    EXPECT_EQ(call.total, 0xFFFFFFFFu);
    EXPECT_EQ(call.done, 0xFFFFFFFFu);
  }
}

TEST_F(DownThread, ABrokenTransferReportsStatusTwoAndLeavesNoPartialFile) {
  // The server stops after 1000 of 5000 bytes, and the partial data is kept under neither name.
  HttpTestServer server(folder_, R"("/broken.bin": {"size": 5000, "break_after": 1000})");
  worker_.OnDownload(server.Url("/broken.bin").c_str(), folder_.Windows("x.bin").c_str());
  sink_.WaitForStatus(3);
  worker_.StopThread(INFINITE);
  EXPECT_EQ(sink_.Count(2), 1);
  EXPECT_FALSE(folder_.Exists("x.bin"));
  EXPECT_FALSE(folder_.Exists("x.bin.part"));
}

TEST_F(DownThread, AnAnnouncedLengthOf1308FailsWithStatusTwoAndNoData) {
  HttpTestServer server(folder_, R"("/m.dll": {"size": 1308})");
  worker_.OnDownload(server.Url("/m.dll").c_str(), folder_.Windows("m.dll").c_str());
  sink_.WaitForStatus(3);
  worker_.StopThread(INFINITE);
  EXPECT_EQ(sink_.Count(2), 1);
  // This announced length fails before any start report or block report.
  EXPECT_EQ(sink_.Count(1), 0);
  EXPECT_TRUE(sink_.starts.empty());
  EXPECT_FALSE(folder_.Exists("m.dll"));
}

TEST_F(DownThread, EndServiceWithAnUnlimitedWaitStopsTheTransferAfterItsBlock) {
  HttpTestServer server(folder_, R"("/big.bin": {"size": 100000, "chunk": 1024, "pause": 0.01})");
  folder_.Write("big.bin", "old contents");
  // The worker stays in its first progress report until the cancellation has been reported, so
  // the cancellation lands in the middle of the transfer.
  HANDLE cancelled = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE firstBlock = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The worker stays in its first status 1 report until status 6 arrives. The test therefore
  // depends on EndService reporting status 6 before it waits for the worker to end; in the other
  // order, each thread would wait for the other.
  sink_.onProgress = [&](DWORD, DWORD, unsigned char status) {
    if (status == 1) {
      SetEvent(firstBlock);
      WaitForSingleObject(cancelled, INFINITE);
    } else if (status == 6) {
      SetEvent(cancelled);
    }
  };
  worker_.OnDownload(server.Url("/big.bin").c_str(), folder_.Windows("big.bin").c_str());
  worker_.OnDownload(server.Url("/big.bin").c_str(), folder_.Windows("other.bin").c_str());
  ASSERT_EQ(WaitForSingleObject(firstBlock, INFINITE), WAIT_OBJECT_0);
  // With INFINITE, EndService returns once the worker has stopped after its current block.
  EXPECT_TRUE(worker_.EndService(INFINITE));
  CloseHandle(cancelled);
  CloseHandle(firstBlock);

  EXPECT_FALSE(worker_.IsRuning());
  EXPECT_EQ(sink_.Count(1), 1);
  EXPECT_EQ(sink_.Count(6), 1);
  EXPECT_EQ(sink_.Count(3), 0);
  EXPECT_EQ(sink_.Count(2), 0);
  EXPECT_EQ(folder_.Read("big.bin"), "old contents");
  EXPECT_FALSE(folder_.Exists("big.bin.part"));
  // Cancelling also drops the second queued task, so other.bin never starts.
  EXPECT_FALSE(folder_.Exists("other.bin"));
  for (const ProgressCall& call : sink_.progress) {
    if (call.status == 6) {
      // The cancellation is reported on the thread that called EndService.
      EXPECT_EQ(call.thread, GetCurrentThreadId());
    }
  }
}

TEST_F(DownThread, ATaskQueuedFromTheSinkWhenTheQueueRanEmptyIsStillFetched) {
  HttpTestServer server(folder_, R"("/a.bin": {"size": 20}, "/b.bin": {"size": 30})");
  std::string second = server.Url("/b.bin");
  std::string secondPath = folder_.Windows("b.bin");
  bool queued = false;
  // At the first status 3 the queue is empty, and a task queued from inside that report must still
  // be fetched. The queued flag keeps the second status 3 from queuing yet again.
  sink_.onProgress = [&](DWORD, DWORD, unsigned char status) {
    if (status == 3 && !queued) {
      queued = true;
      worker_.OnDownload(second.c_str(), secondPath.c_str());
    }
  };
  worker_.OnDownload(server.Url("/a.bin").c_str(), folder_.Windows("a.bin").c_str());
  // Waits for the second status 3, the one that follows b.bin.
  sink_.WaitForStatus(3, 2);
  worker_.StopThread(INFINITE);
  EXPECT_EQ(folder_.Read("b.bin"), GeneratedBody(30));
  EXPECT_EQ(sink_.starts.size(), 2u);
}

TEST_F(DownThread, TheNextOnDownloadAfterTheWorkerEndedStartsItAgain) {
  HttpTestServer server(folder_, R"("/a.bin": {"size": 20}, "/b.bin": {"size": 30})");
  worker_.OnDownload(server.Url("/a.bin").c_str(), folder_.Windows("a.bin").c_str());
  sink_.WaitForStatus(3);
  // The worker may still be ending here; the new task must not be lost either way.
  worker_.OnDownload(server.Url("/b.bin").c_str(), folder_.Windows("b.bin").c_str());
  sink_.WaitForStatus(3, 2);
  worker_.StopThread(INFINITE);
  EXPECT_EQ(folder_.Read("a.bin"), GeneratedBody(20));
  EXPECT_EQ(folder_.Read("b.bin"), GeneratedBody(30));
}

TEST_F(DownThread, MemoryDownloadRunsOnTheCallingThreadWithoutReports) {
  HttpTestServer server(folder_, R"("/list.xml": {"body": "<games/>"})");
  void* buffer = nullptr;
  // The void** overload fills buffer with the body on the calling thread.
  ASSERT_TRUE(worker_.OnDownload(server.Url("/list.xml").c_str(), &buffer));
  EXPECT_EQ(std::string(static_cast<char*>(buffer), 8), "<games/>");
  EXPECT_TRUE(sink_.progress.empty());
  // No worker was started for the memory download.
  EXPECT_FALSE(worker_.IsRuning());
}

class DownThreadUnpack : public DownThread {
 protected:
  void SetUp() override {
    DownThread::SetUp();
    // Unpacking writes into games/<name> under the current directory, so SetUp points that
    // directory at the scratch folder. directory_ is constructed with the fixture, before this
    // change.
    std::filesystem::current_path(folder_.Host());
  }
  void WriteArchive(const qvtest::ZipWriter& zip) { folder_.Write("pack.zip", zip.Bytes()); }

  qvtest::CurrentDirectoryGuard directory_;
};

TEST_F(DownThreadUnpack, UnpacksIntoTheGameFolderAndReportsStatusThreeOnTheCallingThread) {
  qvtest::ZipWriter zip;
  zip.Add("a.txt", "alpha");
  zip.Add("sub/b.txt", "beta");
  // Slash and backslash both separate folders, and an entry ending in / makes an empty folder.
  zip.Add("sub\\c.txt", "gamma");
  zip.Add("empty/", "");
  zip.Add("名字.txt", "gbk name");
  // A GBK name and a name flagged as UTF-8 both come out under the UTF-8 host names read below.
  zip.Add(u8"图片.txt", "utf-8 name", /*utf8=*/true);
  WriteArchive(zip);

  EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("pack.zip").c_str(), "Mahjong"));
  EXPECT_EQ(folder_.Read("games/Mahjong/a.txt"), "alpha");
  EXPECT_EQ(folder_.Read("games/Mahjong/sub/b.txt"), "beta");
  EXPECT_EQ(folder_.Read("games/Mahjong/sub/c.txt"), "gamma");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Host("games/Mahjong/empty")));
  EXPECT_EQ(folder_.Read(u8"games/Mahjong/名字.txt"), "gbk name");
  EXPECT_EQ(folder_.Read(u8"games/Mahjong/图片.txt"), "utf-8 name");
  ASSERT_EQ(sink_.Count(3), 1);
  EXPECT_EQ(sink_.progress.back().thread, GetCurrentThreadId());
}

TEST_F(DownThreadUnpack, EntriesThatWouldLeaveTheGameFolderAreRefused) {
  // getpid keeps these names apart between test runs on the same machine.
  std::string absolute = "/tmp/qv-unpack-abs-" + std::to_string(getpid()) + ".txt";
  std::string drive = "qv-unpack-drive-" + std::to_string(getpid()) + ".txt";
  qvtest::ZipWriter zip;
  // Every entry but good.txt must be refused: parent steps with either separator or through a
  // subfolder, three dots, a dot-dot with a trailing space, absolute paths with either leading
  // separator, and a drive prefix with or without a separator.
  zip.Add("..\\evil1.txt", "x");
  zip.Add("../evil2.txt", "x");
  zip.Add("sub/../../evil3.txt", "x");
  zip.Add("...\\evil4.txt", "x");
  zip.Add(".. /evil5.txt", "x");
  zip.Add(absolute, "x");
  zip.Add("\\" + absolute.substr(1), "x");
  zip.Add("C:\\" + drive, "x");
  zip.Add("C:" + drive, "x");
  zip.Add("good.txt", "fine");
  WriteArchive(zip);

  EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("pack.zip").c_str(), "g"));
  EXPECT_EQ(folder_.Read("games/g/good.txt"), "fine");
  for (int i = 1; i <= 5; ++i) {
    std::string name = "evil" + std::to_string(i) + ".txt";
    EXPECT_FALSE(folder_.Exists(name)) << name;
    EXPECT_FALSE(folder_.Exists("games/" + name)) << name;
    EXPECT_FALSE(folder_.Exists("games/g/" + name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(absolute));
  EXPECT_FALSE(std::filesystem::exists("/" + drive));
  // The refused sub/../../ entry leaves no sub folder behind either.
  EXPECT_FALSE(folder_.Exists("games/g/sub"));
  // Nothing but the good entry was written.
  int written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Host("games"))) {
    written += entry.is_regular_file();
  }
  // Only good.txt exists under games, counting files at every depth.
  EXPECT_EQ(written, 1);
  EXPECT_EQ(sink_.Count(3), 1);
}

TEST_F(DownThreadUnpack, AnEntryFailingItsChecksumLeavesNoFile) {
  qvtest::ZipWriter zip;
  // The entry whose checksum fails is not left on disk, and the entry after it still unpacks.
  zip.Add("bad.txt", "damaged", false, /*badCrc=*/true);
  zip.Add("good.txt", "fine");
  WriteArchive(zip);
  EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("pack.zip").c_str(), "g"));
  EXPECT_FALSE(folder_.Exists("games/g/bad.txt"));
  EXPECT_EQ(folder_.Read("games/g/good.txt"), "fine");
}

TEST_F(DownThreadUnpack, AMissingOrUnreadableArchiveStillReportsStatusThree) {
  folder_.Write("junk.zip", "this is no archive");
  // A missing or unreadable archive still returns true and reports status 3. Only a null path
  // returns false, and it makes no report.
  EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("none.zip").c_str(), "g"));
  EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("junk.zip").c_str(), "g"));
  EXPECT_EQ(sink_.Count(3), 2);
  EXPECT_FALSE(worker_.OnTranslate(nullptr, "g"));
  EXPECT_EQ(sink_.Count(3), 2);
}

TEST_F(DownThreadUnpack, AGameNameThatIsNotAPlainFolderNameUnpacksNothing) {
  qvtest::ZipWriter zip;
  zip.Add("a.txt", "alpha");
  WriteArchive(zip);
  // Names with a parent step, a separator, a drive prefix or no text are refused without creating
  // games, yet each call returns true and reports status 3.
  for (const char* name : {"..", "..\\up", "a/b", "", "C:x"}) {
    EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("pack.zip").c_str(), name)) << name;
  }
  EXPECT_TRUE(worker_.OnTranslate(folder_.Windows("pack.zip").c_str(), nullptr));
  EXPECT_FALSE(folder_.Exists("games"));
  EXPECT_FALSE(folder_.Exists("a.txt"));
  // Five names plus the null name give six status 3 reports.
  EXPECT_EQ(sink_.Count(3), 6);
}

}  // namespace
