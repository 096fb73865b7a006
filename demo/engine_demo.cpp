#include "demo/engine_demo.h"

#include <cstdio>
#include <functional>
#include <memory>

#include "demo/animation_demo.h"
#include "demo/controls_demo.h"
#include "demo/edit_demo.h"
#include "demo/image_text_demo.h"
#include "demo/resource_demo.h"
#include "demo/scene_demo.h"
#include "demo/sound_demo.h"
#include "demo/widget_demo.h"
#include "engine/core/dx_engine.h"
#include "engine/core/game_timer.h"
#include "engine/core/render_system.h"
#include "engine/core/ui_root.h"
#include "platform/windows.h"

namespace demo {
namespace {

class DemoEngine : public NEngine::CDxEngine {
 public:
  void OnCloseWindow() override { ShutdownEnginePtr(); }
  void OnAboutBox() override {}
};

// Counts the loop's ticks and ends the loop once the scripted scenes are done, or after a while.
class LoopWatch : public NEngine::CGameTimer {
 public:
  LoopWatch(NEngine::CDxEngine& engine, std::function<bool()> done) : engine_(engine), done_(std::move(done)) {}
  bool OnTimerRate(DWORD now) override {
    ++ticks;
    if (done_()) engine_.ShutdownEnginePtr();
    return CGameTimer::OnTimerRate(now);
  }
  bool OnGameTimer(WORD, DWORD, DWORD, DWORD) override {
    engine_.ShutdownEnginePtr();
    return true;
  }
  int ticks = 0;

 private:
  NEngine::CDxEngine& engine_;
  std::function<bool()> done_;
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
  // Typed into while the loop runs, from input handed to the window.
  std::unique_ptr<EditDemo> edit = EditDemo::Start(&root, "shots\\edit.png");

  LoopWatch watch(engine, [&edit] { return !edit || edit->Finished(); });
  watch.SetGameTimer(1, 5000, 1);
  engine.StartupEnginePtr();
  std::printf("engine: the loop ran %d ticks of 10 ms, drawing frames between them, and ended itself\n",
              watch.ticks);
  if (edit && !edit->Finished()) std::printf("edit: the loop ended before the typing did\n");
}

}  // namespace demo
