// The match-start animation on a real engine, headless, from the generated content (the match
// hall's packs data\circus.enc and data\circus.aud): its sound recorded through the platform's
// software mixer, run by hand, and its frames at the start, middle and end of a final round of
// four players (normal screen) and a preliminary round of eight (small screen), saved in
// QV_SAMPLE_PICTURES as begin_anim_<look>_<start|middle|end>.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "gadgets/begin/begin_anim.h"
#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/test/audio_capture.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"
#include "tests/support/content_generator.h"
#include "tests/support/sample_pictures.h"

namespace {

const int kRate = 44100;
// The generator's start sound is a 587 Hz tone.
const double kStartTone = 587;

class BeginAnimPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = ::testing::TempDir() + "/begin_anim_" + std::to_string(getpid());
    listing = qvtest::GenerateContent(folder);
  }
  void SetUp() override {
    ASSERT_FALSE(listing.isNull()) << "the content generator did not run";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    qvwin::test::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return 1; });
    qvwin::test::UseManualAudio(kRate);
    qvwin::test::UseManualClock(5'000'000);
    ASSERT_TRUE(engine.InitEngine(&root));
    system = engine.GetRenderSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(engine.LoadResource((folder + "/data\\circus").c_str(), NEngine::RES_IMAGE_PACK, false));
    ASSERT_TRUE(engine.LoadResource((folder + "/data\\circus").c_str(), NEngine::RES_SOUND_PACK, false));
  }
  void TearDown() override {
    root.RemoveAllChild();
    qvwin::test::UseRealClock();
    qvwin::test::ClearMessageBoxHandler();
  }

  void Tick(DWORD milliseconds) {
    for (DWORD passed = 0; passed < milliseconds; passed += 10) {
      qvwin::test::AdvanceManualClock(10);
      engine.TimerRate(timeGetTime());
    }
  }
  // The next `milliseconds` of mixed sound, left channel.
  static std::vector<float> Mixed(int milliseconds) {
    const int frames = kRate * milliseconds / 1000;
    std::vector<float> out(2 * static_cast<size_t>(frames));
    qvwin::test::MixFrames(frames, out.data());
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
  }
  static double Level(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
  }
  // The tone's frequency from its rising zero crossings.
  static double Frequency(const std::vector<float>& samples) {
    int rising = 0;
    for (size_t i = 1; i < samples.size(); ++i) rising += samples[i - 1] < 0 && samples[i] >= 0;
    return rising * static_cast<double>(kRate) / samples.size();
  }
  // Draws the frame and reads it back; also saved under `name` among the sample pictures.
  qvwin::backend::Image Frame(const std::string& name) {
    system->RenderFrame(nullptr);
    const std::string path = qvtest::SamplePictureFolder() + "/" + name;
    EXPECT_TRUE(qvwin::SaveScreenshotPNG(system->m_pD3DDevice, path.c_str())) << path;
    qvwin::backend::Image image;
    EXPECT_TRUE(qvwin::backend::DecodeImageFile(path, &image, nullptr)) << path;
    return image;
  }
  static uint32_t Pixel(const qvwin::backend::Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  }

  static BeginAnimInfoArray Players(int count) {
    const char* names[] = {"小明", "Alice", "王五", "Bob", "赵六", "Carol", "钱七", "Dave"};
    BeginAnimInfoArray players;
    for (int i = 0; i < count; ++i) {
      BeginAnimInfo player;
      player.name = names[i];
      player.level = 8 * i + 5;
      player.score = 1200 - 150 * i;
      player.rank = i + 1;
      player.face = ("i" + std::to_string(i * 7)).c_str();
      players.Add(player);
    }
    return players;
  }

  static std::string folder;
  static Json::Value listing;
  qvtest::TestEngine engine;
  NEngine::CDxRootContainer root;
  NEngine::CDxRenderSystem* system = nullptr;
};

std::string BeginAnimPictureTest::folder;
Json::Value BeginAnimPictureTest::listing;

TEST_F(BeginAnimPictureTest, PlayStartsTheVsSoundAtOnce) {
  CBeginAnim anim;
  root.AddChild(&anim);
  ASSERT_TRUE(anim.Init(1));
  ASSERT_NE(anim.GetStartSound(), nullptr) << "no " << CBeginAnim::kStartSound << " in the sound pack";
  ASSERT_TRUE(anim.SetPlayerInfo(Players(2), 100, 0));
  Tick(200);
  EXPECT_LT(Level(Mixed(100)), 1e-4) << "heard before Play";
  anim.Play();
  const std::vector<float> heard = Mixed(200);
  EXPECT_GT(Level(heard), 0.2);
  EXPECT_NEAR(Frequency(heard), kStartTone, 15);
  // The one-second sound ends on its own, long before the animation.
  Tick(1000);
  Mixed(1000);
  EXPECT_LT(Level(Mixed(100)), 1e-4);
}

TEST_F(BeginAnimPictureTest, StartMiddleAndEndOfBothLooks) {
  struct Case {
    const char* look;
    int mode;
    int players;
    _MODE kind;
  } cases[] = {{"final", 1, 4, 0}, {"prelim", 2, 8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    CBeginAnim anim;
    root.AddChild(&anim);
    anim._SetPos(SPoint(112, 80));
    ASSERT_TRUE(anim.Init(c.mode));
    ASSERT_TRUE(anim.SetPlayerInfo(Players(c.players), 2500, c.kind));
    anim.Play();
    CPlayerGroup& group = *anim.GetGroup(c.players);
    // Panel 0's board, half way in, in screen pixels.
    const SPoint panel = group.GetPanel(0)._GetPos();
    const int boardX = static_cast<int>(112 + panel.x + 100), boardY = static_cast<int>(80 + panel.y + 50);
    const std::string prefix = std::string("begin_anim_") + c.look + "_";

    Tick(200);  // the first frame ticks: the title slides in, no panel yet
    ASSERT_FALSE(anim.GetTitle().GetPlate().GetPart(0).IsNullImage());
    const qvwin::backend::Image start = Frame(prefix + "start.png");
    EXPECT_FALSE(group._GetVisiable());

    Tick(1800);  // 2.0 s: panels in place, lightning still, countdown "3", VS
    ASSERT_TRUE(group._GetVisiable());
    ASSERT_FALSE(group.GetPanel(0).GetBoard().IsNullImage());
    const qvwin::backend::Image middle = Frame(prefix + "middle.png");
    EXPECT_NE(Pixel(middle, boardX, boardY), Pixel(start, boardX, boardY)) << "no board in the middle";

    Tick(2600);  // 4.6 s: the panels and the title slide out, the end sequence plays
    const qvwin::backend::Image end = Frame(prefix + "end.png");
    EXPECT_NE(Pixel(end, boardX, boardY), Pixel(middle, boardX, boardY)) << "the board stayed";
    EXPECT_TRUE(anim._GetVisiable());

    Tick(800);
    EXPECT_FALSE(anim._GetVisiable());
    root.RemoveChild(&anim);
  }
}

}  // namespace
