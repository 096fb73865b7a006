// Progress bars on screen: whole-bar pictures before the first step, steps at and beyond their
// bounds, parts of a total, the one-step advance that stops at full, resets, vertical bars, and
// the front picture's mouse events relayed by the bar.
#include "engine/widgets/process_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CProcessBar;
using NEngine::PROCESS_HORIZONTAL;
using NEngine::PROCESS_VERTICAL;
using qvtest::Mouse;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBack = 0x404040;
constexpr uint32_t kFront = 0xC0C0C0;

// A bar of ten 10 x 10 cells (cell n in CellColour(n)) over a 120 x 20 back at (20, 20); the bar
// image sits at (10, 5) in the progress bar, so bar pixel x is screen x 30 + x.
class ProcessBarTest : public qvtest::WidgetSceneTest {
 protected:
  // The horizontal strip is one row of ten cells, 100 x 10; the vertical one is ten rows, 10 x
  // 100, so row y of it lies in cell y / 10. Back and front are both 120 x 20, the area the bar
  // sits in.
  void SetUp() override {
    WidgetSceneTest::SetUp();
    // A fatal failure in the base set-up leaves no scene to add pictures to, so the rest is
    // skipped.
    if (HasFatalFailure()) return;
    AddStrip("bar/bar", 1, 10, 10, 10);
    AddStrip("bar/vbar", 10, 1, 10, 10);
    AddSolid("bar/back", 120, 20, kBack);
    AddSolid("bar/front", 120, 20, kFront);
    bar_._SetPos(SPoint(20, 20));
    root_.AddChild(&bar_);
  }
  void TearDown() override {
    // Moving the mouse out ends any hover begun by a mouse test before the scene is torn down.
    root_.MouseLeaved(Mouse(0, 0));
    WidgetSceneTest::TearDown();
  }
  void AddSolid(const std::string& name, int width, int height, uint32_t colour) {
    // The pixel count is formed in size_t, so width * height is not multiplied as int.
    AddPicture(name, Texture(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)),
               static_cast<float>(width), static_cast<float>(height));
  }
  void CreateHorizontal(float width = 100, unsigned long steps = 10) {
    bar_.Create("bar/back", "bar/bar", SRect(0, 0, width, 10), steps, PROCESS_HORIZONTAL, "");
    // With the bar image at (10, 5) inside the bar at (20, 20), its ten rows are screen rows 25 to
    // 34, so row 30 is the middle one that ShownLength reads.
    bar_.SetImgPos(SPoint(10, 5));
  }
  // The number of bar pixels shown on the bar's middle row, checked to be cells from the left.
  int ShownLength() {
    Draw();
    int length = 0;
    while (length < 110 && Pixel(30 + length, 30) == qvtest::CellColour(length / 10)) ++length;
    // The first pixel that is not its cell's colour must be the back, so a bar cut inside a cell
    // fails here: for a bar of 30, pixel 60 must be kBack.
    EXPECT_EQ(Pixel(30 + length, 30), kBack) << "after " << length << " pixels";
    return length;
  }

  qvtest::EventRecorder recorder_;
  CProcessBar bar_;
};

TEST_F(ProcessBarTest, CreateLayersTheImagesAndShowsTheWholeBarUntilTheFirstStep) {
  CreateHorizontal();
  ASSERT_EQ(bar_.GetChildCount(), 2u);
  EXPECT_EQ(bar_.GetChildAt(0), bar_.GetBackImage());
  EXPECT_EQ(bar_.GetChildAt(1), bar_.GetBarImage());
  EXPECT_EQ(bar_.GetFrontImage(), nullptr);
  EXPECT_EQ(bar_.GetBarImage()->_GetSize(), SSize(100, 10));
  // The step is the width over the steps: 100 / 10 = 10.
  EXPECT_EQ(bar_.GetStep(), 10);
  EXPECT_EQ(bar_.GetSteps(), 10u);
  // The current length starts at 0 even though the whole bar shows, as the next line checks.
  EXPECT_EQ(bar_.GetCurrentLength(), 0.0f);
  EXPECT_EQ(ShownLength(), 100);
  // The back's 120 x 20 = 2400 pixels, less the 100 x 10 the bar covers, leave 1400 of the back
  // colour.
  EXPECT_EQ(CountPixels(kBack), 120 * 20 - 100 * 10);
}

struct StepCase {
  unsigned long n;
  int shown;
};

TEST_F(ProcessBarTest, StepItShowsNStepsAndIgnoresMoreThanTheSteps) {
  CreateHorizontal();
  // The cases run in order on one bar, so an ignored count keeps what the previous case showed: 11
  // after 3 stays at 30, and 4294967295 after 10 stays at 100.
  const StepCase cases[] = {{3, 30}, {11, 30}, {10, 100}, {4294967295ul, 100}, {0, 0}, {1, 10}, {9, 90}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.n);
    bar_.StepIt(c.n);
    EXPECT_EQ(ShownLength(), c.shown);
    EXPECT_EQ(bar_.GetBarImage()->_GetSize(), SSize(static_cast<float>(c.shown), 10));
    // Counted steps change the image width but not the current length.
    EXPECT_EQ(bar_.GetCurrentLength(), 0.0f);
  }
}

struct PartCase {
  unsigned long total, done;
  int shown;
};

TEST_F(ProcessBarTest, StepItOfATotalShowsTheDonePartCutToTheTotal) {
  CreateHorizontal();
  // The shown part is whole steps of done / total, with done cut to total: 1/3 gives 3.33 steps,
  // so 30; 797/798 gives 9.99, so 90; 20/10 gives 100; a zero total and 1 of 4294967295 show
  // nothing.
  const PartCase cases[] = {{0, 5, 0}, {10, 20, 100}, {20, 10, 50}, {3, 1, 30}, {7, 7, 100},
                            {798, 797, 90}, {4294967295ul, 1, 0}, {0, 0, 0}};
  for (const PartCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << "/" << c.total);
    // Filling the bar first makes each case start from 100, so a result of 0 is seen as a change.
    bar_.StepIt(10);
    bar_.StepIt(c.total, c.done);
    EXPECT_EQ(ShownLength(), c.shown);
  }
}

TEST_F(ProcessBarTest, OneStepAdvancesStopAtTheFullWidth) {
  // 105 pixels in 10 steps: whole steps of 10, and the last advance passes the width.
  CreateHorizontal(105, 10);
  // 105 / 10 = 10.5, kept as a whole step of 10.
  EXPECT_EQ(bar_.GetStep(), 10);
  // Reset empties the horizontal bar that Create showed whole.
  bar_.ReSetIt();
  EXPECT_EQ(ShownLength(), 0);
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    bar_.StepIt();
    // Advance 11 would reach 110, past the width, so the length stops at 105 and stays there at
    // advance 12, while the screen shows the strip's 100 pixels.
    EXPECT_EQ(bar_.GetCurrentLength(), k <= 10 ? 10.0f * k : 105.0f);
    EXPECT_EQ(ShownLength(), k <= 10 ? 10 * k : 100);
  }
  bar_.ReSetIt();
  // Reset also zeroes the length, so advancing starts again from the first step.
  EXPECT_EQ(bar_.GetCurrentLength(), 0.0f);
  EXPECT_EQ(ShownLength(), 0);
  bar_.StepIt();
  EXPECT_EQ(ShownLength(), 10);
}

TEST_F(ProcessBarTest, TheRectangleIsReadAsPositionAndSize) {
  // SRect(5, 5, 80, 10) gives an 80 x 10 bar, so its last two values are a size: 80 over 4 steps
  // is 20 each. An empty back name adds no back image.
  bar_.Create("", "bar/bar", SRect(5, 5, 80, 10), 4, PROCESS_HORIZONTAL, "");
  EXPECT_EQ(bar_.GetBarImage()->_GetSize(), SSize(80, 10));
  EXPECT_EQ(bar_.GetStep(), 20);
  EXPECT_EQ(bar_.GetBackImage(), nullptr);
  EXPECT_EQ(bar_.GetChildCount(), 1u);
}

TEST_F(ProcessBarTest, ZeroStepsCountAsOneAndSetStepTakesZeroAsOne) {
  bar_.Create("", "bar/bar", SRect(0, 0, 100, 10), 0, PROCESS_HORIZONTAL, "");
  EXPECT_EQ(bar_.GetSteps(), 1u);
  // With one step, a step is the whole width of 100.
  EXPECT_EQ(bar_.GetStep(), 100);
  bar_.SetStep(0);
  EXPECT_EQ(bar_.GetStep(), 1);
  bar_.SetStep(25);
  EXPECT_EQ(bar_.GetStep(), 25);
  // StepIt(1) shows one step of the size just set, 25 x 10.
  bar_.StepIt(1);
  EXPECT_EQ(bar_.GetBarImage()->_GetSize(), SSize(25, 10));
}

TEST_F(ProcessBarTest, VerticalBarsKeepTheirBottomAsTheStepsGrow) {
  bar_.Create("", "bar/vbar", SRect(0, 0, 10, 100), 10, PROCESS_VERTICAL, "");
  // A vertical bar starts at its full height, 100, where a horizontal one starts at 0.
  EXPECT_EQ(bar_.GetCurrentLength(), 100.0f);
  NEngine::CDxImage* image = bar_.GetBarImage();
  // Three steps of 10 take 30 rows off the top: the image moves down to y 30 and is 70 high, its
  // bottom still at 100, and the clip shows rows 30 to 99 of the picture.
  bar_.StepIt(3);
  EXPECT_EQ(image->_GetPos(), SPoint(0, 30));
  EXPECT_EQ(image->_GetSize(), SSize(10, 70));
  EXPECT_EQ(image->GetCliperRect(), NEngine::CRect(0, 30, 10, 100));
  Draw();
  // Bar pixel row y is screen row 20 + y; rows 30..99 show cells 3..9 where they belong.
  EXPECT_EQ(Pixel(25, 49), kWhite);
  EXPECT_EQ(Pixel(25, 50), qvtest::CellColour(3));
  EXPECT_EQ(Pixel(25, 119), qvtest::CellColour(9));
  EXPECT_EQ(Pixel(25, 120), kWhite);
  // 11 is more than the 10 steps, so the bar keeps 70; all 10 steps leave nothing.
  bar_.StepIt(11);
  EXPECT_EQ(image->_GetSize(), SSize(10, 70));
  bar_.StepIt(10);
  EXPECT_EQ(image->_GetSize(), SSize(10, 0));
  // Reset refills a vertical bar to its whole height at y 0.
  bar_.ReSetIt();
  EXPECT_EQ(image->_GetPos(), SPoint(0, 0));
  EXPECT_EQ(image->_GetSize(), SSize(10, 100));
  EXPECT_EQ(image->GetCliperRect(), NEngine::CRect(0, 0, 10, 100));
  EXPECT_EQ(bar_.GetCurrentLength(), 100.0f);
}

TEST_F(ProcessBarTest, OneStepVerticalAdvancesShrinkTheBarAndStopAtEmpty) {
  bar_.Create("", "bar/vbar", SRect(0, 0, 10, 100), 4, PROCESS_VERTICAL, "");
  EXPECT_EQ(bar_.GetStep(), 25);
  NEngine::CDxImage* image = bar_.GetBarImage();
  bar_.ReSetIt();
  bar_.StepIt();
  // One advance takes one step of 25 off: 100 to 75, clipped from row 25.
  EXPECT_EQ(bar_.GetCurrentLength(), 75.0f);
  EXPECT_EQ(image->GetCliperRect(), NEngine::CRect(0, 25, 10, 100));
  EXPECT_EQ(image->_GetSize(), SSize(10, 75));
  EXPECT_EQ(image->_GetPos(), SPoint(0, 0));
  // Five more advances go 50, 25, 0 and then stay at 0.
  for (int k = 0; k < 5; ++k) bar_.StepIt();
  EXPECT_EQ(bar_.GetCurrentLength(), 0.0f);
  EXPECT_EQ(image->_GetSize(), SSize(10, 0));
  Draw();
  // The empty bar, with no back or front, leaves every pixel of the scene white.
  EXPECT_EQ(CountPixels(kWhite), qvtest::kBackWidth * qvtest::kBackHeight);
}

TEST_F(ProcessBarTest, TheFrontCentresTheBarAndItsMouseEventsAreRelayed) {
  bar_.Create("bar/back", "bar/bar", SRect(0, 0, 100, 10), 10, PROCESS_HORIZONTAL, "bar/front");
  ASSERT_EQ(bar_.GetChildCount(), 3u);
  EXPECT_EQ(bar_.GetChildAt(2), bar_.GetFrontImage());
  // Without SetImgPos the bar is centred in the front: (120 - 100) / 2 = 10 and (20 - 10) / 2 = 5.
  EXPECT_EQ(bar_.GetBarImage()->_GetPos(), SPoint(10, 5));
  EXPECT_TRUE(bar_._GetEnableMouse());
  EXPECT_TRUE(bar_.GetFrontImage()->_GetEnableMouse());
  Draw();
  // The front is drawn over the bar.
  EXPECT_EQ(CountPixels(kFront), 120 * 20);

  // The bar fires the events itself; their object stays the front image.
  recorder_.Watch(&bar_, "P");
  // Screen (50, 30) lies over the front, which spans x 20 to 140 and y 20 to 40; the event keeps
  // that x.
  root_.MouseMoved(Mouse(50, 30));
  ASSERT_EQ(recorder_.mouseEvents.size(), 1u);
  EXPECT_STREQ(recorder_.mouseEvents[0].m_strEventName.c_str(), "EVT_MOVE");
  EXPECT_EQ(recorder_.mouseEvents[0].m_pObject, bar_.GetFrontImage());
  EXPECT_EQ(recorder_.mouseEvents[0].m_fX, 50.0f);
  // (180, 120) is outside the bar, so the bar reports the leave.
  root_.MouseMoved(Mouse(180, 120));
  ASSERT_EQ(recorder_.mouseEvents.size(), 2u);
  EXPECT_STREQ(recorder_.mouseEvents[1].m_strEventName.c_str(), "EVT_LEAVE");
  EXPECT_EQ(recorder_.mouseEvents[1].m_pObject, bar_.GetFrontImage());
}

TEST_F(ProcessBarTest, PositionsMoveOnlyTheImagesThatExist) {
  // Before Create there are no images: the position setters, steps and reset change nothing and
  // add no children.
  bar_.SetImgPos(SPoint(1, 1));
  bar_.SetBakPos(SPoint(1, 1));
  bar_.SetFrontPos(SPoint(1, 1));
  bar_.StepIt(1);
  bar_.StepIt();
  bar_.ReSetIt();
  EXPECT_EQ(bar_.GetChildCount(), 0u);
  bar_.Create("bar/back", "bar/bar", SRect(0, 0, 100, 10), 10, PROCESS_HORIZONTAL, "bar/front");
  bar_.SetBakPos(SPoint(3, 4));
  bar_.SetFrontPos(SPoint(5, 6));
  // Set after Create, the image position replaces the centring the front gave.
  bar_.SetImgPos(SPoint(7, 8));
  EXPECT_EQ(bar_.GetBackImage()->_GetPos(), SPoint(3, 4));
  EXPECT_EQ(bar_.GetFrontImage()->_GetPos(), SPoint(5, 6));
  EXPECT_EQ(bar_.GetBarImage()->_GetPos(), SPoint(7, 8));
}

TEST_F(ProcessBarTest, ASecondCreateReplacesTheImages) {
  CreateHorizontal();
  // The second Create drops the old back and bar and keeps only what it names; 50 / 5 = 10 per
  // step.
  bar_.Create("", "bar/bar", SRect(0, 0, 50, 10), 5, PROCESS_HORIZONTAL, "");
  EXPECT_EQ(bar_.GetChildCount(), 1u);
  EXPECT_EQ(bar_.GetBackImage(), nullptr);
  EXPECT_EQ(bar_.GetStep(), 10);
  EXPECT_EQ(bar_.GetBarImage()->_GetSize(), SSize(50, 10));
}

}  // namespace
