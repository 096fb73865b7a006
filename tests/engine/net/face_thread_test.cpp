/*
 * Checks a worker thread that fetches face images. Once a sink is set and paths give a URL prefix
 * and a local folder, each queued task's id and last number name a file id_number.png. The worker
 * downloads that file into the folder's face subfolder and reports the outcome to the sink on its
 * own thread. Tasks are refused until paths are set, and a started worker fetches them once
 * ResumeService wakes it. SetUp prepares the folder and sink; TearDown closes the service and
 * waits for the thread.
 */
#include "engine/net/face_thread.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/net/download_sinks.h"
#include "platform/wininet/http_test_server.h"

namespace {

using qvtest::GeneratedBody;
using qvtest::HttpTestServer;
using qvtest::RecordingFaceSink;
using qvtest::ScratchFolder;

// Members are destroyed in reverse order, so the worker goes before the sink it reports to.
// TearDown also stops the thread even after a failed assert.
class FaceThread : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writing a file under face/ creates that subfolder before any download targets it.
    folder_.Write("face/.keep", "");
    ASSERT_TRUE(worker_.SetServiceSink(&sink_));
  }
  void TearDown() override {
    worker_.CloseService();
    worker_.StopThread(INFINITE);
  }

  ScratchFolder folder_;
  RecordingFaceSink sink_;
  CFaceThread worker_;
};

TEST_F(FaceThread, SetServiceSinkAsksTheHostWithTheVersionWord) {
  ASSERT_EQ(sink_.versions.size(), 1u);
  // SetServiceSink must have asked the host exactly once, with this version word.
  EXPECT_EQ(sink_.versions[0], 0x01010100u);
  qvtest::SilentHost silent;
  EXPECT_FALSE(worker_.SetServiceSink(&silent));
  EXPECT_FALSE(worker_.SetServiceSink(nullptr));
}

TEST_F(FaceThread, AppendFaceTaskRefusesUnsetPathsAndReservedKeys) {
  // Refused because ModifyFacePath has not been called yet.
  EXPECT_FALSE(worker_.AppendFaceTask(1, 2, 7, 2));  // no paths yet
  ASSERT_TRUE(worker_.ModifyFacePath("http://127.0.0.1/faces/", folder_.Windows("").append("\\").c_str()));
  struct Case {
    unsigned short key1;
    unsigned short key2;
    DWORD id;
  } refused[] = {{0xFFFF, 2, 7}, {1, 0xFFFF, 7}, {1, 2, 0xFFFFFFFF}};
  for (const Case& c : refused) EXPECT_FALSE(worker_.AppendFaceTask(c.key1, c.key2, c.id, 2));
  EXPECT_TRUE(worker_.AppendFaceTask(0xFFFE, 0, 0xFFFFFFFE, 255));
}

TEST_F(FaceThread, ModifyFacePathWithAnEmptyTextKeepsTheEarlierPaths) {
  HttpTestServer server(folder_, R"("/faces/7_2.png": {"size": 300})");
  ASSERT_TRUE(worker_.ModifyFacePath(server.Url("/faces/").c_str(), (folder_.Windows("") + "\\").c_str()));
  // This call and the next two each have an empty or null part, so they fail and leave the first
  // paths in place, which the download below then uses.
  EXPECT_FALSE(worker_.ModifyFacePath(server.Url("/other/").c_str(), ""));
  EXPECT_FALSE(worker_.ModifyFacePath("", "Z:\\elsewhere\\"));
  EXPECT_FALSE(worker_.ModifyFacePath(nullptr, nullptr));
  ASSERT_TRUE(worker_.AppendFaceTask(3, 4, 7, 2));
  worker_.StartServiceA();
  worker_.ResumeService();
  sink_.WaitForCalls(1);
  EXPECT_TRUE(sink_.calls[0].ok);
  // Task (3, 4, 7, 2) is stored as face\7_2.png: the id, an underscore and the last argument.
  EXPECT_EQ(sink_.calls[0].path, folder_.Windows("face\\7_2.png"));
}

TEST_F(FaceThread, FetchesEachFaceIntoTheFaceFolderAndReportsItOnTheWorker) {
  HttpTestServer server(folder_, R"("/faces/7_2.png": {"size": 300}, "/faces/9_0.png": {"size": 40})");
  ASSERT_TRUE(worker_.ModifyFacePath(server.Url("/faces/").c_str(), (folder_.Windows("") + "\\").c_str()));
  ASSERT_TRUE(worker_.StartServiceA());
  ASSERT_TRUE(worker_.AppendFaceTask(3, 4, 7, 2));
  // The server has no 8_1.png, so this task reports failure and leaves neither the file nor its
  // .part behind.
  ASSERT_TRUE(worker_.AppendFaceTask(5, 6, 8, 1));  // not on the server
  ASSERT_TRUE(worker_.AppendFaceTask(10, 11, 9, 0));
  EXPECT_FALSE(worker_.ResumeService());
  sink_.WaitForCalls(3);
  worker_.CloseService();
  worker_.StopThread(INFINITE);

  ASSERT_EQ(sink_.calls.size(), 3u);
  EXPECT_TRUE(sink_.calls[0].ok);
  EXPECT_EQ(sink_.calls[0].key1, 3);
  EXPECT_EQ(sink_.calls[0].key2, 4);
  EXPECT_EQ(sink_.calls[0].path, folder_.Windows("face\\7_2.png"));
  EXPECT_FALSE(sink_.calls[1].ok);
  EXPECT_EQ(sink_.calls[1].path, folder_.Windows("face\\8_1.png"));
  EXPECT_TRUE(sink_.calls[2].ok);
  EXPECT_EQ(sink_.calls[2].key1, 10);
  EXPECT_EQ(folder_.Read("face/7_2.png"), GeneratedBody(300));
  EXPECT_EQ(folder_.Read("face/9_0.png"), GeneratedBody(40));
  EXPECT_FALSE(folder_.Exists("face/8_1.png"));
  EXPECT_FALSE(folder_.Exists("face/8_1.png.part"));
  // Results arrive on the worker thread, and the same thread serves every task.
  for (const auto& call : sink_.calls) EXPECT_NE(call.thread, GetCurrentThreadId());
  EXPECT_EQ(sink_.calls[0].thread, sink_.calls[2].thread);

  server.Stop();
  // The server's record confirms the request path actually asked for.
  EXPECT_NE(server.Record().find("\"/faces/7_2.png\""), std::string::npos);
}

TEST_F(FaceThread, TasksAppendedToASleepingWorkerWaitForResumeService) {
  HttpTestServer server(folder_, R"("/faces/1_1.png": {"size": 10}, "/faces/2_1.png": {"size": 20})");
  ASSERT_TRUE(worker_.ModifyFacePath(server.Url("/faces/").c_str(), (folder_.Windows("") + "\\").c_str()));
  ASSERT_TRUE(worker_.StartServiceA());
  // Each wake-up finds its task, whether it arrives before or after the worker went to sleep.
  for (DWORD id = 1; id <= 2; ++id) {
    // WaitForCalls(id) waits for id results in total, so the second round starts only after the
    // first is done.
    ASSERT_TRUE(worker_.AppendFaceTask(1, 1, id, 1));
    worker_.ResumeService();
    sink_.WaitForCalls(id);
  }
  EXPECT_TRUE(sink_.calls[0].ok);
  EXPECT_TRUE(sink_.calls[1].ok);
}

TEST_F(FaceThread, CloseServiceEndsASleepingWorker) {
  ASSERT_TRUE(worker_.StartServiceA());
  EXPECT_TRUE(worker_.IsRuning());
  EXPECT_TRUE(worker_.CloseService());
  EXPECT_TRUE(worker_.StopThread(INFINITE));
  EXPECT_FALSE(worker_.IsRuning());
  EXPECT_TRUE(sink_.calls.empty());
}

TEST_F(FaceThread, ASuspendedWorkerGoesOnAfterResumeService) {
  HttpTestServer server(folder_, R"("/faces/4_4.png": {"size": 10})");
  ASSERT_TRUE(worker_.ModifyFacePath(server.Url("/faces/").c_str(), (folder_.Windows("") + "\\").c_str()));
  ASSERT_TRUE(worker_.StartServiceA());
  EXPECT_TRUE(worker_.SuspendService());
  ASSERT_TRUE(worker_.AppendFaceTask(4, 4, 4, 4));
  worker_.ResumeService();
  sink_.WaitForCalls(1);
  EXPECT_TRUE(sink_.calls[0].ok);
}

// A worker that was never started cannot be resumed, while suspending and closing it still
// succeed.
TEST(FaceThreadIdle, ServicesWithoutAThreadDoNothing) {
  CFaceThread worker;
  EXPECT_FALSE(worker.ResumeService());
  EXPECT_TRUE(worker.SuspendService());
  EXPECT_TRUE(worker.CloseService());
}

}  // namespace
