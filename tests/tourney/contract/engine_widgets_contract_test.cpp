// What the match hall relies on of Engine's widgets: the progress bar's share of done over total
// (done cut to total), the number image's refusal of an empty strip, and the titled tip window's
// active state.
#include <gtest/gtest.h>

#include "engine/widgets/number_image.h"
#include "engine/widgets/process_bar.h"
#include "engine/widgets/tip_control.h"

namespace {

TEST(EngineWidgetsContract, TheProgressBarShowsDoneOverTotalWithDoneCutToTotal) {
  NEngine::CProcessBar bar;
  bar.Create("", "circus\\missing_bar.png", SRect(0, 0, 200, 10), 100, NEngine::PROCESS_HORIZONTAL, "");
  bar.ReSetIt();
  // 100 steps of 2 pixels: 50 of 119 is 42 steps.
  bar.StepIt(119, 50);
  EXPECT_EQ(bar.GetBarImage()->_GetWidth(), 84);
  bar.StepIt(119, 500);
  EXPECT_EQ(bar.GetBarImage()->_GetWidth(), 200) << "done is cut to total";
  bar.StepIt(0, 5);
  EXPECT_EQ(bar.GetBarImage()->_GetWidth(), 0) << "a total of 0 shows none";
}

TEST(EngineWidgetsContract, ANumberStripOfNoRowsIsRefused) {
  NEngine::CNumberImage number;
  EXPECT_FALSE(number.initImage("circus\\common\\Gold.png", 0, 1, 10, false, false, 1));
  EXPECT_EQ(number.GetSlotCount(), 0);
  EXPECT_TRUE(number.initImage("circus\\common\\Gold.png", 11, 1, 10, false, false, 1));
  EXPECT_EQ(number.GetSlotCount(), 10);
}

TEST(EngineWidgetsContract, TheTitledTipIsActiveWhileShownAndStyleTwoHidesIt) {
  NEngine::CTipControlEx tip;
  tip.InitTipControl("circus\\TIPS1.PNG");
  EXPECT_FALSE(tip.IsTipActive());
  EXPECT_TRUE(tip.ShowTipControl("标题", "内容", 7));
  EXPECT_TRUE(tip.IsTipActive());
  tip.ShowTipControl(2);
  EXPECT_FALSE(tip.IsTipActive());
}

}  // namespace
