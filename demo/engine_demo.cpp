#include "demo/engine_demo.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "demo/animation_demo.h"
#include "demo/controls_demo.h"
#include "demo/edit_demo.h"
#include "demo/gadgets_demo.h"
#include "demo/image_text_demo.h"
#include "demo/pets_demo.h"
#include "demo/resource_demo.h"
#include "demo/scene_demo.h"
#include "demo/screen_demo.h"
#include "demo/sound_demo.h"
#include "demo/widget_demo.h"
#include "engine/elements/ui_root.h"
#include "engine/events/game_timer.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "platform/test/clock.h"
#include "platform/windows.h"

namespace demo {
namespace {

class DemoEngine : public NEngine::CDxEngine {
 public:
  void OnCloseWindow() override { ShutdownEnginePtr(); }
  void OnAboutBox() override {}
};

// Counts the loop's ticks and runs the scripted scenes one after another, each started once the
// one before has finished; ends the loop after the last, or after a while.
class LoopWatch : public NEngine::CGameTimer {
 public:
  using SceneStart = std::function<std::unique_ptr<ScriptedScene>()>;

  LoopWatch(NEngine::CDxEngine& engine, std::vector<SceneStart> starts) : engine_(engine), starts_(std::move(starts)) {}
  bool OnTimerRate(DWORD now) override {
    ++ticks;
    // Finished scenes stay until the loop ends: their timers are in the walk this tick runs in.
    while (scenes_.empty() || scenes_.back() == nullptr || scenes_.back()->Finished()) {
      if (next_ == starts_.size()) {
        engine_.ShutdownEnginePtr();
        break;
      }
      scenes_.push_back(starts_[next_++]());
    }
    return CGameTimer::OnTimerRate(now);
  }
  bool OnGameTimer(WORD, DWORD, DWORD, DWORD) override {
    if (next_ < starts_.size() || (!scenes_.empty() && scenes_.back() && !scenes_.back()->Finished()))
      std::printf("engine: the loop ended before the scripted scenes did\n");
    engine_.ShutdownEnginePtr();
    return true;
  }
  int ticks = 0;

 private:
  NEngine::CDxEngine& engine_;
  std::vector<SceneStart> starts_;
  std::vector<std::unique_ptr<ScriptedScene>> scenes_;
  size_t next_ = 0;
};

}  // namespace

void RunEngineDemo() {
  PrepareSoundCapture();
  DemoEngine engine;
  NEngine::CUIRoot root;
  engine.InitEngine(&root);
  if (engine.GetRenderSystem() == nullptr || engine.GetRenderSystem()->m_pD3DDevice == nullptr) {
    std::printf("engine: no device, nothing drawn\n");
    return;
  }
  engine.ShowWindow(SW_SHOW);
  RECT client;
  engine.GetRenderRect(&client);
  std::printf("engine: window %dx%d with its device\n", static_cast<int>(client.right - client.left),
              static_cast<int>(client.bottom - client.top));

  CreateDirectoryA("shots", nullptr);
  RunElementScene(&root, "shots\\scene.png");
  RunImageTextDemo(&root, "shots\\texts.png");
  RunResourceDemo(&root, "shots\\resources.png");
  RunWidgetDemo(&root, "shots\\widgets.png");
  RunControlsDemo(&root, "shots\\controls.png");
  RunAnimationDemo(&root, "shots");
  RunSoundDemo("shots\\sound.wav", 1.5f);
  // Scenes driven by input handed to the window while the loop runs.
  LoopWatch watch(engine, {[&root] { return StartEditDemo(&root, "shots\\edit.png"); },
                           [&root] { return StartScreenDemo(&root, "data\\screen.json", "shots"); },
                           [&root] { return StartGadgetsDemo(&root, "shots\\gadgets.png"); },
                           [&root] { return StartPetsDemo(&root, "shots"); }});
  // The loop's ticks, frames and scripted steps follow a clock its own loop moves, so they fall
  // at the same times, and print and draw the same, on a loaded machine as on an idle one.
  qvwin::test::UseLoopPacedClock();
  watch.SetGameTimer(1, 20000, 1);
  engine.StartupEnginePtr();
  qvwin::test::UseRealClock();
  std::printf("engine: the loop ran %d ticks of 10 ms, drawing frames between them, and ended itself\n",
              watch.ticks);
}

}  // namespace demo
