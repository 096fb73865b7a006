// Pictures fetched from the test bed's HTTP server: before the download, after it (the engine is
// asked to load the file, the image binds it and fires "Finish"), after an answer that is not a
// picture, a failed one (404) or a refused connection (the image fires "Failed"), progress notices, handlers overridden by a derived class, local
// paths that leave their folder, and copies.
#include "engine/widgets/url_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/loading_engine.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CUrlImage;

using qvtest::LoadingEngine;

// Hooks the three download events of one image and records which image sent each. Every handler
// returns TR_HANDLED.
class Listener {
 public:
  explicit Listener(CUrlImage& image) {
    image.HookEvent("Finish", NEngine::TCallBack(&Listener::OnFinish, this));
    image.HookEvent("Downing", NEngine::TCallBack(&Listener::OnDowning, this));
    image.HookEvent("Failed", NEngine::TCallBack(&Listener::OnFailed, this));
  }
  NEngine::TResult OnFinish(const NEngine::CObjectEvent<CUrlImage>& e) {
    finished.push_back(e.m_pObject);
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnDowning(const NEngine::CObjectEvent<CUrlImage>& e) {
    progress.push_back(e.m_pObject);
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnFailed(const NEngine::CObjectEvent<CUrlImage>& e) {
    failed.push_back(e.m_pObject);
    return NEngine::TR_HANDLED;
  }
  std::vector<CUrlImage*> finished, progress, failed;
};

class UrlImageTest : public qvtest::WidgetSceneTest {
 protected:
  // Stops early if the base setup failed fatally. "/face.png" serves 30000 bytes in 4096-byte
  // chunks, so progress notices arrive before the end. "/shout.png" declares an upper-case picture
  // type, "/page.html" is not a picture, and "/missing.png" answers 404.
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    folder_ = qvtest::ScratchFolder();
    std::system(("mkdir -p '" + folder_ + "/root' '" + folder_ + "/faces'").c_str());
    qvtest::WriteText(folder_ + "/res.json", R"({"resources": {
        "/face.png": {"size": 30000, "chunk": 4096, "content_type": "image/png"},
        "/shout.png": {"body": "PNGDATA", "content_type": "IMAGE/PNG"},
        "/page.html": {"body": "<html>moved</html>", "content_type": "text/html"},
        "/missing.png": {"status": 404, "body": "not here", "content_type": "image/png"}}})");
    server_ = std::make_unique<qvtest::TestbedServer>(
        "http", std::vector<std::string>{"--root", folder_ + "/root", "--resources", folder_ + "/res.json"});
    ASSERT_GT(server_->port(), 0);
    // The engine answers every load with one 30 by 20 green texture and records each request in
    // loads.
    engine_ = std::make_unique<LoadingEngine>(system_.get(), Texture(30, 20, std::vector<uint32_t>(600, 0x00FF00)),
                                              30, 20);
  }
  // The engine is released first, then the server, and only then the base scene.
  void TearDown() override {
    engine_.reset();
    server_.reset();
    WidgetSceneTest::TearDown();
  }
  std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(server_->port()) + path; }
  std::string Local(const std::string& name) { return folder_ + "/faces/" + name; }
  // Asserts that the request is accepted, then pumps until the image's download reports it has
  // finished.
  void Fetch(CUrlImage& image, const std::string& path, const std::string& local) {
    ASSERT_TRUE(image.LoadUrlResource(Url(path).c_str(), local.c_str()));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return image.GetDownload().IsFinish(); }));
  }

  std::string folder_;
  std::unique_ptr<qvtest::TestbedServer> server_;
  std::unique_ptr<LoadingEngine> engine_;
};

TEST_F(UrlImageTest, APictureIsShownAfterItsDownload) {
  CUrlImage image;
  Listener listener(image);
  image._SetPos(SPoint(10, 10));
  root_.AddChild(&image);
  Draw();
  // Before the download the image holds no picture, so no green pixel is drawn.
  EXPECT_EQ(CountPixels(0x00FF00), 0);  // nothing before the download
  EXPECT_TRUE(image.IsNullImage());

  Fetch(image, "/face.png", Local("12.png"));
  // Exactly one load reaches the engine, for the local file the download wrote.
  EXPECT_EQ(engine_->loads, std::vector<std::string>{Local("12.png") + " 5 async"});
  EXPECT_STREQ(image.GetResourceName().c_str(), Local("12.png").c_str());
  EXPECT_EQ(image._GetSize(), SSize(30, 20));
  ASSERT_EQ(listener.finished.size(), 1u);
  EXPECT_EQ(listener.finished[0], &image);
  EXPECT_TRUE(listener.failed.empty());
  ASSERT_FALSE(listener.progress.empty());
  EXPECT_EQ(listener.progress[0], &image);
  // The whole 30000-byte body was saved to the local path.
  EXPECT_EQ(qvtest::ReadText(Local("12.png")).size(), 30000u);
  Draw();
  // 30 * 20 = 600 green pixels: the bound texture is drawn whole at (10, 10).
  EXPECT_EQ(CountPixels(0x00FF00), 30 * 20);
  EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
}

TEST_F(UrlImageTest, TheContentTypeIsComparedWithoutRegardToCase) {
  CUrlImage image;
  Listener listener(image);
  Fetch(image, "/shout.png", Local("shout.png"));
  EXPECT_EQ(listener.finished.size(), 1u);
  EXPECT_FALSE(image.IsNullImage());
}

TEST_F(UrlImageTest, AnswersThatAreNotPicturesAndFailedDownloadsLeaveTheImageAsItWasAndFail) {
  // The refused connection last: it stops the server.
  for (const char* path : {"/page.html", "/missing.png", "refused"}) {
    SCOPED_TRACE(path);
    // For "refused", the server is stopped and the normal picture path is requested, so the
    // connection cannot be made.
    if (std::string(path) == "refused") server_->Stop();
    // The image first shows an 8 by 8 strip named "old". After each failure it still names "old",
    // and the engine was asked to load nothing.
    AddStrip("old", 1, 1, 8, 8);
    CUrlImage image;
    ASSERT_TRUE(image.LoadResource("old"));
    Listener listener(image);
    Fetch(image, path[0] == '/' ? path : "/face.png", Local("face.png"));
    EXPECT_TRUE(listener.finished.empty());
    ASSERT_EQ(listener.failed.size(), 1u);
    EXPECT_EQ(listener.failed[0], &image);
    EXPECT_STREQ(image.GetResourceName().c_str(), "old");
    EXPECT_TRUE(engine_->loads.empty());
  }
}

// While a download runs, a second request is refused. Once the first finishes, a new one is
// accepted, and both finishes make a load: 2 in all.
TEST_F(UrlImageTest, ASecondRequestWhileOneRunsIsRefusedAndAllowedAfterwards) {
  CUrlImage image;
  ASSERT_TRUE(image.LoadUrlResource(Url("/face.png").c_str(), Local("a.png").c_str()));
  EXPECT_FALSE(image.LoadUrlResource(Url("/shout.png").c_str(), Local("b.png").c_str()));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return image.GetDownload().IsFinish(); }));
  Fetch(image, "/shout.png", Local("b.png"));
  EXPECT_EQ(engine_->loads.size(), 2u);
}

TEST_F(UrlImageTest, LocalPathsThatLeaveTheirFolderAreRefused) {
  CUrlImage image;
  // An empty path and paths with ".." as a whole component, with either slash, are refused.
  for (const char* path : {"", "..\\Parlor.exe", "urlImg\\..\\..\\Engine.dll", "faces/../x.png", ".."}) {
    EXPECT_FALSE(image.LoadUrlResource(Url("/face.png").c_str(), path)) << path;
  }
  EXPECT_TRUE(CUrlImage::IsContainedPath("urlImg\\123.jpg"));
  // "..x.png" is an ordinary name, not a step up, so the path stays in its folder.
  EXPECT_TRUE(CUrlImage::IsContainedPath("faces/..x.png"));
}

class CountingImage : public CUrlImage {
 public:
  int finishes = 0;

 protected:
  // Counts each finish, then calls the base handler so the image still binds the file.
  NEngine::TResult OnDLFinish(const NEngine::CEventArgs& args) override {
    ++finishes;
    return CUrlImage::OnDLFinish(args);
  }
};

TEST_F(UrlImageTest, ADerivedClassReceivesTheDownloadEvents) {
  CountingImage image;
  Fetch(image, "/shout.png", Local("c.png"));
  EXPECT_EQ(image.finishes, 1);
}

// The copy takes over the original's resource name but gets a download object of its own and none
// of its hooks. Only the copy's listener hears the copy's fetch, and each image keeps its own name
// afterwards.
TEST_F(UrlImageTest, ACopyHasAnIdleDownloadOfItsOwnAndNoCallbacks) {
  CUrlImage image;
  Fetch(image, "/shout.png", Local("d.png"));
  Listener listener(image);
  CUrlImage copy(image);
  EXPECT_STREQ(copy.GetResourceName().c_str(), Local("d.png").c_str());
  EXPECT_NE(&copy.GetDownload(), &image.GetDownload());
  Listener copyListener(copy);
  Fetch(copy, "/shout.png", Local("e.png"));
  EXPECT_EQ(copyListener.finished.size(), 1u);
  EXPECT_TRUE(listener.finished.empty());
  EXPECT_STREQ(copy.GetResourceName().c_str(), Local("e.png").c_str());
  EXPECT_STREQ(image.GetResourceName().c_str(), Local("d.png").c_str());
}

}  // namespace
