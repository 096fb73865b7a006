// A scene for the tool button tests: the tool pictures of both title bars registered under their
// own names, on the manual clock, with an engine to run the animations' timers.
#pragma once

#include <string>

#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/widget_scene.h"
#include "toolbar/tool_style.h"

namespace qvtest {

class ToolSceneTest : public WidgetSceneTest {
 protected:
  static constexpr int kFrames = 4;

  void SetUp() override {
    qvwin::test::UseManualClock(7'000'000);
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    for (const SToolButtonStyle* style : {&LobbyToolStyle(), &MatchHallToolStyle()}) {
      AddStrip(style->effectPicture, 1, 3, 50, 50);
      AddStrip(style->labelPicture, 1, style->labelCells, 36, 16);
      // Every row's animation has four frames, each a picture of its own colour.
      for (const char* folder : style->frameFolders)
        for (int frame = 1; frame <= kFrames; ++frame)
          AddPicture(std::string(folder) + "\\" + std::to_string(frame) + ".png",
                     Texture(10, 10, std::vector<uint32_t>(100, CellColour(frame))), 10, 10);
    }
  }
  void TearDown() override {
    WidgetSceneTest::TearDown();
    qvwin::test::UseRealClock();
  }
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_.TimerRate(timeGetTime());
  }

  TestEngine engine_;
};

}  // namespace qvtest
