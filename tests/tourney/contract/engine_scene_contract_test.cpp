// What the match hall relies on of Engine's core beyond its names and timers, checked on the real
// classes: its animations (frames on the engine's clock, loops, the completion event, stopping,
// moves and nested animations), the scene root's four levels and a modal container's raise, the
// volume of each kind of sound, the resource loader's answer, and an engine shut down before its
// loop starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/elements/container.h"
#include "engine/elements/event_rect.h"
#include "engine/elements/root_container.h"
#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "engine/resources/resource_types.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "platform/backend/renderer.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/timers.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/test_engine.h"

namespace {

using NEngine::CCartoonEx;
using NEngine::CDxElement;
using NEngine::TResult;

class EngineSceneContract : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::UseManualClock(7'000'000);
    ASSERT_TRUE(engine_.InitEngine(&root_));
  }
  void TearDown() override { qvwin::test::UseRealClock(); }
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_.TimerRate(timeGetTime());
  }
  void Click(float x, float y) {
    root_.MouseMoved(qvtest::Mouse(x, y));
    root_.LButtonDown(qvtest::Mouse(x, y, 0x0001));
    root_.LButtonUp(qvtest::Mouse(x, y));
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
};

// Counts "CARTOON_COMPLETED" and keeps its sender.
struct CompletionListener {
  TResult OnComplete(const NEngine::CEventArgs& args) {
    ++heard;
    const auto* event = dynamic_cast<const NEngine::CObjectEvent<CCartoonEx>*>(&args);
    sender = event ? event->m_pObject : nullptr;
    return NEngine::TR_HANDLED;
  }
  int heard = 0;
  CCartoonEx* sender = nullptr;
};

// An animation of three frames every 100 ms, played twice: six steps on the engine's clock, then
// one completion with the animation as sender; stopped before the first play and after the last.
TEST_F(EngineSceneContract, AnAnimationPlaysItsLoopsOnTheEnginesClockAndSaysWhenItIsDone) {
  CCartoonEx cartoon;
  root_.AddSuboLevel(&cartoon);
  CDxElement mover;
  ASSERT_TRUE(cartoon.AddFrameMove(&mover, 3, SPoint(0, 0), SPoint(20, 40), -1));
  ASSERT_EQ(cartoon.GetFrameSize(), 3);
  ASSERT_TRUE(cartoon.initTime(100, 2));
  CompletionListener listener;
  cartoon.HookEvent(NEngine::CARTOON_COMPLETED, NEngine::TCallBack(&CompletionListener::OnComplete, &listener));
  EXPECT_TRUE(cartoon.IsStop()) << "stopped before its first play";
  cartoon.Stop();
  EXPECT_EQ(listener.heard, 0) << "stopping a stopped animation says nothing";

  cartoon.Play(true);
  EXPECT_TRUE(cartoon._GetVisiable());
  EXPECT_FALSE(cartoon.IsStop());
  EXPECT_EQ(mover._GetPos(), SPoint(0, 0)) << "the first frame shows at once";
  Tick(100);
  EXPECT_EQ(mover._GetPos(), SPoint(10, 20)) << "the move's middle frame";
  Tick(100);
  EXPECT_EQ(mover._GetPos(), SPoint(20, 40));
  Tick(100);
  EXPECT_EQ(mover._GetPos(), SPoint(0, 0)) << "the second loop starts again";
  EXPECT_EQ(listener.heard, 0) << "the second loop still plays";
  int ticks = 3;
  for (; ticks < 20 && listener.heard == 0; ++ticks) Tick(100);
  EXPECT_GE(ticks, 5) << "not before the second loop's last frame";
  EXPECT_LE(ticks, 6) << "two loops of three frames";
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(listener.sender, &cartoon);
  EXPECT_TRUE(cartoon.IsStop());
  Tick(1000);
  EXPECT_EQ(listener.heard, 1) << "done once";
}

// Stop on a running animation ends it at once with one completion; a count of 0 completes on play.
TEST_F(EngineSceneContract, StoppingARunningAnimationCompletesItAndNoLoopsCompleteAtOnce) {
  CCartoonEx cartoon;
  root_.AddSuboLevel(&cartoon);
  ASSERT_TRUE(cartoon.AddNullFrame(4));
  ASSERT_TRUE(cartoon.initTime(50, -1));
  CompletionListener listener;
  cartoon.HookEvent(NEngine::CARTOON_COMPLETED, NEngine::TCallBack(&CompletionListener::OnComplete, &listener));
  cartoon.Play(false);
  for (int step = 0; step < 20; ++step) Tick(50);
  EXPECT_EQ(listener.heard, 0) << "-1 plays for ever";
  cartoon.Stop();
  EXPECT_EQ(listener.heard, 1);
  EXPECT_TRUE(cartoon.IsStop());
  cartoon.Stop();
  EXPECT_EQ(listener.heard, 1);
  ASSERT_TRUE(cartoon.initTime(50, 0));
  cartoon.Play(false);
  EXPECT_EQ(listener.heard, 2) << "no loops: complete at once";
}

// A nested animation restarts when its frame comes and steps once per step of its parent.
TEST_F(EngineSceneContract, ANestedAnimationStepsWithItsParent) {
  CCartoonEx parent, child;
  root_.AddSuboLevel(&parent);
  CDxElement mover;
  ASSERT_TRUE(child.AddFrameMove(&mover, 3, SPoint(0, 0), SPoint(0, 30), -1));
  ASSERT_TRUE(child.initTime(1000, 1));
  ASSERT_TRUE(parent.AddNullFrame(5));
  ASSERT_TRUE(parent.AddCartoon(&child, 1));
  ASSERT_TRUE(parent.initTime(100, 1));
  parent.Play(true);
  Tick(100);  // frame 1: the child starts from its first frame
  EXPECT_EQ(mover._GetPos(), SPoint(0, 0));
  Tick(100);
  EXPECT_EQ(mover._GetPos(), SPoint(0, 15)) << "one child step per parent step, not per its own 1000 ms";
  Tick(100);
  EXPECT_EQ(mover._GetPos(), SPoint(0, 30));
}

// Records clicks on an element.
struct ClickListener {
  TResult OnClick(const NEngine::CEventArgs&) {
    ++clicks;
    return NEngine::TR_HANDLED;
  }
  int clicks = 0;
};

// The scene root's levels lie bottom to top: game, agency, subordinate, peak. Where elements of
// every level overlap, the click goes to the peak's; without it, to the next level down.
TEST_F(EngineSceneContract, TheRootsLevelsLieGameAgencySubordinatePeakBottomToTop) {
  NEngine::CEventRect game, agency, subordinate, peak;
  NEngine::CEventRect* rects[] = {&game, &agency, &subordinate, &peak};
  ClickListener heard[4];
  for (int i = 0; i < 4; ++i) {
    rects[i]->_SetPos(SPoint(100, 100));
    rects[i]->_SetSize(SSize(50, 50));
    rects[i]->_SetVisiable(true);
    rects[i]->_SetEnableMouse(true);
    rects[i]->HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&ClickListener::OnClick, &heard[i]));
  }
  // Added top level first, so that the order of adding cannot be what orders them.
  root_.AddPeakLevel(&peak);
  root_.AddSuboLevel(&subordinate);
  root_.AddAgcyLevel(&agency);
  root_.AddGameLevel(&game);
  for (int top = 3; top >= 0; --top) {
    Click(120, 120);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(heard[i].clicks, i == top ? 1 : 0) << "top " << top << " level " << i;
    for (ClickListener& h : heard) h.clicks = 0;
    rects[top]->_SetVisiable(false);
  }
}

// A modal container shown raises itself over its siblings and takes every click while it shows;
// hidden, it lets the others have them again.
TEST_F(EngineSceneContract, AModalContainerShownIsRaisedAndTakesTheMouseUntilHidden) {
  NEngine::CDxContainer dialog(NEngine::DX_ELE_CONTAINER);
  NEngine::CEventRect inside, beside, over;
  ClickListener insideHeard, besideHeard, overHeard;
  dialog._SetPos(SPoint(100, 100));
  dialog._SetSize(SSize(200, 100));
  dialog.SetModeCtrl(true);
  dialog._SetEnableMouse(true);
  inside._SetSize(SSize(200, 100));
  dialog.AddChild(&inside);
  beside._SetPos(SPoint(400, 400));
  beside._SetSize(SSize(50, 50));
  over._SetPos(SPoint(100, 100));
  over._SetSize(SSize(200, 100));
  for (NEngine::CEventRect* rect : {&inside, &beside, &over}) {
    rect->_SetVisiable(true);
    rect->_SetEnableMouse(true);
  }
  inside.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&ClickListener::OnClick, &insideHeard));
  beside.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&ClickListener::OnClick, &besideHeard));
  over.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&ClickListener::OnClick, &overHeard));
  dialog._SetVisiable(false);
  NEngine::CDxContainer* level = root_.GetSuboLevel();
  root_.AddSuboLevel(&dialog);
  root_.AddSuboLevel(&over);
  root_.AddSuboLevel(&beside);
  Click(150, 150);
  EXPECT_EQ(overHeard.clicks, 1) << "hidden, the dialog takes nothing";

  dialog._SetVisiable(true);
  EXPECT_EQ(level->GetChildAt(level->GetChildCount() - 1), &dialog) << "shown, raised to the top";
  Click(150, 150);
  EXPECT_EQ(insideHeard.clicks, 1) << "over the element it was added under";
  Click(420, 420);
  EXPECT_EQ(besideHeard.clicks, 0) << "modal: nothing outside it hears the mouse";

  dialog._SetVisiable(false);
  Click(420, 420);
  EXPECT_EQ(besideHeard.clicks, 1) << "hidden, it leaves the modal list";
}

// Each kind of sound keeps its own volume.
TEST_F(EngineSceneContract, EachKindOfSoundKeepsItsOwnVolume) {
  engine_.SetMusicVolume(NEngine::SOUND_GAME, 35);
  engine_.SetMusicVolume(NEngine::SOUND_OTHER, 80);
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_GAME), 35);
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_OTHER), 80);
  engine_.SetMusicVolume(NEngine::SOUND_GAME, 0);
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_GAME), 0);
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_OTHER), 80) << "muting the game's sounds leaves the others";
}

// The loader registers a picture, which then loads by its name and sizes its image; a pack
// without a name, or one that is not there, is refused (after the loader's box about it), and a
// name never registered loads nothing.
TEST_F(EngineSceneContract, TheResourceLoaderRegistersWhatExistsAndRefusesWhatDoesNot) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qv-scene-contract-" + std::to_string(getpid()));
  fs::create_directories(folder / "circus");
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  qvwin::backend::Image image;
  image.width = 24;
  image.height = 16;
  image.pixels.assign(24 * 16, 0xFF336699u);
  ASSERT_TRUE(qvwin::backend::SavePng(image, (folder / "circus" / "contract.png").string()));
  EXPECT_TRUE(engine_.LoadResource("circus\\contract.png", NEngine::RES_PNG_FILE, false));
  EXPECT_FALSE(engine_.LoadResource("", NEngine::RES_IMAGE_PACK, true)) << "a pack without a name";
  EXPECT_FALSE(engine_.LoadResource("", NEngine::RES_SOUND_PACK, false));
  std::string boxes;
  qvwin::test::SetMessageBoxHandler([&](HWND, const char* text, const char* caption, UINT) {
    boxes += std::string(caption) + "|" + text + "\n";
    return IDOK;
  });
  EXPECT_FALSE(engine_.LoadResource("data\\circus", NEngine::RES_IMAGE_PACK, true)) << "no data\\circus.enc";
  EXPECT_FALSE(engine_.LoadResource("data\\circus", NEngine::RES_SOUND_PACK, false)) << "no data\\circus.aud";
  qvwin::test::ClearMessageBoxHandler();
  EXPECT_EQ(boxes, "错误|检查资源包出错，请重新下载\n错误|检查资源包出错，请重新下载\n");
  fs::current_path(before);
  fs::remove_all(folder);
  NEngine::CDxImage picture;
  EXPECT_TRUE(picture.LoadResource("circus\\contract.png"));
  EXPECT_EQ(picture._GetWidth(), 24);
  EXPECT_EQ(picture._GetHeight(), 16);
  NEngine::CDxImage missing;
  EXPECT_FALSE(missing.LoadResource("circus\\missing.png"));
}

bool g_guardFired = false;
void CALLBACK Guard(HWND, UINT, UINT_PTR, DWORD) {
  g_guardFired = true;
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShutdownEnginePtr();
}

// A match hall that fails after its frame was made shuts the engine down before the loop runs:
// the loop then returns at once instead of running a hidden window for ever.
TEST_F(EngineSceneContract, AnEngineShutDownBeforeItsLoopDoesNotLoop) {
  qvwin::test::UseRealClock();
  EXPECT_TRUE(engine_.ShutdownEnginePtr());
  // Were the loop to run, this guard would end it after half a minute, and say so.
  const UINT_PTR guard = SetTimer(nullptr, 0, 30000, Guard);
  engine_.StartupEnginePtr();
  KillTimer(nullptr, guard);
  EXPECT_FALSE(g_guardFired) << "the loop ran";
}

}  // namespace
