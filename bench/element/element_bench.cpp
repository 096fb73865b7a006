// A scene of 2,000 elements: 499 containers nested 6 deep (four children each, breadth first)
// holding 1,501 solid rectangles, against the same 2,000 elements placed directly under the root
// at the same screen positions. Measured: hit testing of one point, one mouse move through the
// root (hit list, hover and leave notices, move events), and one frame drawn through the render
// system's sprite batch and primitives on SDL's software renderer. Read the tree's times as a
// ratio of the flat list's. The "Clipped" runs make every container of the tree clip: hit
// testing then skips the subtrees the point is not in, and drawing sets a scissor rectangle per
// container.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/hidden_device.h"
#include "bench/support/software_rendering.h"
#include "engine/elements/container.h"
#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/visuals/atomic_element.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/user/window.h"

namespace {

using NEngine::CDxAtomicElement;
using NEngine::CDxContainer;
using NEngine::CDxElement;
using NEngine::CDxRootContainer;

constexpr int kElements = 2000;
constexpr int kFanOut = 4;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kColumns = 50;
constexpr float kCellWidth = 20, kCellHeight = 19;

const qvbench::SoftwareRendering softwareRendering;

// The 2,000 elements with their screen rectangles. Node i's children are kFanOut * i + 1 ...
// (breadth first), so the deepest nodes sit 6 levels below the root; nodes without children are
// rectangles, the others containers whose rectangle bounds their subtree.
class Scene {
 public:
  Scene(bool nested, bool clip) {
    clip_ = clip;
    root_._SetSize(SSize(kWidth, kHeight));
    elements_.resize(kElements);
    rects_.resize(kElements);
    int leaf = 0;
    Layout(0, &leaf);
    for (int i = 0; i < kElements; ++i) {
      CDxElement* e = elements_[i].get();
      e->_SetEnableMouse(true);
      e->_SetSize(SSize(rects_[i].GetWidth(), rects_[i].GetHeight()));
      int parent = i == 0 ? -1 : (i - 1) / kFanOut;
      if (nested && parent >= 0) {
        e->_SetPos(SPoint(rects_[i].left - rects_[parent].left, rects_[i].top - rects_[parent].top));
        static_cast<CDxContainer*>(elements_[parent].get())->AddChild(e);
      } else {
        e->_SetPos(SPoint(rects_[i].left, rects_[i].top));
        if (!nested || i == 0) root_.AddChild(e);
      }
    }
  }
  ~Scene() {
    root_.MouseLeaved(NEngine::SMouseEvent());
    root_.RemoveAllChild();
    // Children before their containers, so no container outlives what it lists.
    for (int i = kElements - 1; i >= 0; --i) elements_[i].reset();
  }

  CDxRootContainer& Root() { return root_; }

 private:
  bool HasChildren(int i) const { return kFanOut * i + 1 < kElements; }

  // Depth first, so every subtree covers a run of grid cells.
  void Layout(int i, int* leaf) {
    if (!HasChildren(i)) {
      auto* rect = new CDxAtomicElement;
      rect->SetBrush(1, 0, 0xFF000000u | (0x010305u * static_cast<DWORD>(i)));
      float x = (*leaf % kColumns) * kCellWidth, y = (*leaf / kColumns) * kCellHeight;
      rect->DrawRect(SRect(0, 0, kCellWidth - 2, kCellHeight - 2));
      rects_[i] = SRect(x, y, x + kCellWidth - 2, y + kCellHeight - 2);
      elements_[i].reset(rect);
      ++*leaf;
      return;
    }
    auto container = std::make_unique<CDxContainer>();
    container->SetScissorRect(clip_);
    elements_[i] = std::move(container);
    SRect box(1e9f, 1e9f, -1e9f, -1e9f);
    for (int c = kFanOut * i + 1; c <= kFanOut * i + kFanOut && c < kElements; ++c) {
      Layout(c, leaf);
      box = SRect(std::min(box.left, rects_[c].left), std::min(box.top, rects_[c].top),
                  std::max(box.right, rects_[c].right), std::max(box.bottom, rects_[c].bottom));
    }
    rects_[i] = box;
  }

  bool clip_ = false;
  CDxRootContainer root_;
  std::vector<std::unique_ptr<CDxElement>> elements_;
  std::vector<SRect> rects_;
};

// Points spread over the scene, the same for both layouts.
std::vector<SPoint> Points() {
  std::vector<SPoint> points;
  unsigned lcg = 12345;
  for (int i = 0; i < 256; ++i) {
    lcg = lcg * 1103515245u + 12345u;
    float x = static_cast<float>((lcg >> 8) % 1000);
    lcg = lcg * 1103515245u + 12345u;
    float y = static_cast<float>((lcg >> 8) % 760);
    points.emplace_back(x, y);
  }
  return points;
}

void HitTest(benchmark::State& state, bool nested, bool clip = false) {
  Scene scene(nested, clip);
  std::vector<SPoint> points = Points();
  CSafePtrArray<CDxElement> hits;
  size_t n = 0;
  for (auto _ : state) {
    hits.RemoveAll();
    scene.Root().CaptureMouseEvent(points[n++ % points.size()], hits);
    benchmark::DoNotOptimize(hits.GetAt(0));
  }
}

void MouseMove(benchmark::State& state, bool nested, bool clip = false) {
  Scene scene(nested, clip);
  std::vector<SPoint> points = Points();
  NEngine::SMouseEvent e;
  size_t n = 0;
  for (auto _ : state) {
    const SPoint& p = points[n++ % points.size()];
    e.m_fX = p.x;
    e.m_fY = p.y;
    scene.Root().MouseMoved(e);
  }
}


void Frame(benchmark::State& state, bool nested, bool clip = false) {
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice("ElementBench", kWidth, kHeight, &window);
  if (device == nullptr) {
    state.SkipWithError("no device");
    return;
  }
  {
    NEngine::CDxRenderSystem system;
    system.m_pD3DDevice = device;
    D3DXCreateSprite(device, &system.m_pSprite);
    D3DXCreateLine(device, &system.m_pLine);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    Scene scene(nested, clip);
    for (auto _ : state) {
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
      device->BeginScene();
      system.m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
      scene.Root().RenderAt(&system, SPoint(0, 0), SRect(0, 0, 0, 0));
      system.m_pSprite->End();
      device->EndScene();
    }
  }  // the render system releases the drawers and the device
  DestroyWindow(window);
}

void BM_HitTestTree(benchmark::State& state) { HitTest(state, true); }
void BM_HitTestTreeClipped(benchmark::State& state) { HitTest(state, true, true); }
void BM_HitTestFlat(benchmark::State& state) { HitTest(state, false); }
void BM_MouseMoveTree(benchmark::State& state) { MouseMove(state, true); }
void BM_MouseMoveTreeClipped(benchmark::State& state) { MouseMove(state, true, true); }
void BM_MouseMoveFlat(benchmark::State& state) { MouseMove(state, false); }
void BM_FrameTree(benchmark::State& state) { Frame(state, true); }
void BM_FrameTreeClipped(benchmark::State& state) { Frame(state, true, true); }
void BM_FrameFlat(benchmark::State& state) { Frame(state, false); }

BENCHMARK(BM_HitTestTree);
BENCHMARK(BM_HitTestTreeClipped);
BENCHMARK(BM_HitTestFlat);
BENCHMARK(BM_MouseMoveTree);
BENCHMARK(BM_MouseMoveTreeClipped);
BENCHMARK(BM_MouseMoveFlat);
BENCHMARK(BM_FrameTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTreeClipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFlat)->Unit(benchmark::kMillisecond);

}  // namespace
