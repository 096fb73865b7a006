// The cartoon manager: the four events relayed to the caller's container with the cartoon's id,
// from shown hit rectangles only; play counts from frames and total; placing, hiding and stills;
// reuse of an entry; and refusals that leave an entry as it was.
#include "gadgets/cartoon_manger.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "gadgets/cartoon_event.h"
#include "tests/gadgets/gadget_scene.h"

namespace {

using NEngine::TCallBack;
using NEngine::TResult;

static_assert(!std::is_copy_constructible_v<CCartoonManger>, "a copy would share the container's children");

// Records "<name> <id>" for each event fired on the container.
class EventLog {
 public:
  // Fails the test unless each cartoon event arrives with a null m_pObject and the type name
  // "NEngine::CObjectEvent"; returning TR_HANDLED reports every event as handled.
  TResult OnEvent(const CCartoonEvent& e) {
    EXPECT_EQ(e.m_pObject, nullptr);
    EXPECT_STREQ(e.GetTypeName().c_str(), "NEngine::CObjectEvent");
    events.push_back(std::string(e.GetEventName().c_str()) + " " + std::to_string(e.m_wCartoonID));
    return NEngine::TR_HANDLED;
  }
  // Swapping the log out empties it, so each call returns only the events fired since the previous
  // Take and a test can check its events in stages.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  std::vector<std::string> events;
};

class CartoonMangerTest : public qvtest::GadgetSceneTest {
 protected:
  void SetUp() override {
    GadgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Nine one-frame strips of 20x10 form the "ct\nine" folder and one strip of 30x12 forms
    // "ct\one"; these sizes reappear as hit rectangle sizes in the tests below.
    for (int n = 1; n <= 9; ++n) AddStrip("ct\\nine\\" + std::to_string(n) + ".png", 1, 1, 20, 10);
    AddStrip("ct\\one\\1.png", 1, 1, 30, 12);
    view_._SetSize(SSize(200, 150));
    view_._SetEnableMouse(true);
    ui_->AddGameLevel(&view_);
    manager_.Init(&view_, SRect(0, 0, 200, 150));
    // All four events are hooked on the same log, so each test sees every event in the order it
    // was fired.
    for (const BaseString* name : {&CCartoonEvent::EVENT_CARTOON_LCLICK, &CCartoonEvent::EVENT_CARTOON_MOSIN,
                                   &CCartoonEvent::EVENT_CARTOON_MOSLEAVE, &CCartoonEvent::EVEVT_CARTOON_COMPLETE})
      manager_.HookEvent(*name, TCallBack(&EventLog::OnEvent, &log_));
  }
  // The container goes back off the level before the base teardown, while the fixture's members
  // still exist.
  void TearDown() override {
    ui_->GetGameLevel()->RemoveChild(&view_);
    GadgetSceneTest::TearDown();
  }

  NEngine::CDxContainer view_;
  CCartoonManger manager_;
  EventLog log_;
};

TEST_F(CartoonMangerTest, MouseEventsOfShownRectanglesReachTheContainerWithTheirIds) {
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 7, SRect(0, 0, 0, 0), 9, 120, -1));
  // Ids 65535 and 0, the ends of the unsigned short range, are added too, so the test also covers
  // ids at both ends.
  ASSERT_TRUE(manager_.AddCartoon("ct\\one", 65535, SRect(0, 0, 0, 0), 1, 120, -1));
  ASSERT_TRUE(manager_.AddCartoon("ct\\one", 0, SRect(0, 0, 0, 0), 1, 120, -1));
  manager_.SetEvtRect(7, SRect(10, 10, 20, 20));
  manager_.SetEvtRect(65535, SRect(100, 10, 20, 20));
  manager_.SetEvtRect(0, SRect(150, 10, 20, 20));
  manager_.SetEnable(7, true);
  // SetVisbale shows a rectangle as well as SetEnable, so entries 7 and 65535 both take the mouse.
  manager_.SetVisbale(65535, true);
  // Entry 0 keeps its rectangle hidden: nothing comes from it.

  ui_->MouseMoved(qvtest::Mouse(15, 15));
  Click(15, 15);
  ui_->MouseMoved(qvtest::Mouse(105, 15));
  ui_->MouseMoved(qvtest::Mouse(155, 15));
  Click(155, 15);
  ui_->MouseMoved(qvtest::Mouse(5, 100));
  // Traced: moving to (15,15) enters 7 and the click hits it; (105,15) leaves 7 and enters 65535;
  // (155,15) leaves 65535, and hidden entry 0 adds nothing, not even for the click; (5,100) is
  // over no rectangle.
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"CartoonMosIn 7", "CartoonLCLick 7", "CartoonMosLeave 7",
                                                  "CartoonMosIn 65535", "CartoonMosLeave 65535"}));
}

TEST_F(CartoonMangerTest, HookingThroughTheEventSetHooksOnTheContainer) {
  EventLog other;
  NEngine::CEventSet& asEventSet = manager_;
  EXPECT_GT(asEventSet.HookEvent(CCartoonEvent::EVENT_CARTOON_LCLICK, TCallBack(&EventLog::OnEvent, &other)), 0);
  ASSERT_TRUE(manager_.AddCartoon("ct\\one", 4, SRect(0, 0, 0, 0), 1, 120, -1));
  manager_.SetEvtRect(4, SRect(10, 10, 20, 20));
  manager_.SetEnable(4, true);
  ui_->MouseMoved(qvtest::Mouse(15, 15));
  Click(15, 15);
  EXPECT_EQ(other.Take(), std::vector<std::string>{"CartoonLCLick 4"});
  // The click reaches only the log hooked through the event set, even though log_ was also hooked
  // for clicks in SetUp.
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"CartoonMosIn 4"});
}

TEST_F(CartoonMangerTest, HookingBeforeInitHooksNothing) {
  CCartoonManger unset;
  // Without Init there is no container, so the hook count is 0. The firing below is unhandled, and
  // log_, hooked only through manager_, stays empty.
  EXPECT_EQ(unset.HookEvent(CCartoonEvent::EVENT_CARTOON_LCLICK, TCallBack(&EventLog::OnEvent, &log_)), 0);
  CCartoonEvent click(5);
  EXPECT_EQ(unset.FireEvent(CCartoonEvent::EVENT_CARTOON_LCLICK, click), NEngine::TR_UNHANDLED);
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(CartoonMangerTest, LeavingARectangleHiddenMeanwhileFiresNothing) {
  ASSERT_TRUE(manager_.AddCartoon("ct\\one", 3, SRect(0, 0, 0, 0), 1, 120, -1));
  manager_.SetEvtRect(3, SRect(10, 10, 20, 20));
  manager_.SetEnable(3, true);
  ui_->MouseMoved(qvtest::Mouse(15, 15));
  // Disabling the rectangle after the mouse entered it leaves an enter with no leave yet; the
  // leave fired below by hand, naming the rectangle as its object, must then report nothing.
  manager_.SetEnable(3, false);
  NEngine::CEventRect& rect = manager_.GetCartoon(3)->hitRect;
  NEngine::SMouseEvent leave = qvtest::Mouse(50, 50);
  leave.m_pObject = &rect;
  rect.FireEvent("EVT_LEAVE", leave);
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"CartoonMosIn 3"});
}

TEST_F(CartoonMangerTest, AddCartoonLoadsTheFramesAndLeavesTheRectangleHiddenAtTheOrigin) {
  // Only the rectangle's position is used for the cartoon: 40,50 is taken and the 99x99 size is
  // not. The hit rectangle instead gets the first frame's 20x10 at the origin.
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 5, SRect(40, 50, 99, 99), 9, 100, 11));
  CCartoonManger::StEvtCartoon* entry = manager_.GetCartoon(5);
  EXPECT_EQ(entry->cartoon.GetFrameSize(), 9);
  EXPECT_EQ(entry->cartoon._GetPos(), SPoint(40, 50));
  EXPECT_FALSE(entry->hitRect._GetVisiable());
  EXPECT_EQ(entry->hitRect._GetPos(), SPoint(0, 0));
  EXPECT_EQ(entry->hitRect._GetSize(), SSize(20, 10));
  EXPECT_EQ(entry->cartoon._GetUserData(), 5u);
  EXPECT_EQ(entry->hitRect._GetUserData(), 5u);
  // Each entry adds exactly two children, the cartoon and its hit rectangle.
  EXPECT_EQ(view_.GetChildCount(), 2u);
}

TEST_F(CartoonMangerTest, PlayCountsComeFromTheTotalOverTheFrames) {
  struct Case {
    const char* folder;
    int frames, total, loops;
  } cases[] = {{"ct\\nine", 9, 11, 1}, {"ct\\one", 1, -1, -1}, {"ct\\nine", 9, -1, 0}, {"ct\\nine", 9, 27, 3}};
  unsigned short id = 20;
  for (const Case& c : cases) {
    ASSERT_TRUE(manager_.AddCartoon(c.folder, id, SRect(), c.frames, 100, c.total));
    EXPECT_EQ(manager_.GetCartoon(id)->cartoon.GetLoop(), c.loops) << c.frames << " " << c.total;
    ++id;
  }
}

TEST_F(CartoonMangerTest, ACartoonPlaysOnceThenIsHiddenAndReportedComplete) {
  // A total of 11 over 9 frames gives one loop, per the table above.
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 9, SRect(), 9, 100, 11));
  NEngine::CCartoonEx& cartoon = manager_.GetCartoon(9)->cartoon;
  manager_.ShowCartoon(9, -1, -1);
  EXPECT_TRUE(cartoon._GetVisiable());
  EXPECT_FALSE(cartoon.IsStop());
  Run(500);
  manager_.ShowCartoon(9, 30, 40);  // running: only the position changes
  EXPECT_FALSE(cartoon.IsStop());
  EXPECT_TRUE(log_.Take().empty());
  // After a second 500 ms the single pass is over: the cartoon stops, hides and fires exactly one
  // Complete, keeping the position set while it ran.
  Run(500);
  EXPECT_TRUE(cartoon.IsStop());
  EXPECT_FALSE(cartoon._GetVisiable());
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"CartoonComplete 9"});
  EXPECT_EQ(cartoon._GetPos(), SPoint(30, 40));
}

TEST_F(CartoonMangerTest, APlayCountOfZeroCompletesAtOnce) {
  // A total of -1 over 9 frames gives 0 loops, so showing the cartoon completes it before it is
  // ever seen.
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 4, SRect(), 9, 100, -1));
  manager_.ShowCartoon(4, -1, -1);
  EXPECT_FALSE(manager_.GetCartoon(4)->cartoon._GetVisiable());
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"CartoonComplete 4"});
}

TEST_F(CartoonMangerTest, ShowCartoonMovesOnlyTheCartoonAndOnlyWithoutMinusOne) {
  ASSERT_TRUE(manager_.AddCartoon("ct\\one", 2, SRect(5, 6, 0, 0), 1, 100, -1));
  manager_.SetEvtRect(2, SRect(5, 6, 10, 10));
  struct Case {
    float x, y;
    SPoint expected;
  } cases[] = {{-1, -1, SPoint(5, 6)}, {-1, 50, SPoint(5, 6)}, {50, -1, SPoint(5, 6)}, {50, 60, SPoint(50, 60)}};
  for (const Case& c : cases) {
    manager_.ShowCartoon(2, c.x, c.y);
    EXPECT_EQ(manager_.GetCartoon(2)->cartoon._GetPos(), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(manager_.GetCartoon(2)->hitRect._GetPos(), SPoint(5, 6));
  }
}

TEST_F(CartoonMangerTest, PlacingShowingAndHiding) {
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 1, SRect(), 9, 100, 9));
  CCartoonManger::StEvtCartoon* entry = manager_.GetCartoon(1);
  // SetEvtRect takes position and size as given, even at 615, far outside the 200x150 container.
  manager_.SetEvtRect(1, SRect(615, 20, 39, 36));
  EXPECT_EQ(entry->hitRect._GetPos(), SPoint(615, 20));
  EXPECT_EQ(entry->hitRect._GetSize(), SSize(39, 36));
  manager_.SetPos(1, 70, 80);
  EXPECT_EQ(entry->cartoon._GetPos(), SPoint(70, 80));
  EXPECT_EQ(entry->hitRect._GetPos(), SPoint(70, 80));
  // The flag decides whether the hit rectangle hides along with the cartoon; SetVisbale later
  // shows both again.
  manager_.HideCartoon(1, false);
  EXPECT_FALSE(entry->cartoon._GetVisiable());
  EXPECT_TRUE(entry->hitRect._GetVisiable());
  manager_.HideCartoon(1, true);
  EXPECT_FALSE(entry->hitRect._GetVisiable());
  manager_.SetVisbale(1, true);
  EXPECT_TRUE(entry->cartoon._GetVisiable());
  EXPECT_TRUE(entry->hitRect._GetVisiable());
}

TEST_F(CartoonMangerTest, AStillShowsOneFrameAndStoppingARunningCartoonCompletesIt) {
  // A total of -9 over 9 frames gives -1 loops.
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 8, SRect(), 9, 100, -9));
  NEngine::CCartoonEx& cartoon = manager_.GetCartoon(8)->cartoon;
  manager_.ShowCartoonImg(8, 3);
  EXPECT_TRUE(cartoon._GetVisiable());
  // A still makes the cartoon visible with only frame 3's first element shown, and fires no event.
  for (int f = 0; f < 9; ++f) EXPECT_EQ(cartoon.GetFrameData(f).GetAt(0)->m_pElement->_GetVisiable(), f == 3) << f;
  EXPECT_TRUE(log_.Take().empty());

  // A second add to id 8 reuses the entry, so the cartoon reference taken above still names it;
  // stopping it while it runs fires Complete and hides all nine frames checked.
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 8, SRect(), 1, 100, -1));
  manager_.ShowCartoon(8, -1, -1);
  manager_.StopCartoon(8);
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"CartoonComplete 8"});
  for (int f = 0; f < 9; ++f) EXPECT_FALSE(cartoon.GetFrameData(f).GetAt(0)->m_pElement->_GetVisiable());
}

TEST_F(CartoonMangerTest, ASecondAddReusesTheEntryWithoutAddingItsElementsTwice) {
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 6, SRect(), 9, 100, 9));
  ASSERT_TRUE(manager_.AddCartoon("ct\\one", 6, SRect(1, 2, 0, 0), 1, 100, 1));
  EXPECT_EQ(manager_.GetCartoon(6)->cartoon.GetFrameSize(), 1);
  // The reused entry takes the new folder's frame count and its 30x12 hit size, while the child
  // count stays at two.
  EXPECT_EQ(manager_.GetCartoon(6)->hitRect._GetSize(), SSize(30, 12));
  EXPECT_EQ(view_.GetChildCount(), 2u);
  manager_.SetEvtRect(6, SRect(0, 0, 30, 12));
  manager_.SetEnable(6, true);
  // A click with no earlier move still reports the enter before the click.
  Click(5, 5);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"CartoonMosIn 6", "CartoonLCLick 6"}));
}

TEST_F(CartoonMangerTest, RefusedAddsLeaveTheEntryAsItWas) {
  CCartoonManger unset;
  EXPECT_FALSE(unset.AddCartoon("ct\\nine", 1, SRect(), 9, 100, 9));  // before Init
  ASSERT_TRUE(manager_.AddCartoon("ct\\nine", 1, SRect(), 9, 100, 9));
  // Zero frames and a folder with no strips are refused. The 9-frame entry stays untouched, as the
  // last check shows.
  EXPECT_FALSE(manager_.AddCartoon("ct\\one", 1, SRect(), 0, 100, 9));
  EXPECT_FALSE(manager_.AddCartoon("ct\\none", 1, SRect(), 9, 100, 9));
  EXPECT_EQ(manager_.GetCartoon(1)->cartoon.GetFrameSize(), 9);
}

TEST_F(CartoonMangerTest, DestroyingTheManagerTakesItsElementsOutOfTheContainer) {
  {
    CCartoonManger local;
    local.Init(&view_, SRect());
    ASSERT_TRUE(local.AddCartoon("ct\\one", 1, SRect(), 1, 100, 1));
    ASSERT_TRUE(local.AddCartoon("ct\\one", 2, SRect(), 1, 100, 1));
    EXPECT_EQ(view_.GetChildCount(), 4u);
  }
  // The manager's destruction removes all four of its children; view_ had no others in this test,
  // so the count returns to 0.
  EXPECT_EQ(view_.GetChildCount(), 0u);
}

}  // namespace
