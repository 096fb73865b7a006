// The exit confirmation box and the exit window on their own: texts, places, the modal flag and
// the buttons that hide them.
#include "parlor/views/title/tips_notify.h"

#include <gtest/gtest.h>

#include "parlor/views/title/exit_extend.h"

namespace {

TEST(TipsNotifyTest, ShowTipsAsksWhetherToQuitAllAndCancelHidesIt) {
  CTipsNotify tips;
  tips.InitTipsNotify();
  EXPECT_FALSE(tips._GetVisiable());
  EXPECT_TRUE(tips.IsModeCtrl());
  EXPECT_EQ(tips._GetWidth(), CTipsNotify::kWidth);
  EXPECT_EQ(tips._GetHeight(), CTipsNotify::kHeight);
  EXPECT_EQ(tips.GetConfirmButton()._GetX(), 40);
  EXPECT_EQ(tips.GetCancelButton()._GetX(), 155);
  EXPECT_EQ(tips.GetCancelButton()._GetY(), 105);
  tips.ShowTips();
  EXPECT_TRUE(tips._GetVisiable());
  EXPECT_STREQ(tips.GetTitle().c_str(), "退出提示");
  EXPECT_STREQ(tips.GetContent().c_str(), "您有比赛正在进行中，您确定要全部退出吗？");
  EXPECT_STREQ(tips.GetIcon().GetResourceName().c_str(), "QV\\exitwnd\\normal.png");
  EXPECT_EQ(tips.GetIcon()._GetX(), 26);
  EXPECT_EQ(tips.GetIcon()._GetY(), 48);
  // The content sits between the title band and the buttons, whatever its height:
  // the integer part of ((30 + 140 - 18 - height) / 2 + 0.5).
  const float height = tips.GetContentEdit()._GetHeight();
  EXPECT_EQ(tips.GetContentEdit()._GetY(), static_cast<int>((30 + 140 - 18 - height) / 2 + 0.5f));
  EXPECT_EQ(tips.GetContentEdit()._GetX(), 75);
  // Without an engine the render area is empty: centred on (0, 0), 110 to the right.
  EXPECT_EQ(tips._GetX(), static_cast<int>(-CTipsNotify::kWidth / 2) + 110);
  tips.GetCancelButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  EXPECT_FALSE(tips._GetVisiable());
}

TEST(ExitExtendTest, BitZeroShowsTheWindowCentredAndItsCancelHidesIt) {
  CExitExtend exit;
  EXPECT_TRUE(exit.IsModeCtrl());
  exit.InitExitExtend();
  EXPECT_FALSE(exit._GetVisiable());
  EXPECT_EQ(exit._GetX(), 470);
  EXPECT_EQ(exit._GetWidth(), 248);
  EXPECT_EQ(exit._GetHeight(), 70);
  EXPECT_EQ(exit.GetSwitchButton()._GetX(), 20);
  EXPECT_EQ(exit.GetQuitButton()._GetX(), 99);
  EXPECT_EQ(exit.GetCancelButton()._GetX(), 178);
  EXPECT_EQ(exit.GetQuitButton()._GetY(), 40);
  struct Case {
    unsigned char flags;
    bool shown;
  } cases[] = {{1, true}, {2, false}, {3, true}, {0, false}};
  for (const Case& c : cases) {
    exit.ShowExitExtend(c.flags);
    EXPECT_EQ(exit._GetVisiable(), c.shown) << int(c.flags);
  }
  exit.ShowExitExtend(1);
  EXPECT_EQ(exit._GetX(), static_cast<int>(-248 / 2) + 110);
  EXPECT_EQ(exit._GetY(), -35);
  exit.GetCancelButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  EXPECT_FALSE(exit._GetVisiable());
}

}  // namespace
