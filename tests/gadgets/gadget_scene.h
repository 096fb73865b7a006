// The scene the Gadgets tests draw and drive: the widget scene's render system and pictures (and
// the scroll bars' skin in "sb" when asked), the
// UI root that routes injected mouse input, and an engine whose ticks run the game timers on the
// manual test clock.
#pragma once

#include <memory>
#include <string>

#include "engine/elements/ui_root.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace qvtest {

class GadgetSceneTest : public ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    if (HasFatalFailure()) return;
    qvwin::test::UseManualClock(5'000'000);
    engine_ = std::make_unique<TestEngine>();
    ui_ = std::make_unique<NEngine::CUIRoot>();
    ui_->_SetSize(SSize(kBackWidth, kBackHeight));
  }
  void TearDown() override {
    if (ui_) {
      ui_->MouseLeaved(Mouse(0, 0));
      ui_->LButtonUp(Mouse(1, 1));
      ui_->MouseLeaved(Mouse(0, 0));
      ui_->GetGameLevel()->RemoveAllChild();
    }
    ui_.reset();
    engine_.reset();
    qvwin::test::UseRealClock();
    ScrollSceneTest::TearDown();
  }
  // One engine tick `ms` milliseconds later.
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_->TimerRate(timeGetTime());
  }
  // `ms` of ticks of 10 ms.
  void Run(DWORD ms) {
    for (DWORD t = 0; t < ms; t += 10) Tick(10);
  }
  void Click(float x, float y) {
    ui_->MouseMoved(Mouse(x, y));
    ui_->LButtonDown(Mouse(x, y, 0x0001));
    ui_->LButtonUp(Mouse(x, y));
  }
  // Draws the UI root instead of the fixture's root.
  void DrawUi() {
    root_.RemoveAllChild();
    root_.AddChild(ui_.get());
    Draw();
    root_.RemoveAllChild();
  }

  std::unique_ptr<TestEngine> engine_;
  std::unique_ptr<NEngine::CUIRoot> ui_;
};

}  // namespace qvtest
