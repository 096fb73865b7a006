// The match hall's frame: its caption (the command line's, or "比赛大厅") and client size, and a
// close request before the stage exists.
#include "tourney/app/circus_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/user/window.h"

namespace {

TEST(CircusFrame, AnEmptyCaptionNamesTheWindowMatchHallAt1024By738) {
  CCircusFrame frame("");
  char title[64] = {};
  GetWindowTextA(frame.GetWindowsHdwd(), title, sizeof title);
  EXPECT_STREQ(title, "比赛大厅");
  EXPECT_NE(frame.GetUIRoot(), nullptr);
  RECT render = {};
  frame.GetRenderRect(&render);
  EXPECT_EQ(render.right - render.left, 1024);
  EXPECT_EQ(render.bottom - render.top, 738);
  // Nothing to ask before the stage is built.
  frame.OnCloseWindow();
  EXPECT_EQ(frame.GetStage(), nullptr);
}

}  // namespace
