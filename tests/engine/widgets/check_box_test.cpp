// Check boxes driven through the root as the engine drives them: clicks on the press area flip
// the state, show its cell and fire "EVT_LCLICK" from the box; disabled boxes and the ticked box
// of a bound pair ignore clicks; the label and a widened press area.
#include "engine/widgets/check_box.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CCheckBox;
using qvtest::Mouse;

// Puts two CCheckBox widgets side by side under root_ and clicks them through root_'s mouse entry
// points. Checks cover the ticked state, the events recorded under tags "A" and "B", and the cell
// drawn at each box's centre. InitCheck builds the children: the picture, the press area and, for
// a non-empty label, a CDxText. The press area is what catches clicks, so its size decides where a
// click counts. Pair tests bind each box to the other before clicking.
constexpr UINT kLeft = 0x0001;
constexpr uint32_t kWhite = 0xFFFFFF;

// Boxes of 16 x 16 cells (unticked cell 0, ticked cell 1) at (10, 10) and (60, 10).
class CheckBoxTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Two 16 × 16 cells: 0 is unticked, 1 ticked.
    AddStrip("box/check", 1, 2, 16, 16);
    first_._SetPos(SPoint(10, 10));
    second_._SetPos(SPoint(60, 10));
    root_.AddChild(&first_);
    root_.AddChild(&second_);
    recorder_.Watch(&first_, "A");
    recorder_.Watch(&second_, "B");
  }
  void TearDown() override {
    // Clears any hover or press the test left routed through root_.
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(199, 149));
    root_.MouseLeaved(Mouse(0, 0));
    WidgetSceneTest::TearDown();
  }
  void Click(float x, float y) {
    // Move, press and release at one point, in the order the engine delivers them.
    root_.MouseMoved(Mouse(x, y));
    root_.LButtonDown(Mouse(x, y, kLeft));
    root_.LButtonUp(Mouse(x, y));
  }
  // The cell drawn at a box's centre: 0, 1, or -1 for anything else.
  int ShownCell(float boxX) {
    // boxX + 8 and y 18 are the centre of a 16-pixel cell in a box placed at y 10.
    const uint32_t colour = Pixel(static_cast<int>(boxX) + 8, 18);
    for (int n = 0; n < 2; ++n)
      if (colour == qvtest::CellColour(n)) return n;
    return -1;
  }

  CCheckBox first_;
  CCheckBox second_;
  qvtest::EventRecorder recorder_;
};

TEST_F(CheckBoxTest, InitShowsTheUntickedCellWithAOneCellPressArea) {
  EXPECT_EQ(first_.GetCheck(), 0);
  EXPECT_EQ(first_.IsEnabled(), 1);
  first_.InitCheck("box/check", "", SSize(50, 16));
  EXPECT_EQ(first_.GetChildCount(), 2u);
  EXPECT_EQ(first_.GetChildAt(0), &first_.GetCheckImage());
  EXPECT_EQ(first_.GetChildAt(1), &first_.GetPressArea());
  // The press area is one cell, 16 × 16, not the 50 × 16 passed for the label.
  EXPECT_EQ(first_.GetPressArea()._GetSize(), SSize(16, 16));
  EXPECT_TRUE(first_.GetPressArea()._GetEnableMouse());
  EXPECT_TRUE(first_._GetEnableMouse());
  EXPECT_TRUE(first_.GetPressArea().IsNullImage());
  EXPECT_EQ(first_.GetCheckImage().GetCliperRect(), NEngine::CRect(0, 0, 16, 16));
  Draw();
  EXPECT_EQ(ShownCell(10), 0);
  // Only one cell is drawn.
  EXPECT_EQ(CountPixels(qvtest::CellColour(1)), 0);
  // 256 = 16 × 16: exactly one whole cell is on screen.
  EXPECT_EQ(CountPixels(qvtest::CellColour(0)), 256);
}

TEST_F(CheckBoxTest, ANullPictureBuildsNothing) {
  first_.InitCheck(nullptr, "label", SSize(50, 16));
  // Without a picture no children exist, so there is no press area and clicks do nothing.
  EXPECT_EQ(first_.GetChildCount(), 0u);
  Click(18, 18);
  EXPECT_EQ(first_.GetCheck(), 0);
  EXPECT_EQ(recorder_.Take(), "");
}

TEST_F(CheckBoxTest, ClicksFlipTheStateAndFireLClickFromTheBox) {
  first_.InitCheck("box/check", "", SSize(50, 16));
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    recorder_.mouseEvents.clear();
    // x 14 to 17 all lie within the picture's x range of 10 to 26.
    Click(14 + round, 20);
    const int expected = round % 2 == 0 ? 1 : 0;
    EXPECT_EQ(first_.GetCheck(), expected);
    EXPECT_EQ(recorder_.Take(), "A:EVT_LCLICK");
    ASSERT_EQ(recorder_.mouseEvents.size(), 1u);
    // The click is reported from the box itself, not its press area, with the click's root
    // coordinates.
    EXPECT_EQ(recorder_.mouseEvents[0].m_pObject, &first_);
    EXPECT_EQ(recorder_.mouseEvents[0].m_fX, 14.0f + round);
    EXPECT_EQ(recorder_.mouseEvents[0].m_fY, 20.0f);
    Draw();
    EXPECT_EQ(ShownCell(10), expected);
  }
  // Beside the picture nothing is pressed.
  Click(40, 18);
  // x 40 is beyond the 16-pixel press area, even though the label size is 50.
  EXPECT_EQ(first_.GetCheck(), 0);
  EXPECT_EQ(recorder_.Take(), "");
}

TEST_F(CheckBoxTest, ADisabledBoxIgnoresClicksUntilEnabledAgain) {
  first_.InitCheck("box/check", "", SSize(50, 16));
  first_.SetEnable(false);
  EXPECT_EQ(first_.IsEnabled(), 0);
  Click(18, 18);
  EXPECT_EQ(first_.GetCheck(), 0);
  EXPECT_EQ(recorder_.Take(), "");
  // SetCheck works while the box is disabled and the ticked cell is drawn, but clicks still
  // neither flip it nor fire.
  first_.SetCheck(1);
  Click(18, 18);
  EXPECT_EQ(first_.GetCheck(), 1);
  EXPECT_EQ(recorder_.Take(), "");
  Draw();
  EXPECT_EQ(ShownCell(10), 1);
  first_.SetEnable(true);
  Click(18, 18);
  EXPECT_EQ(first_.GetCheck(), 0);
  EXPECT_EQ(recorder_.Take(), "A:EVT_LCLICK");
}

TEST_F(CheckBoxTest, BoundBoxesBehaveAsRadioButtons) {
  first_.InitCheck("box/check", "", SSize(0, 0));
  second_.InitCheck("box/check", "", SSize(0, 0));
  first_.BindBox(&second_);
  second_.BindBox(&first_);
  first_.SetCheck(1);
  EXPECT_EQ(second_.GetCheck(), 0);
  // Clicking the unticked box ticks it and unticks its partner.
  Click(68, 18);
  EXPECT_EQ(recorder_.Take(), "B:EVT_LCLICK");
  EXPECT_EQ(first_.GetCheck(), 0);
  EXPECT_EQ(second_.GetCheck(), 1);
  Draw();
  EXPECT_EQ(ShownCell(10), 0);
  EXPECT_EQ(ShownCell(60), 1);
  // Pressing the ticked box of a pair leaves it ticked and fires nothing.
  Click(68, 18);
  EXPECT_EQ(recorder_.Take(), "");
  EXPECT_EQ(second_.GetCheck(), 1);
  // The unticked first box still takes clicks and moves the tick back.
  Click(18, 18);
  EXPECT_EQ(recorder_.Take(), "A:EVT_LCLICK");
  EXPECT_EQ(first_.GetCheck(), 1);
  EXPECT_EQ(second_.GetCheck(), 0);
  Draw();
  EXPECT_EQ(ShownCell(10), 1);
  EXPECT_EQ(ShownCell(60), 0);
}

TEST_F(CheckBoxTest, SetCheckShowsOnlyTheTwoKnownStates) {
  first_.InitCheck("box/check", "", SSize(0, 0));
  first_.SetCheck(1);
  Draw();
  EXPECT_EQ(ShownCell(10), 1);
  // 2 is stored as it is but drawn as the ticked cell; only 0 shows the unticked one.
  first_.SetCheck(2);
  EXPECT_EQ(first_.GetCheck(), 2);
  Draw();
  EXPECT_EQ(ShownCell(10), 1);
  first_.SetCheck(0);
  Draw();
  EXPECT_EQ(ShownCell(10), 0);
}

TEST_F(CheckBoxTest, TheLabelSitsRightOfThePictureAndViseEventWMakesItPressable) {
  first_.InitCheck("box/check", "记住密码", SSize(60, 16));
  // A non-empty label adds a third child, a CDxText.
  ASSERT_EQ(first_.GetChildCount(), 3u);
  NEngine::CDxText& label = first_.GetLabel();
  EXPECT_EQ(first_.GetChildAt(2), &label);
  // x 18 is right of the 16-wide picture; the label takes the size given to InitCheck.
  EXPECT_EQ(label._GetPos(), SPoint(18, 0));
  EXPECT_EQ(label._GetSize(), SSize(60, 16));
  EXPECT_EQ(label.GetColor(), 0xFF000000u);
  EXPECT_STREQ(label.GetText().c_str(), "记住密码");
  Draw();
  // The label's black text is drawn right of the picture.
  EXPECT_GT(CountPixels(0x000000), 0);
  EXPECT_EQ(Pixel(30, 5), kWhite);

  // (50, 18) is over the label but outside the 16-pixel press area, so nothing happens.
  Click(50, 18);
  EXPECT_EQ(first_.GetCheck(), 0);
  first_.ViseEventW(60);
  // ViseEventW widens the press area by the given width: 16 + 60 = 76, covering x 10 to 86.
  EXPECT_EQ(first_.GetPressArea()._GetSize(), SSize(76, 16));
  Click(50, 18);
  EXPECT_EQ(first_.GetCheck(), 1);
  EXPECT_EQ(recorder_.Take(), "A:EVT_LCLICK");
}

TEST_F(CheckBoxTest, InitTwiceListsEachChildOnce) {
  first_.InitCheck("box/check", "x", SSize(20, 16));
  first_.InitCheck("box/check", "x", SSize(20, 16));
  // A second InitCheck does not add the children again, and one click still fires one event.
  EXPECT_EQ(first_.GetChildCount(), 3u);
  Click(18, 18);
  EXPECT_EQ(recorder_.Take(), "A:EVT_LCLICK");
}

TEST_F(CheckBoxTest, SetVisibleHidesTheBoxAndItsPressArea) {
  first_.InitCheck("box/check", "", SSize(0, 0));
  first_.SetVisible(false);
  EXPECT_FALSE(first_._GetVisiable());
  Draw();
  EXPECT_EQ(ShownCell(10), -1);
  // While hidden, the press area takes no clicks either.
  Click(18, 18);
  EXPECT_EQ(first_.GetCheck(), 0);
  first_.SetVisible(true);
  Draw();
  EXPECT_EQ(ShownCell(10), 0);
}

TEST_F(CheckBoxTest, ADestroyedPartnerIsForgotten) {
  first_.InitCheck("box/check", "", SSize(0, 0));
  {
    auto partner = std::make_unique<CCheckBox>();
    partner->InitCheck("box/check", "", SSize(0, 0));
    first_.BindBox(partner.get());
    partner->BindBox(&first_);
  }
  // Destroying the partner at the end of the block cleared first_'s link to it, and SetCheck then
  // acts on first_ alone.
  EXPECT_EQ(first_.GetBindBox(), nullptr);
  first_.SetCheck(1);
  EXPECT_EQ(first_.GetCheck(), 1);
}

TEST_F(CheckBoxTest, ACopyKeepsTheStateButHearsNoClicks) {
  first_.InitCheck("box/check", "", SSize(0, 0));
  first_.SetCheck(1);
  CCheckBox copy(first_);
  EXPECT_EQ(copy.GetCheck(), 1);
  // The copy has the state but no children; its press area is added by hand below.
  EXPECT_EQ(copy.GetChildCount(), 0u);
  copy._SetPos(SPoint(100, 10));
  root_.AddChild(&copy);
  copy.AddChild(&copy.GetPressArea());
  Click(108, 18);
  // Even with its press area under the mouse, the click does not reach the copy.
  EXPECT_EQ(copy.GetCheck(), 1);
  // The local copy leaves root_ before it is destroyed, so the fixture's root keeps no pointer to
  // it.
  root_.RemoveChild(&copy);
}

}  // namespace
