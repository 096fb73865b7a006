// Tool buttons of both title bars: what each command makes of the hover animation, the frames
// shown on hover, leave and press, and the event that carries the button to its title bar.
#include "toolbar/btn_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/toolbar/tool_scene.h"

namespace {

using qvtest::Mouse;

constexpr UINT kLeft = 0x0001;

// Hears the tool event and keeps the button it named.
class ToolListener {
 public:
  NEngine::TResult OnTool(const NEngine::CEventArgs& args) {
    const auto& event = dynamic_cast<const NEngine::CObjectEvent<CBtnTool>&>(args);
    typeName = event.GetTypeName().c_str();
    fired.push_back(event.m_pObject);
    return NEngine::TR_HANDLED;
  }
  std::vector<CBtnTool*> fired;
  std::string typeName;
};

class BtnToolTest : public qvtest::ToolSceneTest {
 protected:
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(299, 199));
    root_.MouseLeaved(Mouse(0, 0));
    ToolSceneTest::TearDown();
  }
  // A button of tool row `index` at (20, 20) in the scene.
  void Build(CBtnTool& button, const SToolButtonStyle& style, int index, int command) {
    button.SetStyle(style);
    button._SetPos(SPoint(20, 20));
    root_.AddChild(&button);
    button.InitBtnTool(index, command, SPoint(1, 2));
    button.HookEvent(EVT_LCLICK_Tool, NEngine::TCallBack(&ToolListener::OnTool, &listener_));
  }
  // The frames whose pictures show, by their file's number ("1" for "...\1.png").
  static std::string ShownFrames(CBtnTool& button) {
    std::string shown;
    for (DWORD i = 0; i < button.GetCartoon().GetChildCount(); ++i) {
      auto* picture = dynamic_cast<NEngine::CDxImage*>(button.GetCartoon().GetChildAt(i));
      if (!picture || !picture->_GetVisiable()) continue;
      const std::string name = picture->GetResourceName().c_str();
      shown += name.substr(name.rfind('\\') + 1, name.size() - name.rfind('\\') - 5);
    }
    return shown;
  }

  ToolListener listener_;
};

struct CommandCase {
  const SToolButtonStyle* style;
  int index;
  int command;
  int frames;  // what the animation keeps
  const char* pictures;
  int start, end;
  int interval, loops;
};

TEST_F(BtnToolTest, EachCommandShapesItsAnimation) {
  const CommandCase cases[] = {
      {&LobbyToolStyle(), 0, 102, 4, "1234", 0, 3, 120, 1},
      {&LobbyToolStyle(), 1, 101, 4, "1234", 1, 3, 100, -1},
      // 104 drops its second frame before the end frame is counted.
      {&LobbyToolStyle(), 3, 104, 3, "134", 0, 2, 104, -1},
      {&MatchHallToolStyle(), 2, 104, 3, "134", 0, 2, 120, -1},
      {&MatchHallToolStyle(), 5, 107, 4, "1234", 0, 3, 120, 1},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command);
    CBtnTool button;
    Build(button, *c.style, c.index, c.command);
    EXPECT_EQ(button.GetIndex(), c.index);
    EXPECT_EQ(button.GetCommand(), c.command);
    ASSERT_EQ(button.GetCartoon().GetFrameSize(), c.frames);
    std::string pictures;
    for (int f = 0; f < c.frames; ++f) {
      const std::string name =
          dynamic_cast<NEngine::CDxImage*>(button.GetCartoon().GetFrameData(f)[0]->m_pElement)->GetResourceName().c_str();
      EXPECT_EQ(name.rfind(c.style->frameFolders[c.index], 0), 0u) << name;
      pictures += name.substr(name.size() - 5, 1);
    }
    EXPECT_EQ(pictures, c.pictures);
    EXPECT_EQ(button.GetStartFrame(), c.start);
    EXPECT_EQ(button.GetEndFrame(), c.end);
    EXPECT_EQ(button.GetCartoon().GetFrameTime(), c.interval);
    EXPECT_EQ(button.GetCartoon().GetLoop(), c.loops);
    // Drawing order: background, animation, label on top; the label shows the row's cell.
    ASSERT_EQ(button.GetChildCount(), 3u);
    EXPECT_EQ(button.GetChildAt(0), &button.GetEffect());
    EXPECT_EQ(button.GetChildAt(1), &button.GetCartoon());
    EXPECT_EQ(button.GetChildAt(2), &button.GetLabel());
    EXPECT_EQ(button.GetLabel()._GetPos(), SPoint(7, 30));
    EXPECT_EQ(button.GetLabel().GetColumnCount(), static_cast<DWORD>(c.style->labelCells));
    EXPECT_EQ(button.GetLabel().GetIndexId(), c.index);
    EXPECT_EQ(button.GetEffect().GetResourceName(), BaseString(c.style->effectPicture));
    EXPECT_EQ(ShownFrames(button), "1");
    EXPECT_EQ(button.GetCartoon().GetFrameData(0)[0]->m_pElement->_GetPos(), SPoint(1, 2));
    root_.RemoveChild(&button);
  }
}

TEST_F(BtnToolTest, LobbyButtonPlaysOnHoverReturnsOnLeaveAndFiresOnPress) {
  CBtnTool button;
  Build(button, LobbyToolStyle(), 1, 101);
  root_.MouseMoved(Mouse(30, 30));
  EXPECT_FALSE(button.GetCartoon().IsStop());
  EXPECT_EQ(ShownFrames(button), "2");  // from its second frame, shown at once
  Tick(100);
  EXPECT_EQ(ShownFrames(button), "3");
  root_.MouseMoved(Mouse(200, 150));
  EXPECT_TRUE(button.GetCartoon().IsStop());
  EXPECT_EQ(ShownFrames(button), "1");
  EXPECT_TRUE(listener_.fired.empty());

  root_.MouseMoved(Mouse(30, 30));
  root_.LButtonDown(Mouse(30, 30, kLeft));
  // The press stops the animation on its last frame and carries the button to its title bar.
  EXPECT_TRUE(button.GetCartoon().IsStop());
  EXPECT_EQ(ShownFrames(button), "4");
  ASSERT_EQ(listener_.fired.size(), 1u);
  EXPECT_EQ(listener_.fired[0], &button);
  EXPECT_EQ(listener_.typeName, "NEngine::CObjectEvent");
  root_.LButtonUp(Mouse(30, 30));
  EXPECT_EQ(listener_.fired.size(), 1u);
}

TEST_F(BtnToolTest, LobbyAnimationThatPlaysOnceHoldsTheFrameBeforeItsEnd) {
  CBtnTool button;
  Build(button, LobbyToolStyle(), 0, 102);
  root_.MouseMoved(Mouse(30, 30));
  for (int tick = 0; tick < 8 && !button.GetCartoon().IsStop(); ++tick) Tick(120);
  EXPECT_TRUE(button.GetCartoon().IsStop());
  EXPECT_EQ(ShownFrames(button), "3");
}

TEST_F(BtnToolTest, MatchHallButtonFiresOnTheClickAndLeavesTheAnimationRunning) {
  CBtnTool button;
  Build(button, MatchHallToolStyle(), 4, 106);
  root_.MouseMoved(Mouse(30, 30));
  EXPECT_FALSE(button.GetCartoon().IsStop());
  EXPECT_EQ(ShownFrames(button), "");  // the first frame comes with the first step
  Tick(120);
  EXPECT_EQ(ShownFrames(button), "1");
  root_.LButtonDown(Mouse(30, 30, kLeft));
  EXPECT_TRUE(listener_.fired.empty());
  root_.LButtonUp(Mouse(30, 30));
  ASSERT_EQ(listener_.fired.size(), 1u);
  EXPECT_EQ(listener_.fired[0], &button);
  EXPECT_FALSE(button.GetCartoon().IsStop());
  for (int tick = 0; tick < 8 && !button.GetCartoon().IsStop(); ++tick) Tick(120);
  // The run stops before the end frame, and nothing hooked on its end moves it.
  EXPECT_TRUE(button.GetCartoon().IsStop());
  EXPECT_EQ(ShownFrames(button), "3");
  root_.MouseMoved(Mouse(200, 150));
  EXPECT_EQ(ShownFrames(button), "1");
}

TEST_F(BtnToolTest, ARowOutsideTheTableGetsNoAnimationAndStillFires) {
  CBtnTool button;
  Build(button, MatchHallToolStyle(), 9, 103);
  EXPECT_EQ(button.GetCartoon().GetFrameSize(), 0);
  EXPECT_EQ(button.GetEndFrame(), -1);
  root_.MouseMoved(Mouse(30, 30));
  root_.LButtonDown(Mouse(30, 30, kLeft));
  root_.LButtonUp(Mouse(30, 30));
  EXPECT_EQ(listener_.fired.size(), 1u);
}

}  // namespace
