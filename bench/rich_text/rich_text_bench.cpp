// A chat log in the rich text view (400 x 300, lines of 12-pixel text wrapped at 380).
//
// BM_AppendChatLines appends 10,000 chat lines of mixed Chinese and Latin text, as the lobby's
// chat does, following the end of the log and drawing one frame after every 100 lines; its
// counters split the time into appending (per line) and drawing (per frame), with the lines
// appended and frames drawn around 1,000, 5,000 and 10,000 lines held reported on their own. BM_FrameAtFill draws
// one frame of a log already holding N lines, at its end and at a place that changes every
// frame (so finding the band is part of the cost); BM_FrameVisibleOnly is the reference: the
// same visible lines placed directly in a container, with nothing else held. Frames are drawn
// through the sprite batch on SDL's software renderer and not presented.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/hidden_device.h"
#include "bench/support/software_rendering.h"
#include "engine/elements/container.h"
#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/widgets/rich_edit.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/user/window.h"

namespace {

using NEngine::CRichEdit;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 480;
constexpr float kViewWidth = 400, kViewHeight = 300;
constexpr int kLines = 10000;
constexpr int kLinesPerFrame = 100;

const qvbench::SoftwareRendering softwareRendering;

// The device, the render system fonts come from, and a root to draw.
class Stage {
 public:
  Stage() {
    device_ = qvbench::MakeHiddenDevice("RichTextBench", kWidth, kHeight, &window_);
    if (!device_) return;
    system_ = std::make_unique<NEngine::CDxRenderSystem>();
    system_->m_pD3DDevice = device_;
    D3DXCreateSprite(device_, &system_->m_pSprite);
    D3DXCreateLine(device_, &system_->m_pLine);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    root_._SetSize(SSize(kWidth, kHeight));
  }
  ~Stage() {
    root_.RemoveAllChild();
    system_.reset();  // releases the drawers, the fonts and the device
    if (window_) DestroyWindow(window_);
  }
  bool Ready() const { return device_ != nullptr; }
  NEngine::CDxRootContainer& Root() { return root_; }

  void Frame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    device_->BeginScene();
    system_->m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    root_.RenderAt(system_.get(), SPoint(0, 0), SRect(0, 0, 0, 0));
    system_->m_pSprite->End();
    device_->EndScene();
  }

 private:
  HWND window_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<NEngine::CDxRenderSystem> system_;
  NEngine::CDxRootContainer root_;
};

// Chat lines of different lengths: most fit one line, every fourth wraps onto a second.
const char* ChatLine(int n, char (&buffer)[256]) {
  static const char* const says[] = {
      "今天的牌局真不错 good game",
      "加油！",
      "稍等一下，我去倒杯水 brb",
      "这一把打得太精彩了，下一局我们再来一次吧，谁先出牌谁就赢 well played everyone, again?",
  };
  std::snprintf(buffer, sizeof buffer, "[%02d:%02d] 玩家%d：%s", n / 60 % 24, n % 60, n % 97, says[n % 4]);
  return buffer;
}

void Build(CRichEdit& rich, NEngine::CDxRootContainer& root) {
  rich.CreateRich(SRect(20, 20, kViewWidth, kViewHeight), nullptr, 4, 2);
  rich.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", 0xFF000000u);
  root.AddChild(&rich);
}

// Where the owner of a log shows its end.
float EndTop(const CRichEdit& rich) {
  const float top = static_cast<float>(rich.GetTotalHeight()) - kViewHeight;
  return top > 0 ? top : 0;
}

void BM_AppendChatLines(benchmark::State& state) {
  Stage stage;
  if (!stage.Ready()) {
    state.SkipWithError("no device");
    return;
  }
  double appendSeconds = 0, frameSeconds = 0;
  double fillSeconds[3] = {0, 0, 0}, fillAppendSeconds[3] = {0, 0, 0};
  int fillFrames[3] = {0, 0, 0}, fillLines[3] = {0, 0, 0};
  // Around 1,000, 5,000 and 10,000 lines held: the 200 lines up to each.
  auto levelOf = [](int held) {
    return held <= 1000 && held > 800 ? 0 : held <= 5000 && held > 4800 ? 1 : held > 9800 ? 2 : -1;
  };
  long long lines = 0, frames = 0;
  int held = 0;
  char buffer[256];
  for (auto _ : state) {
    CRichEdit rich;
    Build(rich, stage.Root());
    for (int n = 0; n < kLines; ++n) {
      const Clock::time_point start = Clock::now();
      rich.InsertText(ChatLine(n, buffer), n % 3 ? 0xFF000000u : 0xFF2040C0u);
      const double appended = std::chrono::duration<double>(Clock::now() - start).count();
      appendSeconds += appended;
      ++lines;
      if (levelOf(n + 1) >= 0) {
        fillAppendSeconds[levelOf(n + 1)] += appended;
        ++fillLines[levelOf(n + 1)];
      }
      if ((n + 1) % kLinesPerFrame) continue;
      const Clock::time_point drawn = Clock::now();
      rich.UpdateView(EndTop(rich));
      stage.Frame();
      const double seconds = std::chrono::duration<double>(Clock::now() - drawn).count();
      frameSeconds += seconds;
      ++frames;
      const int level = levelOf(n + 1);
      if (level >= 0) {
        fillSeconds[level] += seconds;
        ++fillFrames[level];
      }
    }
    held = rich.GetLineCount();
    stage.Root().RemoveChild(&rich);
  }
  state.SetItemsProcessed(lines);
  // Line elements held at the end: more than the chat lines, as some wrap.
  state.counters["held"] = held;
  state.counters["us_per_line"] = appendSeconds * 1e6 / static_cast<double>(lines);
  state.counters["us_per_frame"] = frameSeconds * 1e6 / static_cast<double>(frames);
  const char* frameNames[] = {"us_frame_1k", "us_frame_5k", "us_frame_10k"};
  const char* lineNames[] = {"us_line_1k", "us_line_5k", "us_line_10k"};
  for (int level = 0; level < 3; ++level) {
    state.counters[frameNames[level]] = fillFrames[level] ? fillSeconds[level] * 1e6 / fillFrames[level] : 0;
    state.counters[lineNames[level]] = fillLines[level] ? fillAppendSeconds[level] * 1e6 / fillLines[level] : 0;
  }
}

// A log of state.range(0) lines; range(1) 0 draws its end, 1 a different place every frame.
void BM_FrameAtFill(benchmark::State& state) {
  Stage stage;
  if (!stage.Ready()) {
    state.SkipWithError("no device");
    return;
  }
  CRichEdit rich;
  Build(rich, stage.Root());
  char buffer[256];
  for (int n = 0; n < state.range(0); ++n) rich.InsertText(ChatLine(n, buffer));
  const float end = EndTop(rich);
  rich.UpdateView(end);
  unsigned lcg = 12345;
  for (auto _ : state) {
    if (state.range(1)) {
      lcg = lcg * 1103515245u + 12345u;
      rich.UpdateView(static_cast<float>((lcg >> 8) % (static_cast<unsigned>(end) + 1)));
    }
    stage.Frame();
  }
  state.counters["attached"] = static_cast<double>(rich.GetClient().GetChildCount());
  stage.Root().RemoveChild(&rich);
}

// The reference: the lines a 300-pixel band shows, made the same way, placed directly in a
// container of their own.
void BM_FrameVisibleOnly(benchmark::State& state) {
  Stage stage;
  if (!stage.Ready()) {
    state.SkipWithError("no device");
    return;
  }
  CRichEdit source;
  Build(source, stage.Root());
  stage.Root().RemoveChild(&source);
  char buffer[256];
  for (int n = 0; n < 40; ++n) source.InsertText(ChatLine(n, buffer));
  source.UpdateView(0);
  NEngine::CDxContainer band;
  band._SetPos(SPoint(20, 20));
  band._SetSize(SSize(kViewWidth, kViewHeight));
  band.SetScissorRect(true);
  std::vector<NEngine::CDxElement*> shown;
  for (DWORD i = 0; i < source.GetClient().GetChildCount(); ++i) shown.push_back(source.GetClient().GetChildAt(i));
  source.GetClient().RemoveAllChild();
  for (NEngine::CDxElement* line : shown) band.AddChild(line);
  stage.Root().AddChild(&band);
  for (auto _ : state) stage.Frame();
  state.counters["attached"] = static_cast<double>(band.GetChildCount());
  band.RemoveAllChild();
  stage.Root().RemoveChild(&band);
}

BENCHMARK(BM_AppendChatLines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FrameAtFill)
    ->ArgsProduct({{1000, 5000, 10000}, {0, 1}})
    ->ArgNames({"lines", "moving"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameVisibleOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
