// The resource maps and their loader on a real engine: registration at once, textures and sounds
// made on loader threads and attached only when the main thread handles the hand-back, the batch
// cleared when its last job is back, and the threads stopped before the device goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/string_utility.h"
#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"
#include "tests/support/content_generator.h"

namespace {

using namespace NEngine;

class ResourceLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = ::testing::TempDir() + "/resource_loader_" + std::to_string(getpid());
    listing = qvtest::GenerateContent(folder, "bad");
  }
  void SetUp() override {
    ASSERT_FALSE(listing.isNull()) << "the content generator did not run";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      return 1;
    });
    ASSERT_TRUE(engine.InitEngine(&root));
    system = engine.GetRenderSystem();
    ASSERT_NE(system->m_pD3DDevice, nullptr);
  }
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }

  // Handles the main thread's messages until the loader's batch is back.
  void PumpUntilBatchDone() {
    CDxResourceLoader& loader = system->GetLoader();
    MSG msg;
    while (loader.GetQueuedCount() > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  }
  std::string Path(const std::string& file) { return folder + "/" + file; }
  // A loose picture's name, as the programs give it: backslashes only, since a slash would split
  // the name into pack, folder and item when it is looked up.
  std::string PicturePath(const std::string& file) {
    std::string path = Path(file);
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
  }

  static std::string folder;
  static Json::Value listing;
  std::vector<std::string> boxes;
  qvtest::TestEngine engine;
  CDxRootContainer root;
  CDxRenderSystem* system = nullptr;
};

std::string ResourceLoaderTest::folder;
Json::Value ResourceLoaderTest::listing;

TEST_F(ResourceLoaderTest, TwoLoaderThreadsRunPerProcessor) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_EQ(system->GetLoader().GetThreadCount(), 2 * static_cast<int>(info.dwNumberOfProcessors));
}

TEST_F(ResourceLoaderTest, ImagePackRegistersAtOnceAndTexturesArriveOnlyWhenTheMainThreadHandlesTheHandBack) {
  const Json::Value& pack = listing["packs"][0];
  std::string name = Path(pack["file"].asString());
  name.resize(name.size() - 4);
  ASSERT_TRUE(engine.LoadResource(name.c_str(), RES_IMAGE_PACK, true));
  std::vector<SVeinNodeV2*> nodes;
  for (const Json::Value& entry : pack["entries"]) {
    std::string gbk = NStringUtility::WStringToString(
                          NStringUtility::StringToWString(BaseString(entry["resource"].asCString()), CP_UTF8), CP_ACP)
                          .c_str();
    SVeinNodeV2* node = system->FindResource(gbk.c_str());
    ASSERT_NE(node, nullptr) << gbk;
    EXPECT_EQ(node->m_fWidth, entry["width"].asFloat());
    EXPECT_EQ(node->m_fFullHeight, entry["height"].asFloat());
    EXPECT_STREQ(node->m_strPack.c_str(), "default");
    // Nothing has been handed back: this thread has not handled a message since the load.
    EXPECT_EQ(node->m_pTexture, nullptr);
    nodes.push_back(node);
  }
  PumpUntilBatchDone();
  for (SVeinNodeV2* node : nodes) EXPECT_NE(node->m_pTexture, nullptr);
  EXPECT_EQ(system->GetLoader().GetCompletedCount(), 0);
  EXPECT_EQ(system->GetLoader().GetKeptPackCount(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ResourceLoaderTest, RecordPackRegionsAreFoundByPackFolderAndItemInAnyCase) {
  // The pack's key is the text after the last backslash of the name.
  ASSERT_TRUE(engine.LoadResource(Path("data\\demo.mfd").c_str(), RES_RECORD_PACK, false));
  SVeinNodeV2* whole = system->FindResource("DEMO.MFD/Cards");
  ASSERT_NE(whole, nullptr);
  EXPECT_NE(whole->m_pTexture, nullptr) << "a load that is not async is complete when it returns";
  // The hand-back gives the folder its texture only: the whole picture's node keeps the size it
  // was registered with, which is none.
  EXPECT_EQ(whole->m_fFullWidth, 0.0f);
  SVeinNodeV2* joker = system->FindResource("demo.mfd/cards/JOKER");
  ASSERT_NE(joker, nullptr);
  EXPECT_EQ(joker->m_fLeft, 144.0f);
  EXPECT_EQ(joker->m_fTop, 48.0f);
  EXPECT_EQ(joker->m_pTexture, whole->m_pTexture);
  SVeinNodeV2* trim = system->FindResource("demo.mfd/banner/right_trim");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->m_fOffsetX, 4.0f);
  EXPECT_EQ(trim->m_fFullWidth, 80.0f);
  EXPECT_EQ(system->FindResource("demo.mfd/cards/nothing"), nullptr);
  EXPECT_EQ(system->FindResource(""), nullptr);
  EXPECT_EQ(system->FindResource(nullptr), nullptr);
  // Loaded once under its file name: a second load is not read again.
  EXPECT_TRUE(engine.LoadResource("elsewhere\\DEMO.mfd", RES_RECORD_PACK, false));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ResourceLoaderTest, NamesSplitIntoPackFolderAndItem) {
  struct Case {
    const char* name;
    const char* pack;
    const char* folder;
    const char* item;
  } cases[] = {{"a/b/c", "a", "b", "c"},
               {"a/b", "a", "b", "default"},
               {"b", "default", "b", "default"},
               {"a/b/c/d", "a", "b", "c/d"},
               {"", "default", "", "default"}};
  for (const Case& c : cases) {
    BaseString pack, folder, item;
    SplitResourceName(c.name, pack, folder, item);
    EXPECT_STREQ(pack.c_str(), c.pack) << c.name;
    EXPECT_STREQ(folder.c_str(), c.folder) << c.name;
    EXPECT_STREQ(item.c_str(), c.item) << c.name;
  }
  // A GBK trail byte that looks like a capital letter stays as it is.
  EXPECT_STREQ(LowerName("\xB0\x41Z").c_str(), "\xB0\x41z");
}

TEST_F(ResourceLoaderTest, SoundPackNamesResolveAndDecodedSoundsArrive) {
  const Json::Value& pack = listing["packs"][1];
  std::string name = Path(pack["file"].asString());
  name.resize(name.size() - 4);
  // The key is the text after the last backslash.
  std::string slashed = folder + "/data\\hall";
  ASSERT_TRUE(engine.LoadResource(slashed.c_str(), RES_SOUND_PACK, true));
  CMusic* item = system->FindMusic("hall.aud/item.mp3");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(system->FindMusic("HALL.AUD/NewEmail.mp3/ignored"), system->FindMusic("hall.aud/newemail.mp3"));
  EXPECT_EQ(item->GetEnable(), 0);
  PumpUntilBatchDone();
  EXPECT_EQ(item->GetEnable(), 1);
  EXPECT_NE(item->GetBuffer(), nullptr);
}

TEST_F(ResourceLoaderTest, BrokenPacksShowTheirMessagesRegisterNothingAndAnswerFalse) {
  EXPECT_FALSE(engine.LoadResource(Path("bad/count_past_end").c_str(), RES_IMAGE_PACK, false));
  EXPECT_FALSE(engine.LoadResource(Path("bad/old_version").c_str(), RES_IMAGE_PACK, false));
  EXPECT_FALSE(engine.LoadResource(Path("missing").c_str(), RES_IMAGE_PACK, false));
  EXPECT_FALSE(engine.LoadResource(Path("bad/k_table_short.mfd").c_str(), RES_RECORD_PACK, false));
  std::vector<std::string> want = {"错误|加载资源包出错，请重新下载", "错误|资源版本过低,请重新下载.",
                                   "错误|加载资源包出错，请重新下载", "错误|检查资源包出错，请重新下载",
                                   "错误|加载资源包出错"};
  EXPECT_EQ(boxes, want);
  EXPECT_EQ(system->FindResource("a.png"), nullptr);
}

TEST_F(ResourceLoaderTest, UndecodablePicturesRegisterWithoutATexture) {
  boxes.clear();
  ASSERT_TRUE(engine.LoadResource(Path("bad/png_not_decodable").c_str(), RES_IMAGE_PACK, false));
  ASSERT_NE(system->FindResource("b.png"), nullptr);
  EXPECT_EQ(system->FindResource("b.png")->m_pTexture, nullptr);
  EXPECT_NE(system->FindResource("a.png")->m_pTexture, nullptr);
  EXPECT_EQ(boxes, std::vector<std::string>{"从内存创建纹理失败!|b.png"});
  ASSERT_TRUE(engine.LoadResource(Path("bad\\k_jpeg_not_decodable.mfd").c_str(), RES_RECORD_PACK, false));
  ASSERT_NE(system->FindResource("k_jpeg_not_decodable.mfd/pic/left"), nullptr);
  EXPECT_EQ(system->FindResource("k_jpeg_not_decodable.mfd/pic")->m_pTexture, nullptr);
}

TEST_F(ResourceLoaderTest, FinishQueuedJobsAttachesEveryQueuedPictureWithoutTheLoop) {
  const Json::Value& pack = listing["packs"][0];
  std::string name = Path(pack["file"].asString());
  name.resize(name.size() - 4);
  ASSERT_TRUE(engine.LoadResource(name.c_str(), RES_IMAGE_PACK, true));
  std::string ground = PicturePath("QV\\parcel\\ground.png");
  ASSERT_TRUE(engine.LoadResource(ground.c_str(), RES_PNG_FILE, true));
  SVeinNodeV2* picture = system->FindResource(ground.c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->m_fFullWidth, 256.0f) << "registered at once, from the file's header";
  EXPECT_EQ(picture->m_pTexture, nullptr);
  system->GetLoader().FinishQueuedJobs();
  // No message was handled by the caller: the call itself decoded or awaited every job.
  EXPECT_NE(picture->m_pTexture, nullptr);
  for (const Json::Value& entry : pack["entries"]) {
    std::string gbk = NStringUtility::WStringToString(
                          NStringUtility::StringToWString(BaseString(entry["resource"].asCString()), CP_UTF8), CP_ACP)
                          .c_str();
    ASSERT_NE(system->FindResource(gbk.c_str()), nullptr) << gbk;
    EXPECT_NE(system->FindResource(gbk.c_str())->m_pTexture, nullptr) << gbk;
  }
  EXPECT_EQ(system->GetLoader().GetQueuedCount(), 0);
  EXPECT_EQ(system->GetLoader().GetKeptPackCount(), 0);
  // Late hand-backs are none: the queue holds nothing the loop could still be handed.
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, system->GetLoader().m_hWnd, kLoadJobDoneMessage, kLoadJobDoneMessage, PM_NOREMOVE));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ResourceLoaderTest, ALoadThatWaitsReturnsWithAPictureAnEarlierLoadQueuedOrDeferred) {
  struct Case {
    const char* picture;
    bool deferred;
    const char* other;  // deferred beside it
  } cases[] = {{"QV\\parcel\\close.png", false, "QV\\parcel\\0.png"},
               {"QV\\parcel\\TIPS.PNG", true, "QV\\parcel\\1.png"}};
  for (const Case& c : cases) {
    std::string path = PicturePath(c.picture);
    if (c.deferred) {
      ASSERT_TRUE(system->DeferPicture(path.c_str())) << c.picture;
    } else {
      ASSERT_TRUE(engine.LoadResource(path.c_str(), RES_PNG_FILE, true)) << c.picture;
    }
    ASSERT_NE(system->FindResource(path.c_str()), nullptr) << c.picture;
    EXPECT_EQ(system->FindResource(path.c_str())->m_pTexture, nullptr) << c.picture;
    // Another deferred picture stays deferred: only the one asked for is decoded.
    ASSERT_TRUE(system->DeferPicture(PicturePath(c.other).c_str()));
    ASSERT_TRUE(engine.LoadResource(path.c_str(), RES_PNG_FILE, false)) << c.picture;
    EXPECT_NE(system->FindResource(path.c_str())->m_pTexture, nullptr) << c.picture;
    EXPECT_EQ(system->GetLoader().GetDeferredCount(), 1) << c.picture;
    system->GetLoader().FinishDeferredJobs();
    EXPECT_EQ(system->GetLoader().GetQueuedCount(), 0) << c.picture;
    EXPECT_EQ(system->GetLoader().GetDeferredCount(), 0) << c.picture;
  }
}

TEST_F(ResourceLoaderTest, DeferredPicturesRegisterAtOnceAndDecodeOnlyWhenFinished) {
  std::string ground = PicturePath("QV\\parcel\\ground.png");
  ASSERT_TRUE(system->DeferPicture(ground.c_str()));
  // Deferred again: registered already, nothing more to do.
  ASSERT_TRUE(system->DeferPicture(ground.c_str()));
  EXPECT_FALSE(system->DeferPicture(PicturePath("QV\\parcel\\missing.png").c_str()));
  SVeinNodeV2* node = system->FindResource(ground.c_str());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->m_fWidth, 256.0f);
  EXPECT_EQ(node->m_fFullHeight, 345.0f);
  EXPECT_EQ(system->GetLoader().GetDeferredCount(), 1);
  // The loader threads never see it: handling every message brings no texture.
  EXPECT_EQ(system->GetLoader().GetQueuedCount(), 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(node->m_pTexture, nullptr);
  system->GetLoader().FinishQueuedJobs();
  EXPECT_EQ(node->m_pTexture, nullptr) << "the thread queue's jobs only";
  system->GetLoader().FinishDeferredJobs();
  EXPECT_NE(node->m_pTexture, nullptr);
  EXPECT_EQ(system->GetLoader().GetDeferredCount(), 0);
}

// Jobs still queued when the engine goes: the threads stop first, then the device and the maps
// go (the sanitizers report any use of a freed job, texture or map).
TEST_F(ResourceLoaderTest, EngineGoesWithJobsStillQueued) {
  std::string name = Path(listing["packs"][0]["file"].asString());
  name.resize(name.size() - 4);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(engine.LoadResource(name.c_str(), RES_IMAGE_PACK, true));
  system->StopLoader();
  EXPECT_EQ(system->GetLoader().GetQueuedCount(), 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace
