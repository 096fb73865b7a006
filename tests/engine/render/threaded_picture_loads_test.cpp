// Pictures loaded by file name while decodes are queued (a program's start): registered at once
// with their sizes, decoded on the loader threads, attached before the next frame is drawn, an
// undecodable file said as a load on the calling thread says it, and nothing left behind when the
// engine goes with decodes still in flight.
#include "engine/render/threaded_picture_loads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/test/msgbox_hook.h"
#include "platform/test/picture_files.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"

namespace {

using namespace NEngine;

// Opaque, and no two neighbours alike: a picture drawn out of place or half drawn shows.
uint32_t PatternPixel(int index, int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>((x * 7 + index * 40) & 0xFF) << 16 |
         static_cast<uint32_t>((y * 5) & 0xFF) << 8 | static_cast<uint32_t>((x + y + index) & 0xFF);
}

class ThreadedPictureLoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    folder = std::filesystem::path(::testing::TempDir()) /
             ("threaded_pictures_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      boxThreads.insert(std::this_thread::get_id());
      return 1;
    });
    ASSERT_TRUE(engine.InitEngine(&root));
    system = engine.GetRenderSystem();
    ASSERT_NE(system->m_pD3DDevice, nullptr);
  }
  void TearDown() override {
    root.RemoveAllChild();
    qvwin::test::ClearMessageBoxHandler();
    std::filesystem::remove_all(folder);
  }

  // Writes picture number index (width x height of its pattern) and returns its name as the
  // programs give it: backslashes only.
  std::string WritePicture(int index, int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.push_back(PatternPixel(index, x, y));
    }
    return WriteFile("picture" + std::to_string(index) + ".png", qvwin::test::MakePng(width, height, pixels));
  }
  std::string WriteFile(const std::string& file, const std::string& bytes) {
    std::ofstream((folder / file).string(), std::ios::binary) << bytes;
    std::string name = (folder / file).string();
    for (char& c : name) c = c == '/' ? '\\' : c;
    return name;
  }

  CDxResourceLoader& Loader() { return system->GetLoader(); }

  std::filesystem::path folder;
  std::vector<std::string> boxes;
  std::set<std::thread::id> boxThreads;
  qvtest::TestEngine engine;
  CDxRootContainer root;
  CDxRenderSystem* system = nullptr;
};

TEST_F(ThreadedPictureLoadsTest, QueuedPicturesHaveTheirSizesAtOnceAndAreDecodedOnLoaderThreads) {
  struct Case {
    int width, height;
  } cases[] = {{31, 17}, {64, 64}, {5, 90}, {120, 3}};
  std::vector<std::string> names;
  std::vector<CDxImage> images(std::size(cases));
  {
    CThreadedPictureLoads threaded(system);
    for (size_t i = 0; i < std::size(cases); ++i) {
      names.push_back(WritePicture(static_cast<int>(i), cases[i].width, cases[i].height));
      ASSERT_TRUE(engine.LoadResource(names[i].c_str(), RES_PNG_FILE, false));
      ASSERT_TRUE(images[i].LoadResource(names[i].c_str()));
      EXPECT_EQ(images[i].GetResourceSize(), SSize(cases[i].width, cases[i].height)) << i;
      // A load that would wait returns at once while decodes are queued.
      ASSERT_TRUE(engine.LoadResource(names[i].c_str(), RES_PNG_FILE, false));
      EXPECT_EQ(images[i].GetNode()->m_pTexture, nullptr) << i;
    }
  }
  EXPECT_TRUE(Loader().HasAwaitedJobs());
  // Every picture comes back through a loader thread's hand-back message: the calling thread
  // decodes nothing unless it finishes the queue itself, which nothing here does. A message
  // names the first of the pictures it brings back.
  std::set<std::string> queued;
  for (const std::string& name : names) queued.insert(LowerName(name.c_str()).c_str());
  int messages = 0;
  MSG msg;
  while (Loader().HasAwaitedJobs() && GetMessageA(&msg, Loader().m_hWnd, kLoadJobDoneMessage, kLoadJobDoneMessage) > 0) {
    ++messages;
    EXPECT_LT(static_cast<int>(msg.wParam), Loader().GetThreadCount());
    std::string first = reinterpret_cast<SLoadJob*>(msg.lParam)->m_strPath.c_str();
    EXPECT_EQ(queued.count(first), 1u) << first;
    DispatchMessageA(&msg);
  }
  EXPECT_GE(messages, 1);
  EXPECT_LE(messages, static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_NE(images[i].GetNode()->m_pTexture, nullptr) << i;
  EXPECT_FALSE(Loader().HasAwaitedJobs());
  EXPECT_EQ(Loader().GetQueuedCount(), 0);
  // Once the queue is closed, a load is whole when it returns, as before.
  std::string later = WritePicture(9, 8, 8);
  ASSERT_TRUE(engine.LoadResource(later.c_str(), RES_PNG_FILE, false));
  EXPECT_NE(system->FindResource(later.c_str())->m_pTexture, nullptr);
  EXPECT_TRUE(boxes.empty());
}

// Pictures decoded while the main thread is busy elsewhere come back with one message, not one
// each: it wakes once for the run.
TEST_F(ThreadedPictureLoadsTest, PicturesDecodedWhileTheMainThreadIsBusyComeBackWithOneMessage) {
  const int kPictures = 12;
  std::vector<CDxImage> images(kPictures);
  {
    CThreadedPictureLoads threaded(system);
    for (int i = 0; i < kPictures; ++i) {
      std::string name = WritePicture(i, 16 + i, 9);
      ASSERT_TRUE(engine.LoadResource(name.c_str(), RES_PNG_FILE, false));
      ASSERT_TRUE(images[i].LoadResource(name.c_str()));
    }
  }
  // The main thread handles nothing until every picture is decoded (bounded, in case one never is).
  for (int tries = 0; tries < 2000 && Loader().GetDecodedCount() < kPictures; ++tries) usleep(5000);
  ASSERT_EQ(Loader().GetDecodedCount(), kPictures);
  int messages = 0;
  MSG msg;
  while (PeekMessageA(&msg, Loader().m_hWnd, kLoadJobDoneMessage, kLoadJobDoneMessage, PM_REMOVE)) {
    ++messages;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(Loader().GetDecodedCount(), 0);
  EXPECT_FALSE(Loader().HasAwaitedJobs());
  EXPECT_EQ(Loader().GetQueuedCount(), 0);
  for (int i = 0; i < kPictures; ++i) EXPECT_NE(images[i].GetNode()->m_pTexture, nullptr) << i;
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ThreadedPictureLoadsTest, TheFirstFrameAfterQueueingShowsThePictures) {
  struct Case {
    int width, height;
    float x, y;
  } cases[] = {{40, 30, 10, 20}, {25, 50, 200, 100}, {90, 12, 60, 300}};
  std::vector<CDxImage> images(std::size(cases));
  {
    CThreadedPictureLoads threaded(system);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      std::string name = WritePicture(static_cast<int>(i), c.width, c.height);
      ASSERT_TRUE(engine.LoadResource(name.c_str(), RES_PNG_FILE, false));
      ASSERT_TRUE(images[i].LoadResource(name.c_str()));
      images[i]._SetSize(images[i].GetResourceSize());
      images[i]._SetPos(SPoint(c.x, c.y));
      root.AddChild(&images[i]);
    }
  }
  ASSERT_EQ(images[0].GetNode()->m_pTexture, nullptr) << "nothing handed back before the frame";
  system->RenderFrame(nullptr);
  EXPECT_FALSE(Loader().HasAwaitedJobs());
  std::vector<uint32_t> frame;
  int width = 0, height = 0;
  ASSERT_TRUE(qvwin::test::ReadPresentedFrame(system->m_pD3DDevice, &frame, &width, &height));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const size_t at = static_cast<size_t>(y + static_cast<int>(c.y)) * width + x + static_cast<int>(c.x);
        wrong += frame[at] != PatternPixel(static_cast<int>(i), x, y);
      }
    }
    EXPECT_EQ(wrong, 0) << "picture " << i;
  }
  EXPECT_TRUE(boxes.empty());
}

// A file whose header gives a size but whose picture cannot be decoded: registered with that
// size and no texture, and the box said on the calling thread, whether it was decoded there or
// on a loader thread; the frame after draws without it.
TEST_F(ThreadedPictureLoadsTest, AnUndecodablePictureFileIsSaidAsALoadOnTheCallingThreadSaysIt) {
  std::string whole = qvwin::test::MakePng(20, 10, std::vector<uint32_t>(200, 0xFF0000FFu));
  for (bool queued : {false, true}) {
    boxes.clear();
    boxThreads.clear();
    // The signature and the header, then no picture.
    std::string name = WriteFile(queued ? "queued.png" : "direct.png", whole.substr(0, 33) + "broken");
    CDxImage image;
    {
      CThreadedPictureLoads threaded(queued ? system : nullptr);
      ASSERT_TRUE(engine.LoadResource(name.c_str(), RES_PNG_FILE, false)) << queued;
    }
    ASSERT_TRUE(image.LoadResource(name.c_str())) << queued;
    EXPECT_EQ(image.GetResourceSize(), SSize(20, 10)) << queued;
    root.AddChild(&image);
    system->RenderFrame(nullptr);
    root.RemoveChild(&image);
    EXPECT_EQ(image.GetNode()->m_pTexture, nullptr) << queued;
    EXPECT_FALSE(Loader().HasAwaitedJobs()) << queued;
    const std::string lower = LowerName(name.c_str()).c_str();
    EXPECT_EQ(boxes, std::vector<std::string>{"从文件创建纹理失败!|" + lower}) << queued;
    EXPECT_EQ(boxThreads, std::set<std::thread::id>{std::this_thread::get_id()}) << queued;
  }
}

// The engine goes while decodes are in flight: the threads stop, and every job, decoded or not,
// goes with its texture (the sanitizers report a job or texture left behind, or one freed twice).
TEST_F(ThreadedPictureLoadsTest, NoJobIsLeftWhenTheEngineGoesWithDecodesInFlight) {
  {
    CThreadedPictureLoads threaded(system);
    for (int i = 0; i < 40; ++i) {
      ASSERT_TRUE(engine.LoadResource(WritePicture(i, 96, 96).c_str(), RES_PNG_FILE, false));
    }
  }
  system->StopLoader();
  EXPECT_EQ(Loader().GetQueuedCount(), 0);
  EXPECT_FALSE(Loader().HasAwaitedJobs());
  // Late hand-backs name jobs already gone: they are ignored.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  system->RenderFrame(nullptr);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
