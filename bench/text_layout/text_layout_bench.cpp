// A text of 10,000 UTF-16 units, Chinese and Latin mixed with a "\r\n" every few hundred units,
// wrapped at 400 pixels in the default 12-pixel font. Measured:
// - one whole layout pass of the multi-line text (line breaks, wrapping, every prefix width);
// - one caret move of the edit through its key and mouse handlers (Left/Right, Up/Down, a click)
//   and through its own caret update, and sweeps putting the caret on every position in turn;
// - measuring the same 10,000 units in one call on the font's device context, which is how the
//   layout measures each of its lines, and the Direct3D font's own wrapped measure.
// The counters compare: x_extent is a layout over one GetTextExtentPoint32W of the whole text,
// x_extent_ex over one GetTextExtentExPointW with partial extents, x_calcrect over one
// DrawText with DT_CALCRECT; x_layout is a caret move over one wrapped layout. The "NoWrap" runs
// lay the same text out without wrapping (its width then follows the widest line).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/hidden_device.h"
#include "bench/support/software_rendering.h"
#include "engine/render/render_system.h"
#include "engine/widgets/edit_base.h"
#include "engine/widgets/text_ex.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/gdi/text_extent.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/window.h"

namespace {

using NEngine::CEditBase;
using NEngine::CTextEx;

constexpr int kChars = 10000;
constexpr int kWrapWidth = 400;
constexpr int kWidth = 640, kHeight = 480;

const qvbench::SoftwareRendering softwareRendering;

// Words and phrases drawn in a fixed pseudo-random order until the text is long enough, with a
// paragraph break every 300 to 900 units.
std::u16string MakeText() {
  static const char16_t* const kPieces[] = {
      u"Player ",      u"score ",       u"12345 ",          u"lobby ",        u"table ",
      u"你好，",       u"欢迎来到游戏大厅。", u"斗地主 ",        u"本局积分：",    u"的牌型是顺子，",
      u"round 7 ",     u"Ready! ",      u"玩家已经离开了房间",  u"（系统消息）",  u"QV-2008 ",
      u"请稍候……",   u"connection ",  u"中文与English混排 ", u"第三张牌 ",     u"bonus+50 ",
  };
  constexpr int kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);
  std::u16string text;
  unsigned lcg = 2024;
  auto next = [&lcg] { return (lcg = lcg * 1103515245u + 12345u) >> 8; };
  size_t paragraph = 300 + next() % 600;
  while (text.size() < static_cast<size_t>(kChars)) {
    text += kPieces[next() % kPieceCount];
    if (text.size() >= paragraph) {
      text += u"\r\n";
      paragraph = text.size() + 300 + next() % 600;
    }
  }
  text.resize(kChars);
  // No half of a line break at the end.
  if (text.back() == u'\r') text.back() = u'x';
  return text;
}

const std::u16string& Text() {
  static const std::u16string text = MakeText();
  return text;
}

class BenchRenderSystem : public NEngine::CDxRenderSystem {
 public:
  void TakeDefaultFont() { m_pDefaultFont = GetFont(DefaultFontDesc()); }
};

// A render system with the default font on a hidden device, so texts measure with real glyphs.
class Scene {
 public:
  Scene() {
    device_ = qvbench::MakeHiddenDevice("TextLayoutBench", kWidth, kHeight, &window_);
    if (!device_) return;
    system_ = std::make_unique<BenchRenderSystem>();
    system_->m_pD3DDevice = device_;
    D3DXCreateSprite(device_, &system_->m_pSprite);
    D3DXCreateLine(device_, &system_->m_pLine);
    system_->TakeDefaultFont();
  }
  ~Scene() {
    system_.reset();  // releases the fonts, the drawers and the device
    if (window_) DestroyWindow(window_);
  }

  bool Ready(benchmark::State& state) const {
    if (system_ && system_->GetDefaultFont()) return true;
    state.SkipWithError("no device or no default font");
    return false;
  }
  ID3DXFont* Font() const { return system_->GetDefaultFont(); }

 private:
  HWND window_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<BenchRenderSystem> system_;
};

// Reaches the wrapping switch and the layout pass, which the text keeps to its derived classes.
class BenchText : public CTextEx {
 public:
  BenchText(bool wrap) {
    m_bAutoWarp = wrap;
    SetFontBase(NEngine::CDxRenderManager::DefaultFontDesc());
    _SetWidth(kWrapWidth);
    SetContentW(Text().c_str());
  }
  void Layout() { Analyse(); }
};

// Places the caret the way the edit's own operations do: set it, then update the caret.
class BenchEdit : public CEditBase {
 public:
  BenchEdit(bool wrap) {
    EditCreate(true, wrap, false, -1, false);
    SetFont(12, BaseString("宋体"));
    if (wrap) _SetWidth(kWrapWidth);
    SetContentW(Text().c_str());
  }
  void Place(int position) {
    m_nCaret = position;
    UpdateCaret(true, true);
  }
  void Press(DWORD key) {
    NEngine::SKeyboardEvent e;
    e.m_dwKey = key;
    OnKeyDown(e);
  }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Mean seconds of one call, repeated for at least a tenth of a second.
template <class F>
double SecondsPerCall(F f) {
  f();
  long calls = 0;
  Clock::time_point start = Clock::now();
  Clock::duration spent{};
  do {
    for (int i = 0; i < 4; ++i) f();
    calls += 4;
    spent = Clock::now() - start;
  } while (spent < std::chrono::milliseconds(100));
  return Seconds(spent) / static_cast<double>(calls);
}

// The reference costs, measured once on the first scene that asks.
struct References {
  double extent = 0, extentEx = 0, calcRect = 0, layout = 0;
};

const References& ReferenceCosts(const Scene& scene) {
  static const References references = [&scene] {
    References r;
    const std::u16string& text = Text();
    HDC dc = scene.Font()->GetDC();
    std::vector<int> dx(text.size());
    r.extent = SecondsPerCall([&] {
      SIZE size{0, 0};
      GetTextExtentPoint32W(dc, text.c_str(), kChars, &size);
      benchmark::DoNotOptimize(size);
    });
    r.extentEx = SecondsPerCall([&] {
      SIZE size{0, 0};
      GetTextExtentExPointW(dc, text.c_str(), kChars, 0, nullptr, dx.data(), &size);
      benchmark::DoNotOptimize(size);
    });
    r.calcRect = SecondsPerCall([&] {
      RECT rect{0, 0, kWrapWidth, 0};
      benchmark::DoNotOptimize(
          scene.Font()->DrawTextW(nullptr, text.c_str(), kChars, &rect, DT_CALCRECT | DT_WORDBREAK, 0));
    });
    BenchText wrapped(true);
    r.layout = SecondsPerCall([&] { wrapped.Layout(); });
    return r;
  }();
  return references;
}

// Runs body once per iteration and reports the mean cost as ns_per_op (op = one iteration, or
// `perIteration` operations of it) and its ratio to the wrapped layout.
template <class F>
void Timed(benchmark::State& state, const Scene& scene, int perIteration, F body) {
  const References& references = ReferenceCosts(scene);
  Clock::time_point start = Clock::now();
  for (auto _ : state) body();
  const double each = Seconds(Clock::now() - start) / static_cast<double>(state.iterations()) / perIteration;
  state.counters["ns_per_op"] = each * 1e9;
  state.counters["x_layout"] = each / references.layout;
}

// --- Layout ---------------------------------------------------------------------------------

void Layout(benchmark::State& state, bool wrap) {
  Scene scene;
  if (!scene.Ready(state)) return;
  const References& references = ReferenceCosts(scene);
  BenchText text(wrap);
  Clock::time_point start = Clock::now();
  for (auto _ : state) text.Layout();
  const double each = Seconds(Clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["lines"] = text.GetLineCount();
  state.counters["x_extent"] = each / references.extent;
  state.counters["x_extent_ex"] = each / references.extentEx;
  state.counters["x_calcrect"] = each / references.calcRect;
}

void BM_TextExLayoutWrapped(benchmark::State& state) { Layout(state, true); }
void BM_TextExLayoutNoWrap(benchmark::State& state) { Layout(state, false); }

// --- The one-call measures ------------------------------------------------------------------

void BM_FontExtentOneCall(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  HDC dc = scene.Font()->GetDC();
  SIZE size{0, 0};
  for (auto _ : state) {
    GetTextExtentPoint32W(dc, Text().c_str(), kChars, &size);
    benchmark::DoNotOptimize(size);
  }
  state.counters["width_px"] = size.cx;
}

void BM_FontExtentExOneCall(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  HDC dc = scene.Font()->GetDC();
  std::vector<int> dx(kChars);
  SIZE size{0, 0};
  for (auto _ : state) {
    GetTextExtentExPointW(dc, Text().c_str(), kChars, 0, nullptr, dx.data(), &size);
    benchmark::DoNotOptimize(dx.data());
  }
}

void BM_FontDrawTextCalcRect(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  RECT rect{};
  for (auto _ : state) {
    rect = RECT{0, 0, kWrapWidth, 0};
    benchmark::DoNotOptimize(
        scene.Font()->DrawTextW(nullptr, Text().c_str(), kChars, &rect, DT_CALCRECT | DT_WORDBREAK, 0));
  }
  state.counters["height_px"] = rect.bottom;
}

// --- Caret moves ----------------------------------------------------------------------------

// One key per iteration, turning back at either end of the text.
void HorizontalKeys(benchmark::State& state, bool wrap) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchEdit edit(wrap);
  edit.Place(0);
  bool right = true;
  Timed(state, scene, 1, [&] {
    if (right && edit.GetCaret() >= kChars) right = false;
    if (!right && edit.GetCaret() <= 0) right = true;
    edit.Press(right ? VK_RIGHT : VK_LEFT);
  });
}

void BM_EditKeyLeftRight(benchmark::State& state) { HorizontalKeys(state, true); }
void BM_EditKeyLeftRightNoWrap(benchmark::State& state) { HorizontalKeys(state, false); }

// One key per iteration from the middle of the first line, turning back at the first and last
// lines.
void VerticalKeys(benchmark::State& state, bool wrap) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchEdit edit(wrap);
  int position = 0;
  SPoint snapped;
  edit.PostoCP(SPoint(kWrapWidth / 2, 0), position, snapped);
  edit.Place(position);
  bool down = true;
  Timed(state, scene, 1, [&] {
    const int before = edit.GetCaret();
    edit.Press(down ? VK_DOWN : VK_UP);
    if (edit.GetCaret() == before) down = !down;
  });
  state.counters["lines"] = edit.GetLineCount();
}

void BM_EditKeyUpDown(benchmark::State& state) { VerticalKeys(state, true); }
void BM_EditKeyUpDownNoWrap(benchmark::State& state) { VerticalKeys(state, false); }

// A click at one of 256 points spread over the laid-out text.
void BM_EditClick(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchEdit edit(true);
  std::vector<NEngine::SMouseEvent> clicks(256);
  unsigned lcg = 99;
  const unsigned height = static_cast<unsigned>(edit.GetTextHeight());
  for (NEngine::SMouseEvent& e : clicks) {
    lcg = lcg * 1103515245u + 12345u;
    e.m_fX = static_cast<float>((lcg >> 8) % kWrapWidth);
    lcg = lcg * 1103515245u + 12345u;
    e.m_fY = static_cast<float>((lcg >> 8) % height);
    e.m_uKeyState = MK_LBUTTON;
  }
  size_t n = 0;
  Timed(state, scene, 1, [&] { edit.OnLButtonDown(clicks[n++ % clicks.size()]); });
}

// The caret set to a position and updated, as the edit does after its own edits.
void BM_EditPlaceByPosition(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchEdit edit(true);
  int position = 0;
  Timed(state, scene, 1, [&] {
    position = (position + 7919) % (kChars + 1);
    edit.Place(position);
  });
}

// --- Sweeps over every caret position ---------------------------------------------------------

// Counts the caret positions, with a "\r\n" pair stepped over as one.
int CaretPositions(const CTextEx& text) {
  int count = 1;
  for (int p = 0; p < text.GetTextWSize(); p = text.GetNextCp(p)) ++count;
  return count;
}

void SweepRight(benchmark::State& state, bool wrap) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchEdit edit(wrap);
  const int positions = CaretPositions(edit);
  Timed(state, scene, positions, [&] {
    edit.Place(0);
    while (edit.GetCaret() < kChars) edit.Press(VK_RIGHT);
  });
  state.counters["positions"] = positions;
}

void BM_EditSweepRight(benchmark::State& state) { SweepRight(state, true); }
void BM_EditSweepRightNoWrap(benchmark::State& state) { SweepRight(state, false); }

void BM_EditSweepPlace(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchEdit edit(true);
  const int positions = CaretPositions(edit);
  Timed(state, scene, positions, [&] {
    for (int p = 0;; p = edit.GetNextCp(p)) {
      edit.Place(p);
      if (p >= kChars) break;
    }
  });
  state.counters["positions"] = positions;
}

// The mapping alone, both ways, for every caret position.
void BM_TextExSweepMapping(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready(state)) return;
  BenchText text(true);
  const int positions = CaretPositions(text);
  Timed(state, scene, positions, [&] {
    SPoint at, snapped;
    int back = 0;
    for (int p = 0;; p = text.GetNextCp(p)) {
      text.CPtoPos(p, at);
      text.PostoCP(at, back, snapped);
      benchmark::DoNotOptimize(back);
      if (p >= kChars) break;
    }
  });
  state.counters["positions"] = positions;
}

BENCHMARK(BM_FontExtentOneCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontExtentExOneCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontDrawTextCalcRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextExLayoutWrapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextExLayoutNoWrap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditKeyLeftRight);
BENCHMARK(BM_EditKeyUpDown);
BENCHMARK(BM_EditClick);
BENCHMARK(BM_EditPlaceByPosition);
BENCHMARK(BM_EditKeyLeftRightNoWrap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditKeyUpDownNoWrap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditSweepRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSweepPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextExSweepMapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSweepRightNoWrap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
