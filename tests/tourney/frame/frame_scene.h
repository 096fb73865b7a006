// The match hall's frame views on the test render system: the pictures they load registered with
// known sizes, an engine whose sounds and window area are the test's, the scene root's levels,
// the global views, and a current folder of its own for Data\gameinfo.ini.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/elements/ui_root.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/widget_scene.h"
#include "tourney/app/global_unit.h"

namespace qvtest {

// An engine that draws and plays through the test's render system.
class FrameEngine : public TestEngine {
 public:
  // Borrow points the engine at the fixture's render system, which system_ owns. The destructor
  // clears the pointer again, so the engine is destroyed without holding that system.
  void Borrow(NEngine::CDxRenderSystem* system) { m_pRenderSystem = system; }
  ~FrameEngine() override { m_pRenderSystem = nullptr; }
};

class FrameSceneTest : public WidgetSceneTest {
 protected:
  // These sizes match the strips registered in SetUp: num.png cells are kDigitWidth wide, and
  // panel.png is kPanelWidth x kPanelHeight.
  static constexpr int kDigitWidth = 10;
  static constexpr float kPanelWidth = 300, kPanelHeight = 330;

  void SetUp() override {
    // The manual clock is set before the base SetUp, so everything built from here on sees the
    // fixed time that Tick then advances.
    qvwin::test::UseManualClock(9'000'000);
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The render area is the normal window's 1024 x 738. Layout positions and the panel's centring
    // are worked out from it.
    system_->renderRect = RECT{0, 0, 1024, 738};
    engine_.Borrow(system_.get());
    root_.AddChild(&ui_);
    // Each test gets an empty folder named after the test and made current, so the
    // Data\gameinfo.ini it writes and reads is its own. The previous folder is kept so TearDown
    // can go back to it.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("frame_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    // The arguments read as rows, columns, cell width and height: one row of ten digit cells, 10 x
    // 14 each.
    AddStrip("circus\\common\\num.png", 1, 10, kDigitWidth, 14);
    AddStrip("circus\\common\\back.png", 1, 1, 100, 20);
    // Each window button has three 30 x 20 cells in one row.
    for (const char* button : {"circus\\min_b.png", "circus\\close_b.png", "circus\\min_s.png", "circus\\close_s.png"})
      AddStrip(button, 1, 3, 30, 20);
    AddStrip("circus\\economy\\panel.png", 1, 1, kPanelWidth, kPanelHeight);
    AddStrip("circus\\economy\\slider.png", 1, 1, 110, 8);
    AddStrip("circus\\economy\\sliderbt.png", 1, 2, 10, 12);
    AddStrip("circus\\economy\\checkbox.png", 1, 2, 16, 16);
    for (const char* button : {"circus\\Music.png", "circus\\Music1.png", "circus\\Sound.png", "circus\\Sound1.png"})
      AddStrip(button, 1, 2, 30, 30);
    // Every test starts with the game name "sample" and window mode 1.
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szGameName, "sample");
    unit.m_dwWndMode = 1;
  }
  void TearDown() override {
    // Teardown runs in reverse: the global views are released while the scene still exists, then
    // the folder is restored, ui_ is detached, the base class tears down, and the real clock comes
    // back last.
    g_GlobalUnit.ReleaseGlobalViews();
    std::filesystem::current_path(previous_);
    root_.RemoveChild(&ui_);
    WidgetSceneTest::TearDown();
    qvwin::test::UseRealClock();
  }
  // Advances the manual clock and then runs the engine's timers at the new time, as one step of
  // the engine's loop would.
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_.TimerRate(timeGetTime());
  }
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(folder_ / "Data");
    // Writes into the test's own folder and creates Data first, because the folder starts empty.
    std::ofstream(folder_ / "Data" / "gameinfo.ini") << text;
  }
  std::string Settings() const {
    // If the file was never written, nothing can be read from it and the result is an empty
    // string.
    std::ifstream in(folder_ / "Data" / "gameinfo.ini");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  FrameEngine engine_;
  NEngine::CUIRoot ui_;
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

}  // namespace qvtest
