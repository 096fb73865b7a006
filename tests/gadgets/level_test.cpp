// The level badge: stars, tiers and centring for levels 1 to 80 and beyond, hidden badges below
// 1, the tooltip's text, and the tooltip shown and hidden by the mouse.
#include "gadgets/level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/elements/root_container.h"
#include "platform/windows.h"
#include "tests/gadgets/gadget_scene.h"

namespace {

class LevelTest : public qvtest::GadgetSceneTest {
 protected:
  void SetUp() override {
    GadgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddStrip("QV\\kind_2\\比赛大厅等级0.5.PNG", 1, 8, 10, 18);
    AddStrip("QV\\kind_2\\游戏等级.png", 1, 8, 18, 18);
    AddStrip("QV\\Email\\邮件 tips.png", 1, 1, 24, 24);
    level_.Init(false);
  }
  // "F" for a full star, "H" for a half, "." for an empty slot.
  std::string Stars() {
    std::string out;
    for (int i = 0; i < CLevel::kStarSlots; ++i) {
      const bool full = level_.GetFullStar(i)._GetVisiable(), half = level_.GetHalfStar(i)._GetVisiable();
      out += full && half ? '?' : full ? 'F' : half ? 'H' : '.';
    }
    return out;
  }
  int ShownTier() {
    for (int i = 0; i < CLevel::kStarSlots; ++i) {
      if (level_.GetFullStar(i)._GetVisiable()) return level_.GetFullStar(i).GetIndexId();
      if (level_.GetHalfStar(i)._GetVisiable()) return level_.GetHalfStar(i).GetIndexId();
    }
    return -1;
  }

  CLevel level_;
};

TEST_F(LevelTest, InitLaysOutTheSlotsAndHidesTheTooltip) {
  EXPECT_EQ(level_._GetSize(), SSize(90, 20));
  EXPECT_EQ(level_.GetChildCount(), 11u);
  EXPECT_EQ(level_.GetChildAt(10), &level_.GetTooltip());
  for (int i = 0; i < CLevel::kStarSlots; ++i) {
    EXPECT_EQ(level_.GetHalfStar(i)._GetX(), 19.0f * i);
    EXPECT_EQ(level_.GetFullStar(i).GetColumnCount(), 8u);
  }
  EXPECT_FALSE(level_.GetTooltip()._GetVisiable());
  EXPECT_EQ(level_.GetTooltipBack()._GetPos(), SPoint(-10, 20));
  EXPECT_EQ(level_.GetTooltipBack()._GetSize(), SSize(80, 30));
  EXPECT_EQ(level_.GetTooltipText()._GetY(), 28);
  EXPECT_TRUE(level_._GetEnableMouse());
}

TEST_F(LevelTest, StarsAndTiersFollowTheLevel) {
  struct Case {
    int level;
    const char* stars;
    int tier;
    float firstX;
  } cases[] = {
      {1, "H....", 0, 38},   {2, "F....", 0, 38},   {9, "FFFFH", 0, 0},  {10, "FFFFF", 0, 0}, {11, "H....", 1, 38},
      {19, "FFFFH", 1, 0},   {20, "FFFFF", 1, 0},   {21, "H....", 2, 38}, {35, "FFH..", 3, 19}, {71, "H....", 7, 38},
      {80, "FFFFF", 7, 0},   {95, "FFFFF", 7, 0},
  };
  for (const Case& c : cases) {
    level_.SetLevel(c.level);
    EXPECT_TRUE(level_._GetVisiable()) << c.level;
    EXPECT_EQ(Stars(), c.stars) << c.level;
    EXPECT_EQ(ShownTier(), c.tier) << c.level;
    EXPECT_EQ(level_.GetFullStar(0)._GetX(), c.firstX) << c.level;
    EXPECT_EQ(level_.GetHalfStar(0)._GetX(), c.firstX) << c.level;
    EXPECT_EQ(level_.GetLevel(), c.level > 80 ? 80 : c.level);
  }
  EXPECT_STREQ(level_.GetTooltipText().GetText().c_str(), "等级：95");
}

TEST_F(LevelTest, LevelsBelowOneLeaveTheBadgeHidden) {
  level_.SetLevel(12);
  for (int level : {0, -3}) {
    level_.SetLevel(level);
    EXPECT_FALSE(level_._GetVisiable()) << level;
    EXPECT_EQ(level_.GetLevel(), 12);
    EXPECT_STREQ(level_.GetTooltipText().GetText().c_str(), ("等级：" + std::to_string(level)).c_str());
  }
}

TEST_F(LevelTest, TheTooltipShowsWhileTheMouseIsOverTheBadge) {
  level_._SetPos(SPoint(10, 10));
  ui_->AddGameLevel(&level_);
  level_.SetLevel(30);
  ui_->MouseMoved(qvtest::Mouse(20, 15));
  EXPECT_TRUE(level_.GetTooltip()._GetVisiable());
  ui_->MouseMoved(qvtest::Mouse(150, 120));
  EXPECT_FALSE(level_.GetTooltip()._GetVisiable());
}

TEST_F(LevelTest, ACopyTakesTheLevelAndHasItsOwnParts) {
  level_.SetLevel(44);
  CLevel copy(level_);
  EXPECT_EQ(copy.GetLevel(), 44);
  EXPECT_EQ(copy.GetChildCount(), 11u);
  EXPECT_EQ(copy.GetChildAt(0), &copy.GetHalfStar(0));
  copy.SetLevel(3);
  EXPECT_EQ(level_.GetLevel(), 44);
}

// The tooltip follows the cursor inside the engine's 1024 x 768 window, turning to the left of
// it near the right edge and above it near the bottom.
class LevelTooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    ASSERT_TRUE(engine_.InitEngine(&root_));
    window_ = engine_.GetWindowsHdwd();
    ASSERT_NE(window_, nullptr);
    root_.AddChild(&level_);
    level_.Init(false);
    level_.SetLevel(5);
  }
  void TearDown() override { root_.RemoveAllChild(); }
  // Puts the pointer at client coordinates of the main window and moves the mouse over the badge.
  void MoveTo(int x, int y) {
    POINT screen{x, y};
    ClientToScreen(window_, &screen);
    SetCursorPos(screen.x, screen.y);
    NEngine::SMouseEvent e;
    e.m_fX = static_cast<float>(x);
    e.m_fY = static_cast<float>(y);
    level_.OnMouseMoved(e);
  }

  qvtest::TestEngine engine_;
  NEngine::CDxRootContainer root_;
  HWND window_ = nullptr;
  CLevel level_;
};

TEST_F(LevelTooltipTest, TheTooltipTurnsAwayFromTheRightAndBottomEdges) {
  // The background's size as laid out (without its picture, the nine parts keep their borders).
  const float w = level_.GetTooltipBack()._GetWidth(), h = level_.GetTooltipBack()._GetHeight();
  const int lastRight = static_cast<int>(1024 - w) - 11, lastBelow = static_cast<int>(768 - h) - 11;
  struct Case {
    int x, y;
    SPoint tooltip;
  } cases[] = {
      {100, 100, SPoint(110, 100)},                             // right of the cursor, at its height
      {lastRight, 100, SPoint(lastRight + 10.0f, 100)},         // still to the right
      {lastRight + 1, 100, SPoint(lastRight + 1 - w - 10, 100)},  // to the left
      {100, lastBelow, SPoint(110, static_cast<float>(lastBelow))},
      {100, lastBelow + 1, SPoint(110, lastBelow + 1 - h - 10)},  // above
  };
  for (const Case& c : cases) {
    MoveTo(c.x, c.y);
    EXPECT_TRUE(level_.GetTooltip()._GetVisiable()) << c.x << "," << c.y;
    EXPECT_EQ(level_.GetTooltip()._GetPos(), c.tooltip) << c.x << "," << c.y;
  }
  NEngine::SMouseEvent leave;
  level_.OnMouseLeave(leave);
  EXPECT_FALSE(level_.GetTooltip()._GetVisiable());
}

}  // namespace
