// Pictures of Expand's windows left undecoded while a window is built hidden, and a picture
// window that has them decoded before it draws: shown, it never draws a picture missing.
#include "expand/picture_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "expand/picture_loading.h"
#include "tests/engine/support/test_engine.h"
#include "tests/support/content_generator.h"

namespace {

class PictureWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = ::testing::TempDir() + "/picture_window_" + std::to_string(getpid());
    generated = !qvtest::GenerateContent(folder).isNull();
  }
  void SetUp() override {
    ASSERT_TRUE(generated) << "the content generator did not run";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    ASSERT_TRUE(engine.InitEngine(&root));
    system = engine.GetRenderSystem();
  }
  // Backslashes only, as the programs name pictures: a slash would split the name into pack,
  // folder and item when it is looked up.
  std::string Path(const char* name) {
    std::string path = folder + "/" + name;
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
  }

  static std::string folder;
  static bool generated;
  qvtest::TestEngine engine;
  NEngine::CDxRootContainer root;
  NEngine::CDxRenderSystem* system = nullptr;
};

std::string PictureWindowTest::folder;
bool PictureWindowTest::generated = false;

TEST_F(PictureWindowTest, PicturesLoadAtOnceUnlessQueuedAndASizeIsKnownEitherWay) {
  struct Case {
    const char* picture;
    bool queued;
    float width, height;
  } cases[] = {
      {"QV\\parcel\\ground.png", false, 256, 345},
      {"QV\\parcel\\TIPS.PNG", true, 140, 104},
  };
  for (const Case& c : cases) {
    NEngine::CDxImage image;
    std::string path = Path(c.picture);
    if (c.queued) {
      CQueuedPictureLoads queued;
      ASSERT_TRUE(LoadPictureInto(image, path.c_str())) << c.picture;
    } else {
      ASSERT_TRUE(LoadPictureInto(image, path.c_str())) << c.picture;
    }
    EXPECT_EQ(image._GetSize(), SSize(c.width, c.height)) << c.picture;
    ASSERT_NE(image.GetNode(), nullptr) << c.picture;
    EXPECT_EQ(image.GetNode()->m_pTexture == nullptr, c.queued) << c.picture;
  }
}

TEST_F(PictureWindowTest, AShownWindowHasItsQueuedPicturesFinishedBeforeItDraws) {
  CPictureWindow window;
  NEngine::CDxImage back;
  window.AddChild(&back);
  {
    CQueuedPictureLoads queued;
    ASSERT_TRUE(LoadPictureInto(back, Path("QV\\Email\\boxGround.png").c_str()));
  }
  window._SetVisiable(false);
  window.RenderAt(system, SPoint(0, 0), SRect());
  // Hidden, it decodes nothing.
  EXPECT_EQ(back.GetNode()->m_pTexture, nullptr);
  EXPECT_EQ(system->GetLoader().GetDeferredCount(), 1);
  window._SetVisiable(true);
  window.RenderAt(system, SPoint(0, 0), SRect());
  EXPECT_NE(back.GetNode()->m_pTexture, nullptr);
  EXPECT_EQ(system->GetLoader().GetDeferredCount(), 0);
  window.RemoveAllChild();
}

}  // namespace
