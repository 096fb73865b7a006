// What the match hall relies on of Engine's controls, checked on the real classes with the mouse
// at the scene root: a button's cells for each state and its click, a check box ticked before
// its click is heard, a slider's value and its sink while dragged, and a scroll view's change of
// place on the wheel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "engine/resources/resource_types.h"
#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "engine/widgets/slider_bar.h"
#include "platform/backend/renderer.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/plain_pictures.h"
#include "tests/engine/support/test_engine.h"

namespace {

using NEngine::TResult;

class EngineControlsContract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.InitEngine(&root_));
    // Plain pictures of the controls' sizes: a cell is told by its clip rectangle.
    const qvtest::PlainPictures pictures = {
        {"circus\\contract\\btn3.png", {90, 20}}, {"circus\\contract\\btn5.png", {150, 20}},
        {"circus\\contract\\check.png", {40, 20}}, {"circus\\contract\\track.png", {210, 10}},
        {"circus\\contract\\thumb.png", {20, 10}},
    };
    qvtest::LoadPlainPictures(engine_, "controls-contract", pictures, 0xFF808040u);
    MoveTo(1, 1);
  }
  void MoveTo(float x, float y) { root_.MouseMoved(qvtest::Mouse(x, y)); }
  void Down(float x, float y) { root_.LButtonDown(qvtest::Mouse(x, y, 0x0001)); }
  void Up(float x, float y) { root_.LButtonUp(qvtest::Mouse(x, y)); }
  void Click(float x, float y) {
    MoveTo(x, y);
    Down(x, y);
    Up(x, y);
  }
  // The cell a strip of cells `width` wide shows.
  static int Cell(NEngine::CDxImage& image, int width) { return image.GetCliperRect().left / width; }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
};

struct ClickListener {
  TResult OnClick(const NEngine::CEventArgs&) {
    ++clicks;
    if (box) checkSeen = box->GetCheck();
    return NEngine::TR_HANDLED;
  }
  int clicks = 0;
  NEngine::CCheckBox* box = nullptr;
  int checkSeen = -1;
};

// Cells normal, hover, pressed, fourth, disabled; a state past the strip shows its last cell.
TEST_F(EngineControlsContract, AButtonShowsTheCellOfItsStateAndClicksOnDownAndUp) {
  NEngine::CButton three, five;
  three.Init("circus\\contract\\btn3.png", 3, NEngine::BTN_RES_HORIZONTAL);
  five.Init("circus\\contract\\btn5.png", 5, NEngine::BTN_RES_HORIZONTAL);
  three._SetPos(SPoint(100, 100));
  five._SetPos(SPoint(100, 200));
  root_.AddSuboLevel(&three);
  root_.AddSuboLevel(&five);
  ClickListener heard;
  three.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&ClickListener::OnClick, &heard));
  EXPECT_EQ(three._GetWidth(), 30) << "one cell wide";
  EXPECT_EQ(Cell(three, 30), 0);
  MoveTo(110, 110);
  EXPECT_EQ(Cell(three, 30), 1) << "hover";
  Down(110, 110);
  EXPECT_EQ(Cell(three, 30), 2) << "pressed";
  Up(110, 110);
  EXPECT_EQ(heard.clicks, 1);
  EXPECT_EQ(Cell(three, 30), 1) << "released: hover";
  MoveTo(1, 1);
  EXPECT_EQ(Cell(three, 30), 0) << "left";
  // A press that ends away from the button is no click.
  MoveTo(110, 110);
  Down(110, 110);
  MoveTo(1, 1);
  Up(1, 1);
  EXPECT_EQ(heard.clicks, 1);
  three.SetEnable(false);
  EXPECT_EQ(Cell(three, 30), 2) << "a 3-cell button shows its pressed cell disabled";
  Click(110, 110);
  EXPECT_EQ(heard.clicks, 1) << "disabled, no click";
  five.SetEnable(false);
  EXPECT_EQ(Cell(five, 30), 4);
  three.SetEnable(true);
  three.SetVisible(false);
  Click(110, 110);
  EXPECT_EQ(heard.clicks, 1) << "hidden, no click";
}

// The box is ticked (or cleared) before the handler of its click runs.
TEST_F(EngineControlsContract, ACheckBoxTogglesBeforeItsClickIsHeard) {
  NEngine::CCheckBox box;
  box.InitCheck("circus\\contract\\check.png", "静音", SSize(40, 20));
  box._SetPos(SPoint(300, 300));
  root_.AddSuboLevel(&box);
  ClickListener heard;
  heard.box = &box;
  box.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&ClickListener::OnClick, &heard));
  EXPECT_EQ(box.GetCheck(), 0);
  Click(305, 305);
  EXPECT_EQ(heard.clicks, 1);
  EXPECT_EQ(heard.checkSeen, 1) << "ticked when the handler looks";
  Click(305, 305);
  EXPECT_EQ(heard.checkSeen, 0);
  box.SetCheck(1);
  EXPECT_EQ(box.GetCheck(), 1);
  EXPECT_EQ(heard.clicks, 2) << "setting it is no click";
}

struct SliderListener : NEngine::ISliderSink {
  bool OnSliderChange(NEngine::CSliderBar* slider) override {
    values.push_back(slider->GetValue());
    from = slider;
    return false;
  }
  std::vector<int> values;
  NEngine::CSliderBar* from = nullptr;
};

// The value is the thumb's place in per cent; the sink hears the drag and its release, with the
// slider itself; a null sink is ignored.
TEST_F(EngineControlsContract, ASliderTellsItsSinkWhileDraggedAndKeepsItsValue) {
  NEngine::CSliderBar slider;
  root_.AddSuboLevel(&slider);
  slider.InitSliderBar("circus\\contract\\track.png", "circus\\contract\\thumb.png");
  slider._SetPos(SPoint(100, 400));
  SliderListener sink;
  slider.SetSliderSink(&sink);
  slider.SetSliderSink(nullptr);
  slider.SetValue(60);
  EXPECT_EQ(slider.GetValue(), 60);
  EXPECT_TRUE(sink.values.empty()) << "SetValue tells the sink nothing";
  MoveTo(105, 405);
  Down(105, 405);
  MoveTo(155, 405);
  Up(155, 405);
  ASSERT_GE(sink.values.size(), 2u) << "the drag and its release";
  EXPECT_EQ(sink.from, &slider);
  EXPECT_EQ(sink.values.back(), slider.GetValue());
  EXPECT_GT(slider.GetValue(), 0);
  EXPECT_LT(slider.GetValue(), 60);
  slider.SetValue(100);
  EXPECT_EQ(slider.GetValue(), 100);
}

struct ScrollListener {
  TResult OnScroll(const NEngine::CEventArgs& args) {
    const auto* event = dynamic_cast<const NEngine::EventScrollChanged*>(&args);
    if (event) offsets.push_back(event->m_fY);
    return NEngine::TR_HANDLED;
  }
  std::vector<float> offsets;
};

// The wheel over a scroll view with a taller client moves it: "SCROLL_CHANGED_V" with the
// client's vertical offset, 0 or negative.
TEST_F(EngineControlsContract, AScrollViewTellsItsVerticalOffsetOnTheWheel) {
  NEngine::CScrollCtrlEx view;
  root_.AddSuboLevel(&view);
  ASSERT_TRUE(view.ScrollCreate("circus\\contract\\scroll", NEngine::SCROLL_VERTICAL, false));
  ASSERT_TRUE(view.SetScrollRect(SRect(0, 0, 200, 100)));
  view._SetPos(SPoint(500, 100));
  NEngine::CDxElement row;
  row._SetSize(SSize(180, 400));
  ASSERT_TRUE(view.AddClientChild(&row));
  ASSERT_TRUE(view.SetClientSize(SSize(180, 400), false, SPoint(0, 0)));
  ScrollListener heard;
  view.HookEvent(NEngine::SCROLL_CHANGED_V, NEngine::TCallBack(&ScrollListener::OnScroll, &heard));
  MoveTo(550, 150);
  NEngine::SMouseEvent wheel = qvtest::Mouse(550, 150);
  wheel.m_nWheel = -120;
  view.OnMouseWheeled(wheel);
  ASSERT_FALSE(heard.offsets.empty());
  EXPECT_LT(heard.offsets.back(), 0) << "down the client: a negative offset";
  wheel.m_nWheel = 1200;
  view.OnMouseWheeled(wheel);
  EXPECT_EQ(heard.offsets.back(), 0) << "back at the top";
}

}  // namespace
