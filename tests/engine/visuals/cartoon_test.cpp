// Frame animation driven by the engine's ticks on the test clock: the frames shown at each step,
// loop counts, the completion event (once, with the animation as its object), stopping and
// removing during play, tweens of position, size, alpha and numbers, nested animations, and the
// refusals of tweens without a step and of frames that leave dangling entries.
#include "engine/visuals/cartoon.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/widgets/number_image.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"

namespace {

using namespace NEngine;

// Tests CCartoonEx by driving its steps from a manual clock. SetUp starts the manual clock at a
// fixed value and TearDown restores the real clock. Each Tick moves that clock forward and then
// passes the new timeGetTime reading to the test engine's TimerRate. Each test builds frames, sets
// the interval and loop count with initTime, then plays and ticks. It reads the visible frame
// through Shown, counts completion events with CompletionCounter, and uses the engine's
// timer-listener count to see whether an animation is still registered.
static_assert(!std::is_copy_constructible_v<CCartoonEx> && !std::is_copy_assignable_v<CCartoonEx>,
              "copies would delete the same entries twice");

// Counts "CARTOON_COMPLETED" and checks what it carries.
class CompletionCounter {
 public:
  // The hook is set in the constructor, so the counter must exist before any completion it is
  // meant to see.
  explicit CompletionCounter(CCartoonEx& cartoon) : cartoon_(cartoon) {
    cartoon.HookEvent(CARTOON_COMPLETED, TCallBack(&CompletionCounter::OnCompleted, this));
  }
  // The event must name the hooked animation as its object, and carry the expected type name and
  // event name, before it is counted.
  TResult OnCompleted(const CObjectEvent<CCartoonEx>& event) {
    EXPECT_EQ(event.m_pObject, &cartoon_);
    EXPECT_STREQ(event.GetTypeName().c_str(), "NEngine::CObjectEvent");
    EXPECT_STREQ(event.GetEventName().c_str(), "CARTOON_COMPLETED");
    ++count;
    // The count is already raised when the extra action runs, so a handler that re-enters the
    // animation sees its own event counted.
    if (onComplete) onComplete();
    return TR_HANDLED;
  }
  int count = 0;
  // An optional action run inside event dispatch; tests use it to call back into the animation
  // while it is announcing.
  std::function<void()> onComplete;

 private:
  // Held by reference, so the counter must not outlive the animation it hooked.
  CCartoonEx& cartoon_;
};

class CartoonTest : public ::testing::Test {
 protected:
  void SetUp() override { qvwin::test::UseManualClock(7'000'000); }
  void TearDown() override { qvwin::test::UseRealClock(); }
  // One engine tick after ms milliseconds.
  void Tick(DWORD ms) {
    // The clock moves first so that TimerRate sees the elapsed time; calling them in the other
    // order would step one tick late.
    qvwin::test::AdvanceManualClock(ms);
    engine.TimerRate(timeGetTime());
  }
  // Three elements, one per frame, each placed at x = 10 * frame.
  void BuildThreeFrames(CCartoonEx& cartoon) {
    // An ASSERT in a helper returns only from the helper, so a failed build still lets the test
    // body run on.
    ASSERT_TRUE(cartoon.AddNullFrame(3));
    // Element i is frame i's only entry, at x = 10 * i; for example, element 2 sits at (20, 0),
    // which the six-step test checks at the end.
    for (int i = 0; i < 3; ++i) ASSERT_NE(cartoon.AddBaseFramePos(&elements[i], i, SPoint(10.0f * i, 0)), nullptr);
  }
  // The frame whose element is the only one visible, or -1.
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (!elements[i]._GetVisiable()) continue;
      // More than one visible element returns -2, so no caller can mistake an overlap for a real
      // frame.
      if (shown != -1) return -2;
      shown = i;
    }
    return shown;
  }

  // Each test's local animations are destroyed at the end of the test body, before these members,
  // so each one leaves the engine while the engine still exists.
  qvtest::TestEngine engine;
  CDxElement elements[3];
};

TEST_F(CartoonTest, StartsHiddenStoppedAndEmpty) {
  CCartoonEx cartoon;
  EXPECT_FALSE(cartoon._GetVisiable());
  EXPECT_TRUE(cartoon.IsStop());
  EXPECT_EQ(cartoon.GetFrameSize(), 0);
  // The timer id defaults to 100 and the loop count to 0; the zero loop count is what makes a Play
  // without initTime complete at once.
  EXPECT_EQ(cartoon.GetTimerID(), 100);
  EXPECT_EQ(cartoon.GetLoop(), 0);
  EXPECT_EQ(cartoon.GetEleType(), DX_ELE_CONTAINER);
  EXPECT_EQ(cartoon.GetFrameData(0).GetSize(), 0);
  EXPECT_EQ(cartoon.AddBaseFrame(&elements[0], 0), nullptr);  // no such frame
}

TEST_F(CartoonTest, ThreeFramesTwiceShowSixStepsAndCompleteOnceAtTheLast) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  CompletionCounter completed(cartoon);
  ASSERT_TRUE(cartoon.initTime(100, 2));
  // Three frames at 100 each give 300; the loop count does not enter the total.
  EXPECT_EQ(cartoon.GetAllTime(), 300);
  cartoon.Play(false);
  EXPECT_TRUE(cartoon._GetVisiable());
  EXPECT_FALSE(cartoon.IsStop());
  // Play registers the timer but shows no frame until the first step.
  EXPECT_EQ(Shown(), -1);  // nothing until the first step
  EXPECT_EQ(engine.TimerListenerCount(), 1);

  // One step per 100 ms, over ten steps' time.
  std::vector<int> shown;
  for (int step = 0; step < 10; ++step) {
    // Ten ticks of 10 make one 100 interval, so each outer pass expects exactly one new frame.
    for (int tick = 0; tick < 10; ++tick) Tick(10);
    shown.push_back(Shown());
    // Two loops over three frames give six steps, so the event fires at step index 5 and the last
    // frame, 2, stays shown after that.
    EXPECT_EQ(completed.count, step < 5 ? 0 : 1) << "step " << step;
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(completed.count, 1);
  EXPECT_TRUE(cartoon.IsStop());
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  EXPECT_EQ(elements[2]._GetPos(), SPoint(20, 0));
}

TEST_F(CartoonTest, ShowFirstShowsTheFirstFrameAtOnceAndStepsOnceLess) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  CompletionCounter completed(cartoon);
  cartoon.initTime(50, 1);
  // With show first, frame 0 appears at once, and 2 steps remain: the three frames played once,
  // less the one already shown.
  EXPECT_EQ(cartoon.PrePlay(0, -1, true), 2);
  EXPECT_EQ(Shown(), 0);
  cartoon.Play(true);
  EXPECT_EQ(completed.count, 1);  // the restart completed the run PrePlay began
  // Each 50 tick is one whole interval at initTime(50, 1).
  Tick(50);
  EXPECT_EQ(Shown(), 1);
  Tick(50);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(completed.count, 2);
  EXPECT_EQ(engine.TimerListenerCount(), 0);
}

TEST_F(CartoonTest, ALoopCountOfZeroCompletesAtOnceWithoutATimer) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  CompletionCounter completed(cartoon);
  // No initTime was called, so the loop count is still 0: Play completes at once and never
  // registers a timer.
  cartoon.Play(false);
  EXPECT_EQ(completed.count, 1);
  EXPECT_TRUE(cartoon.IsStop());
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  // A single frame played once with show first has nothing left for the timer either.
  CCartoonEx single;
  ASSERT_TRUE(single.AddNullFrame(1));
  single.AddBaseFramePos(&elements[0], 0, SPoint(1, 1));
  CompletionCounter singleCompleted(single);
  single.initTime(10, 1);
  // One frame shown at once leaves no step, so the run completes inside Play with the frame's
  // position already applied.
  single.Play(true);
  EXPECT_EQ(singleCompleted.count, 1);
  EXPECT_EQ(elements[0]._GetPos(), SPoint(1, 1));
  EXPECT_EQ(engine.TimerListenerCount(), 0);
}

TEST_F(CartoonTest, StopAnnouncesOnlyARunningAnimation) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  CompletionCounter completed(cartoon);
  // A never-started animation is stopped already, so Stop announces nothing.
  cartoon.Stop();
  EXPECT_EQ(completed.count, 0);
  // A loop count of -1 keeps playing: fifty steps over three frames never complete, and
  // GetRemaining stays -1.
  cartoon.initTime(10, -1);
  cartoon.Play(false);
  for (int i = 0; i < 50; ++i) Tick(10);
  EXPECT_FALSE(cartoon.IsStop());
  EXPECT_EQ(cartoon.GetRemaining(), -1);
  EXPECT_EQ(completed.count, 0);
  cartoon.Stop();
  // The second Stop finds the animation already stopped, so the count stays at one.
  cartoon.Stop();
  EXPECT_EQ(completed.count, 1);
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  const int frame = cartoon.GetCurFrame();
  Tick(10);
  // The timer is gone, so a later tick cannot move the frame.
  EXPECT_EQ(cartoon.GetCurFrame(), frame);
}

TEST_F(CartoonTest, StoppingFromTheCompletionHandlerOfARestartIsHarmless) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  cartoon.initTime(10, 1);
  CompletionCounter completed(cartoon);
  cartoon.Play(false);
  // One tick shows frame 0 of the first run.
  Tick(10);
  completed.onComplete = [&] { cartoon.Stop(); };  // already stopped while announcing
  // Restarting completes the running run first; the handler's Stop lands on that stopped run, and
  // the new run still starts.
  cartoon.Play(false);
  EXPECT_EQ(completed.count, 1);
  EXPECT_FALSE(cartoon.IsStop());
  completed.onComplete = nullptr;
  // The restarted run shows frames 0, 1 and 2 and completes at the last one, giving the second
  // event.
  for (int i = 0; i < 3; ++i) Tick(10);
  EXPECT_EQ(completed.count, 2);
}

TEST_F(CartoonTest, AnEmptyOrOutsideRangeChangesNothing) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  CompletionCounter completed(cartoon);
  cartoon.initTime(10, 1);
  // An empty range, an end past the three frames, a negative start and a reversed range.
  const int ranges[][2] = {{2, 2}, {0, 4}, {-1, 2}, {2, 1}};
  for (const auto& range : ranges) {
    // The trace shows only the start, so the empty and reversed cases both print 2.
    SCOPED_TRACE(range[0]);
    cartoon.GoToAndPlay(range[0], range[1], true);
    EXPECT_FALSE(cartoon._GetVisiable());
    EXPECT_TRUE(cartoon.IsStop());
    // New elements start visible, and a refused range leaves them as they are.
    for (const CDxElement& element : elements) EXPECT_TRUE(element._GetVisiable());  // untouched
  }
  EXPECT_EQ(completed.count, 0);
  EXPECT_EQ(engine.TimerListenerCount(), 0);
}

TEST_F(CartoonTest, GoToAndPlayLoopsOverItsRangeOnly) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  cartoon.initTime(10, 2);
  // Range 1 to 3 covers frames 1 and 2; with two loops that is four steps, after which the
  // animation is stopped.
  cartoon.GoToAndPlay(1, 3, false);
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    Tick(10);
    shown.push_back(Shown());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_TRUE(cartoon.IsStop());
}

TEST_F(CartoonTest, ANewLoopHidesEveryElementAndKeptElementsStayWithinALoop) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  // Only frame 0's element is kept; element 1 is still hidden when frame 2 shows.
  cartoon.NextVisiableFrame(0);  // element 0 stays while frames 1 and 2 show
  cartoon.initTime(10, 2);
  cartoon.Play(false);
  Tick(10);
  EXPECT_TRUE(elements[0]._GetVisiable());
  Tick(10);
  EXPECT_TRUE(elements[0]._GetVisiable());
  EXPECT_TRUE(elements[1]._GetVisiable());
  Tick(10);
  EXPECT_TRUE(elements[0]._GetVisiable());
  EXPECT_FALSE(elements[1]._GetVisiable());
  EXPECT_TRUE(elements[2]._GetVisiable());
  // The loop restart hides every element, including the kept one, before frame 0 is shown again.
  Tick(10);  // loop two begins: only frame 0 is shown
  EXPECT_EQ(Shown(), 0);
}

TEST_F(CartoonTest, MoveOverFiveFramesReachesTheTargetInEqualSteps) {
  CCartoonEx cartoon;
  // Five frames give four gaps: each step adds (100 / 4, 40 / 4) = (25, 10).
  ASSERT_TRUE(cartoon.AddFrameMove(&elements[0], 5, SPoint(0, 0), SPoint(100, 40), -1));
  cartoon.initTime(20, 1);
  cartoon.Play(false);
  const SPoint expected[] = {SPoint(0, 0), SPoint(25, 10), SPoint(50, 20), SPoint(75, 30), SPoint(100, 40)};
  for (const SPoint& at : expected) {
    Tick(10);
    // At initTime(20, 1), two ticks of 10 make one step.
    Tick(10);
    EXPECT_EQ(elements[0]._GetPos(), at);
    EXPECT_TRUE(elements[0]._GetVisiable());
  }
  EXPECT_TRUE(cartoon.IsStop());
}

TEST_F(CartoonTest, MovesToAnAwkwardTargetEndExactlyOnIt) {
  CCartoonEx cartoon;
  // The step is (0.9 / 4, 1 / 4) = (0.225, 0.25), which float cannot hold exactly, yet the last
  // frame's position property must equal the target exactly.
  ASSERT_TRUE(cartoon.AddFrameMove(&elements[0], 4, SPoint(0.1f, 0), SPoint(1, 1), -1));
  // Entry 0 of the last frame is the moved element, and its first property is the position.
  PropertyPos* last = dynamic_cast<PropertyPos*>(cartoon.GetEndFrameData()[0]->m_Propertys[0]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->m_Value, SPoint(1, 1));
}

TEST_F(CartoonTest, AlphaTweensFadeInButWrapWhenFadingOut) {
  Propertys from, to;
  from.Add(new PropertyAlpha(0));
  to.Add(new PropertyAlpha(255));
  CCartoonEx cartoon;
  ASSERT_TRUE(cartoon.AddFrameProperty(&elements[0], 5, from, to, -1));
  // Starting at frame 0 lays the fade-out over the same five frames, so the count stays 5.
  ASSERT_TRUE(cartoon.AddFrameProperty(&elements[1], 5, to, from, 0));  // the same five frames
  ASSERT_EQ(cartoon.GetFrameSize(), 5);
  cartoon.initTime(10, 1);
  cartoon.Play(false);
  // The step is 255 / 4 = 63 after truncation, so the fade ends at 252 and never reaches 255.
  const unsigned char fadeIn[] = {0, 63, 126, 189, 252};
  for (unsigned char alpha : fadeIn) {
    Tick(10);
    EXPECT_EQ(elements[0]._GetAlpha(), alpha);
    EXPECT_EQ(elements[1]._GetAlpha(), 255);  // 0 - 255 is 1 in eight bits, 1 / 4 is 0
  }
}

TEST_F(CartoonTest, TweensWithoutAStepAreRefusedAndBuildNoFrame) {
  Propertys empty, from, to, shortTo;
  from.Add(new PropertyPos(SPoint(0, 0)));
  from.Add(new PropertyAlpha(0));
  to.Add(new PropertyPos(SPoint(10, 10)));
  to.Add(new PropertyAlpha(200));
  shortTo.Add(new PropertyPos(SPoint(10, 10)));
  CCartoonEx cartoon;
  CNumberImage number;
  // A tween needs at least two frames; 1, 0 and -3 are all refused.
  EXPECT_FALSE(cartoon.AddFrameProperty(&elements[0], 1, from, to, -1));
  EXPECT_FALSE(cartoon.AddFrameProperty(&elements[0], 0, from, to, -1));
  EXPECT_FALSE(cartoon.AddFrameProperty(&elements[0], -3, from, to, -1));
  // The start list is empty here; in the next line the lists differ in length, two entries against
  // one.
  EXPECT_FALSE(cartoon.AddFrameProperty(&elements[0], 3, empty, to, -1));
  EXPECT_FALSE(cartoon.AddFrameProperty(&elements[0], 3, from, shortTo, -1));
  EXPECT_FALSE(cartoon.AddFrameProperty(nullptr, 3, from, to, -1));
  // Each of the other tween builders refuses a single frame the same way.
  EXPECT_FALSE(cartoon.AddFrameMove(&elements[0], 1, SPoint(0, 0), SPoint(5, 5), -1));
  EXPECT_FALSE(cartoon.AddFrameSize(&elements[0], 1, SSize(1, 1), SSize(5, 5), -1));
  EXPECT_FALSE(cartoon.AddFrameSizeLR(&elements[0], 1, SSize(1, 1), SSize(5, 5), -1));
  EXPECT_FALSE(cartoon.AddFrameNum(&number, 1, 0, 9, -1));
  // A refused tween adds no frames at all.
  EXPECT_EQ(cartoon.GetFrameSize(), 0);
  EXPECT_TRUE(cartoon.AddFrameProperty(&elements[0], 2, from, to, -1));
  EXPECT_EQ(cartoon.GetFrameSize(), 2);
}

TEST_F(CartoonTest, ResizingKeepsTheElementCentredOnItsOldRectangle) {
  elements[0]._SetPos(SPoint(100, 100));
  elements[0]._SetSize(SSize(40, 20));
  elements[1]._SetPos(SPoint(100, 100));
  elements[1]._SetSize(SSize(40, 20));
  CCartoonEx cartoon;
  // The size steps by (80 - 40) / 2 = 20 and (40 - 20) / 2 = 10, giving 40x20, 60x30 and 80x40.
  ASSERT_TRUE(cartoon.AddFrameSize(&elements[0], 3, SSize(40, 20), SSize(80, 40), -1));
  // Starting at frame 0 puts both tweens on the same three frames.
  ASSERT_TRUE(cartoon.AddFrameSizeLR(&elements[1], 3, SSize(40, 20), SSize(80, 40), 0));
  cartoon.initTime(10, 1);
  cartoon.Play(false);
  struct Step {
    SSize size;
    SPoint both, across;
  };
  // Centring on both axes moves the position back by half the growth, for example (100 - 10, 100 -
  // 5) = (90, 95); the LR form moves only x, giving (90, 100).
  const Step steps[] = {{SSize(40, 20), SPoint(100, 100), SPoint(100, 100)},
                        {SSize(60, 30), SPoint(90, 95), SPoint(90, 100)},
                        {SSize(80, 40), SPoint(80, 90), SPoint(80, 100)}};
  for (const Step& step : steps) {
    Tick(10);
    EXPECT_EQ(elements[0]._GetSize(), step.size);
    EXPECT_EQ(elements[0]._GetPos(), step.both);
    EXPECT_EQ(elements[1]._GetSize(), step.size);
    EXPECT_EQ(elements[1]._GetPos(), step.across);
  }
}

// Records each value shown and then forwards to the base, so the display still updates.
class RecordingNumber : public CNumberImage {
 public:
  int ShowNumber(int value) override {
    shown.push_back(value);
    return CNumberImage::ShowNumber(value);
  }
  std::vector<int> shown;
};

TEST_F(CartoonTest, NumbersCountToTheTargetAndEndOnItExactly) {
  RecordingNumber number;
  CCartoonEx cartoon;
  // The step 10 / 3 truncates to 3, giving 0, 3 and 6, and the last frame is set to the target,
  // 10, rather than 9.
  ASSERT_TRUE(cartoon.AddFrameNum(&number, 4, 0, 10, -1));
  cartoon.initTime(10, 1);
  // Show first displays 0 at once, so three ticks complete the four frames.
  cartoon.Play(true);
  for (int i = 0; i < 3; ++i) Tick(10);
  EXPECT_EQ(number.shown, (std::vector<int>{0, 3, 6, 10}));
}

TEST_F(CartoonTest, RemovingAllFramesDuringPlayStopsWithoutAnnouncing) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  CompletionCounter completed(cartoon);
  cartoon.initTime(10, 5);
  cartoon.Play(false);
  Tick(10);
  // Clearing the frames mid-run stops the animation and removes its timer without sending the
  // event.
  cartoon.RemoveAllFrame();
  EXPECT_TRUE(cartoon.IsStop());
  EXPECT_EQ(cartoon.GetFrameSize(), 0);
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  for (int i = 0; i < 5; ++i) Tick(10);
  EXPECT_EQ(completed.count, 0);
}

TEST_F(CartoonTest, RemovingAFrameThatOwnsAnElementDropsEveryEntryNamingIt) {
  CCartoonEx cartoon;
  ASSERT_TRUE(cartoon.AddNullFrame(3));
  CDxElement* owned = new CDxElement;
  cartoon.AddChild(owned);
  // The flag marks this entry as owning the element, so removing the frame deletes it.
  cartoon.AddBaseFramePos(owned, 0, SPoint(1, 1))->m_bOwn = true;
  cartoon.CopyFrameTo(0, 1);
  cartoon.CopyFrameTo(0, -1);
  cartoon.AddBaseFrame(&elements[0], 1);
  // The copy in frame 1 is entry 0, ahead of the element added after it; it names the same element
  // but neither owns it nor shares its property objects.
  EXPECT_FALSE(cartoon.GetFrameData(1)[0]->m_bOwn);
  EXPECT_NE(cartoon.GetFrameData(1)[0]->m_Propertys[0], cartoon.GetFrameData(0)[0]->m_Propertys[0]);
  cartoon.initTime(10, -1);
  cartoon.Play(false);
  Tick(10);
  cartoon.RemoveFrame(0);  // deletes the element
  // After removing frame 0, the old frame 1 is frame 0 and has lost its copy that named the
  // deleted element.
  ASSERT_EQ(cartoon.GetFrameSize(), 2);
  ASSERT_EQ(cartoon.GetFrameData(0).GetSize(), 1);
  EXPECT_EQ(cartoon.GetFrameData(0)[0]->m_pElement, &elements[0]);
  EXPECT_EQ(cartoon.GetFrameData(1).GetSize(), 0);
  // The owned element was deleted and is no longer among the children.
  EXPECT_EQ(cartoon.GetChildCount(), 0u);
  for (int i = 0; i < 6; ++i) Tick(10);  // the running range now passes the end: nothing dangles
  cartoon.Stop();
}

TEST_F(CartoonTest, CopyingAFrameOntoItselfCopiesItsEntriesOnce) {
  CCartoonEx cartoon;
  BuildThreeFrames(cartoon);
  // Copying frame 1 onto itself adds one copy of its single entry, giving 2, not a growing list.
  cartoon.CopyFrameTo(1, 1);
  EXPECT_EQ(cartoon.GetFrameData(1).GetSize(), 2);
  // A source or destination of 7 is past the three frames and leaves frame 1 as it was.
  cartoon.CopyFrameTo(7, 1);
  cartoon.CopyFrameTo(1, 7);
  EXPECT_EQ(cartoon.GetFrameData(1).GetSize(), 2);
}

TEST_F(CartoonTest, ANestedAnimationStepsWithItsParentAndLeavesWhenDone) {
  CCartoonEx parent, child;
  CompletionCounter childCompleted(child);
  CDxElement childElements[2];
  child.AddNullFrame(2);
  child.AddBaseFramePos(&childElements[0], 0, SPoint(1, 0));
  child.AddBaseFramePos(&childElements[1], 1, SPoint(2, 0));
  child.initTime(1000, 1);  // its own interval plays no part
  BuildThreeFrames(parent);
  // The parent's frame 0 gains a second entry, after elements[0], and that entry keeps the child
  // visible.
  ASSERT_TRUE(parent.AddCartoon(&child, 0));
  // An animation cannot nest itself, and null is refused.
  EXPECT_FALSE(parent.AddCartoon(&parent, 0));
  EXPECT_FALSE(parent.AddCartoon(nullptr, 0));
  EXPECT_TRUE(parent.GetFrameData(0)[1]->m_bKeepVisible);
  parent.initTime(10, 2);
  parent.Play(false);
  Tick(10);  // parent frame 0 starts the child and steps it to its frame 0
  EXPECT_EQ(parent.GetRunningChildCount(), 1);
  EXPECT_TRUE(child._GetVisiable());
  EXPECT_TRUE(childElements[0]._GetVisiable());
  Tick(10);  // the child's last frame: it completes and leaves
  EXPECT_TRUE(childElements[1]._GetVisiable());
  EXPECT_EQ(childCompleted.count, 1);
  EXPECT_EQ(parent.GetRunningChildCount(), 0);
  EXPECT_EQ(engine.TimerListenerCount(), 1);  // the parent's timer only
  // Ticks 3 to 6: parent frame 2, then the second loop's frame 0 restarts the child, frame 1
  // completes it again, and frame 2 ends the parent.
  for (int i = 0; i < 4; ++i) Tick(10);
  EXPECT_EQ(childCompleted.count, 2);  // started again by the parent's second loop
  EXPECT_TRUE(parent.IsStop());
}

TEST_F(CartoonTest, ANestedAnimationOfTheSecondKindRunsOnItsOwnTimer) {
  CCartoonEx parent, child;
  CompletionCounter childCompleted(child);
  CDxElement childElement;
  child.AddNullFrame(3);
  child.AddBaseFramePos(&childElement, 2, SPoint(5, 5));
  child.initTime(100, 1);
  // This kind starts the child and leaves it to step on its own timer at its own interval.
  ASSERT_TRUE(parent.AddCartoonEx(&child, -1));
  parent.initTime(10, 1);
  parent.Play(false);
  Tick(10);
  EXPECT_TRUE(parent.IsStop());
  EXPECT_FALSE(child.IsStop());
  EXPECT_EQ(parent.GetRunningChildCount(), 0);
  // The one listener left is the child's, because the parent has already stopped.
  EXPECT_EQ(engine.TimerListenerCount(), 1);
  // Thirty ticks of 10 cover the child's three 100 steps, so it reaches frame 2 and completes.
  for (int i = 0; i < 30; ++i) Tick(10);
  EXPECT_EQ(childElement._GetPos(), SPoint(5, 5));
  EXPECT_EQ(childCompleted.count, 1);
  EXPECT_EQ(engine.TimerListenerCount(), 0);
}

TEST_F(CartoonTest, DestroyingARunningAnimationLeavesTheEngine) {
  {
    CCartoonEx cartoon;
    BuildThreeFrames(cartoon);
    cartoon.initTime(10, -1);
    cartoon.Play(false);
    Tick(10);
    // A loop count of -1 means the animation is still registered when its scope ends.
    EXPECT_EQ(engine.TimerListenerCount(), 1);
  }
  EXPECT_EQ(engine.TimerListenerCount(), 0);
  // The destructor unregistered the timer, so this tick reaches no destroyed object.
  Tick(10);
}

TEST_F(CartoonTest, FrameCountsBeyondTheLimitAreRefused) {
  CCartoonEx cartoon;
  // A request one frame over the limit is refused; a request for zero frames succeeds and adds
  // none.
  EXPECT_FALSE(cartoon.AddNullFrame(CCartoonEx::kMaxFrames + 1));
  EXPECT_TRUE(cartoon.AddNullFrame(0));
  EXPECT_EQ(cartoon.GetFrameSize(), 0);
  Propertys list;
  list.Add(new PropertyAlpha(1));
  // A start frame at the limit or below zero is refused.
  EXPECT_FALSE(cartoon.AddFrameElement(&elements[0], 10, list, CCartoonEx::kMaxFrames));
  EXPECT_FALSE(cartoon.AddFrameElement(&elements[0], 10, list, -5));
  // Two frames starting at frame 3 extend the list to 5, with the entry in frame 4.
  EXPECT_TRUE(cartoon.AddFrameElement(&elements[0], 2, list, 3));
  EXPECT_EQ(cartoon.GetFrameSize(), 5);
  EXPECT_EQ(cartoon.GetFrameData(4).GetSize(), 1);
  // Adding the element to frames leaves it hidden until a step shows it.
  EXPECT_FALSE(elements[0]._GetVisiable());
}

}  // namespace
