// Sliders under a UI root, driven through the root as the engine drives them: presses on the
// track jump the thumb, drags follow the pointer on and off the slider and stop at both ends,
// releases fix the value; the sink hears every drag move and the release but not SetValue.
#include "engine/widgets/slider_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CSliderBar;
using qvtest::Mouse;

constexpr UINT kLeft = 0x0001;

class CountingSink : public NEngine::ISliderSink {
 public:
  bool OnSliderChange(CSliderBar* slider) override {
    sliders.push_back(slider);
    thumbX.push_back(slider->GetThumb()._GetX());
    return true;
  }
  std::vector<CSliderBar*> sliders;
  std::vector<float> thumbX;
};

enum Op { MOVE, DOWN, UP };

struct Step {
  Op op;
  float x, y;
  float thumbX;
  bool dragging;
  int cell;
  size_t sinkCalls;  // in total so far
};

// A 110 x 10 track and a thumb of two 10 x 20 cells (normal cell 0, pressed cell 1) on the game level of a UI root that covers
// the scene. The slider is at (20, 40): travel 100, thumb y -5, and a pointer at x puts the
// thumb at x - 25.
class SliderBarTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddStrip("sl/track", 1, 1, 110, 10);
    AddStrip("sl/thumb", 1, 2, 10, 20);
    ui_ = std::make_unique<NEngine::CUIRoot>();
    ui_->_SetSize(SSize(qvtest::kBackWidth, qvtest::kBackHeight));
    root_.AddChild(ui_.get());
    slider_ = std::make_unique<CSliderBar>();
    slider_->_SetPos(SPoint(20, 40));
    ui_->AddGameLevel(slider_.get());
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    slider_.reset();
    ui_.reset();
    WidgetSceneTest::TearDown();
  }
  void Init() {
    slider_->InitSliderBar("sl/track", "sl/thumb");
    slider_->SetSliderSink(&sink_);
  }
  // The thumb cell drawn at thumb x (0 normal, 1 pressed, -1 other), read from its top rows,
  // which lie above the track.
  int ThumbCellAt(float thumbX) {
    Draw();
    const uint32_t colour = Pixel(20 + static_cast<int>(thumbX) + 5, 37);
    // The strip's cell 0 shares the track's colour; the track does not reach row 37.
    for (int n = 0; n < 2; ++n)
      if (colour == qvtest::CellColour(n)) return n;
    return -1;
  }

  void RunSteps(const std::vector<Step>& steps) {
    int n = 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(n++);
      switch (s.op) {
        case MOVE: root_.MouseMoved(Mouse(s.x, s.y, slider_->IsDragging() ? kLeft : 0)); break;
        case DOWN: root_.LButtonDown(Mouse(s.x, s.y, kLeft)); break;
        case UP: root_.LButtonUp(Mouse(s.x, s.y)); break;
      }
      EXPECT_EQ(slider_->GetThumb()._GetX(), s.thumbX);
      EXPECT_EQ(slider_->IsDragging(), s.dragging);
      EXPECT_EQ(ThumbCellAt(s.thumbX), s.cell);
      EXPECT_EQ(sink_.sliders.size(), s.sinkCalls);
    }
  }

  std::unique_ptr<NEngine::CUIRoot> ui_;
  std::unique_ptr<CSliderBar> slider_;
  CountingSink sink_;
};

TEST_F(SliderBarTest, InitTakesTheTrackSizeAndShowsTheNormalThumbAtTheStart) {
  Init();
  EXPECT_EQ(slider_->_GetSize(), SSize(110, 10));
  EXPECT_EQ(slider_->GetTravel(), 100.0f);
  ASSERT_EQ(slider_->GetChildCount(), 2u);
  EXPECT_EQ(slider_->GetChildAt(0), &slider_->GetTrack());
  EXPECT_EQ(slider_->GetChildAt(1), &slider_->GetThumb());
  EXPECT_EQ(slider_->GetTrack()._GetPos(), SPoint(0, 0));
  EXPECT_EQ(slider_->GetThumb()._GetPos(), SPoint(0, -5));
  EXPECT_EQ(slider_->GetThumb().GetCliperRect(), NEngine::CRect(0, 0, 10, 20));
  EXPECT_TRUE(slider_->_GetEnableMouse());
  EXPECT_TRUE(slider_->GetTrack()._GetEnableMouse());
  EXPECT_EQ(slider_->GetValue(), 0);
  EXPECT_EQ(ThumbCellAt(0), 0);
}

TEST_F(SliderBarTest, APressJumpsTheThumbAndTheReleaseFixesTheValue) {
  Init();
  RunSteps(
      {
          {MOVE, 65, 45, 0, false, 0, 0},   // no drag: nothing moves, the sink hears nothing
          {DOWN, 65, 45, 40, true, 1, 0},   // jumps under the pointer, pressed cell, sink quiet
          {UP, 65, 45, 40, false, 0, 1},    // released: normal cell, value fixed, sink told
          {MOVE, 120, 45, 40, false, 0, 1}, // after the release moves change nothing
          {UP, 120, 45, 40, false, 0, 1},   // nor do releases
      });
  EXPECT_EQ(sink_.sliders[0], slider_.get());
  EXPECT_EQ(slider_->GetValue(), 40);
}

TEST_F(SliderBarTest, ADragFollowsThePointerOffTheSliderAndStopsAtTheEnds) {
  Init();
  RunSteps(
      {
          {DOWN, 30, 45, 5, true, 1, 0},
          {MOVE, 95, 45, 70, true, 1, 1},
          {MOVE, 80, 120, 55, true, 1, 2},   // well below the slider, still dragging
          {MOVE, 190, 120, 100, true, 1, 3}, // past the right end
          {MOVE, 5, 10, 0, true, 1, 4},      // past the left end
          {MOVE, 199, 5, 100, true, 1, 5},
          {UP, 199, 5, 100, false, 0, 6},    // released off the slider
      });
  EXPECT_EQ(sink_.thumbX, (std::vector<float>{70, 55, 100, 0, 100, 100}));
  EXPECT_EQ(slider_->GetValue(), 100);
}

TEST_F(SliderBarTest, ReleasingPastTheLeftEndGivesZero) {
  Init();
  slider_->SetValue(60);
  root_.MouseMoved(Mouse(90, 45));
  root_.LButtonDown(Mouse(90, 45, kLeft));
  EXPECT_EQ(slider_->GetThumb()._GetX(), 65.0f);
  root_.MouseMoved(Mouse(2, 90, kLeft));
  root_.LButtonUp(Mouse(2, 90));
  EXPECT_EQ(slider_->GetThumb()._GetX(), 0.0f);
  EXPECT_EQ(slider_->GetValue(), 0);
  EXPECT_EQ(sink_.sliders.size(), 2u);
}

TEST_F(SliderBarTest, PressesBesideTheTrackStartNoDrag) {
  Init();
  root_.LButtonDown(Mouse(150, 45, kLeft));
  root_.MouseMoved(Mouse(100, 45, kLeft));
  root_.LButtonUp(Mouse(100, 45));
  EXPECT_FALSE(slider_->IsDragging());
  EXPECT_EQ(slider_->GetThumb()._GetX(), 0.0f);
  EXPECT_TRUE(sink_.sliders.empty());
}

struct ValueCase {
  unsigned char value;
  float thumbX;
};

TEST_F(SliderBarTest, SetValueMovesTheThumbWithoutTellingTheSink) {
  Init();
  const ValueCase cases[] = {{50, 50}, {0, 0}, {100, 100}, {37, 37}};
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    slider_->SetValue(c.value);
    EXPECT_EQ(slider_->GetThumb()._GetPos(), SPoint(c.thumbX, -5));
    EXPECT_EQ(slider_->GetValue(), c.value);
    EXPECT_EQ(ThumbCellAt(c.thumbX), 0);
  }
  EXPECT_TRUE(sink_.sliders.empty());
}

TEST_F(SliderBarTest, ValuesAreTruncatedPercentagesOfTheTravel) {
  // A 80-pixel track: travel 70.
  AddStrip("sl/short", 1, 1, 80, 10);
  slider_->InitSliderBar("sl/short", "sl/thumb");
  ASSERT_EQ(slider_->GetTravel(), 70.0f);
  slider_->SetValue(50);
  EXPECT_EQ(slider_->GetThumb()._GetX(), 35.0f);
  EXPECT_EQ(slider_->GetValue(), 50);
  // A press at thumb x 1 gives 1.43 percent.
  root_.LButtonDown(Mouse(26, 45, kLeft));
  root_.LButtonUp(Mouse(26, 45));
  EXPECT_EQ(slider_->GetValue(), 1);
  root_.LButtonDown(Mouse(94, 45, kLeft));
  root_.LButtonUp(Mouse(94, 45));
  EXPECT_EQ(slider_->GetThumb()._GetX(), 69.0f);
  EXPECT_EQ(slider_->GetValue(), 98);
}

TEST_F(SliderBarTest, ANullSinkKeepsTheEarlierOne) {
  Init();
  slider_->SetSliderSink(nullptr);
  root_.LButtonDown(Mouse(65, 45, kLeft));
  root_.LButtonUp(Mouse(65, 45));
  EXPECT_EQ(sink_.sliders.size(), 1u);
}

TEST_F(SliderBarTest, WithoutASinkDragsStillWork) {
  slider_->InitSliderBar("sl/track", "sl/thumb");
  root_.LButtonDown(Mouse(65, 45, kLeft));
  root_.MouseMoved(Mouse(75, 45, kLeft));
  root_.LButtonUp(Mouse(75, 45));
  EXPECT_EQ(slider_->GetValue(), 50);
}

TEST_F(SliderBarTest, ASecondInitHooksTheRootOnce) {
  Init();
  slider_->InitSliderBar("sl/track", "sl/thumb");
  root_.LButtonDown(Mouse(65, 45, kLeft));
  root_.MouseMoved(Mouse(70, 45, kLeft));
  EXPECT_EQ(sink_.sliders.size(), 1u);
  root_.LButtonUp(Mouse(70, 45));
  EXPECT_EQ(sink_.sliders.size(), 2u);
}

TEST_F(SliderBarTest, TheDestructorTakesItsCallbacksOffTheRoot) {
  Init();
  root_.LButtonDown(Mouse(65, 45, kLeft));
  EXPECT_TRUE(slider_->IsDragging());
  slider_.reset();
  // Nothing is left on the hub to call the destroyed slider.
  EXPECT_EQ(ui_->FireEvent(NEngine::EVT_MOVE, Mouse(70, 45, kLeft)), NEngine::TR_UNHANDLED);
  EXPECT_EQ(ui_->FireEvent(NEngine::EVT_LUP, Mouse(70, 45)), NEngine::TR_UNHANDLED);
  root_.MouseMoved(Mouse(70, 45, kLeft));
  root_.LButtonUp(Mouse(70, 45));
  EXPECT_TRUE(sink_.sliders.empty());
}

TEST_F(SliderBarTest, NullNamesBuildNothing) {
  slider_->InitSliderBar(nullptr, "sl/thumb");
  slider_->InitSliderBar("sl/track", nullptr);
  EXPECT_EQ(slider_->GetChildCount(), 0u);
  EXPECT_EQ(slider_->GetValue(), 0);
  // Without a track the value given stays the slider's value.
  slider_->SetValue(75);
  EXPECT_EQ(slider_->GetValue(), 75);
  EXPECT_EQ(ui_->FireEvent(NEngine::EVT_MOVE, Mouse(70, 45)), NEngine::TR_UNHANDLED);
}

TEST_F(SliderBarTest, ACopyKeepsTheThumbButHooksNothing) {
  Init();
  slider_->SetValue(30);
  CSliderBar copy(*slider_);
  EXPECT_EQ(copy.GetValue(), 30);
  EXPECT_EQ(copy.GetTravel(), 100.0f);
  EXPECT_EQ(copy.GetChildCount(), 0u);
}

}  // namespace
