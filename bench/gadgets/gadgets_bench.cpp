// The user list box (CRichBox) holding a room of 2,000 users. Measured: adding the 2,000 users to
// an empty box (new rows) and again after RemoveFull (every row recycled); ModifyItem writing one
// user's money (the rows are searched by key); and one frame with the list shown in a clipping
// owner as the lobby shows it, against the same visible rows (six rows of five texts) drawn in a
// plain container. Read the list's frame as a ratio of the plain rows' frame (goal: at most 2 ×):
// the box skips the rows outside its clipping owner.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/hidden_device.h"
#include "bench/support/software_rendering.h"
#include "engine/elements/container.h"
#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/visuals/text.h"
#include "gadgets/rich_box.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/user/window.h"
#include "tests/gadgets/room_user.h"

namespace {

constexpr int kUsers = 2000;
constexpr int kVisibleRows = 6;
constexpr int kColumns = 5;
constexpr float kRowHeight = 20, kBoxWidth = 220, kBoxHeight = 160;
constexpr int kWidth = 1024, kHeight = 768;
const WORD kColumnWidths[kColumns] = {50, 50, 45, 25, 27};

const qvbench::SoftwareRendering softwareRendering;

class BenchUser : public qvtest::RoomUser {
 public:
  explicit BenchUser(int n) : RoomUser(100000 + n, "", 37 * n) {
    std::snprintf(data.szNickName, sizeof data.szNickName, "玩家%04d", n);
    std::snprintf(data.szUnderWrite, sizeof data.szUnderWrite, "签名%d", n);
    data.lWinCount = n % 17;
    data.lLostCount = n % 5;
  }
};

std::vector<std::unique_ptr<BenchUser>> MakeUsers() {
  std::vector<std::unique_ptr<BenchUser>> users;
  for (int i = 0; i < kUsers; ++i) users.push_back(std::make_unique<BenchUser>(i));
  return users;
}

std::unique_ptr<CRichBox> MakeBox() {
  auto box = std::make_unique<CRichBox>();
  box->Initialize(SRect(0, 0, kBoxWidth, kBoxHeight), kRowHeight, nullptr);
  tagColumnBlock block{};
  block.wCount = kColumns;
  for (int i = 0; i < kColumns; ++i) {
    block.entries[i].cbKind = kColumnText;
    block.entries[i].item.wWidth = kColumnWidths[i];
    std::snprintf(block.entries[i].item.szName, sizeof block.entries[i].item.szName, "列%d", i);
  }
  box->Initialize(&block);
  return box;
}

void BM_InsertUsersIntoNewRows(benchmark::State& state) {
  auto users = MakeUsers();
  for (auto _ : state) {
    state.PauseTiming();
    auto box = MakeBox();
    state.ResumeTiming();
    for (auto& user : users) box->InsertItem(user.get());
    benchmark::DoNotOptimize(box->GetRowCount());
    state.PauseTiming();
    box.reset();
    state.ResumeTiming();
  }
}

void BM_InsertUsersIntoRecycledRows(benchmark::State& state) {
  auto users = MakeUsers();
  auto box = MakeBox();
  for (auto& user : users) box->InsertItem(user.get());
  for (auto _ : state) {
    box->RemoveFull();
    for (auto& user : users) box->InsertItem(user.get());
    benchmark::DoNotOptimize(box->GetRowCount());
  }
}

void BM_ModifyItemForOneUid(benchmark::State& state) {
  auto users = MakeUsers();
  auto box = MakeBox();
  for (auto& user : users) box->InsertItem(user.get());
  const uint32_t uid = static_cast<uint32_t>(users[kUsers / 2]->GetUserID());
  int32_t money = 0;
  for (auto _ : state) benchmark::DoNotOptimize(box->ModifyItem(uid, ++money));
}

// A render system with the default font, drawing on a hidden device.
class BenchRenderSystem : public NEngine::CDxRenderSystem {
 public:
  void TakeDefaultFont() { m_pDefaultFont = GetFont(DefaultFontDesc()); }
};

template <class Build>
void DrawFrames(benchmark::State& state, const char* windowClass, Build build) {
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice(windowClass, kWidth, kHeight, &window);
  if (device == nullptr) {
    state.SkipWithError("no device");
    return;
  }
  {
    BenchRenderSystem system;
    system.m_pD3DDevice = device;
    D3DXCreateSprite(device, &system.m_pSprite);
    D3DXCreateLine(device, &system.m_pLine);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    system.TakeDefaultFont();
    NEngine::CDxRootContainer root;
    root._SetSize(SSize(kWidth, kHeight));
    auto scene = build(root);
    for (auto _ : state) {
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
      device->BeginScene();
      system.m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
      root.RenderAt(&system, SPoint(0, 0), SRect(0, 0, 0, 0));
      system.m_pSprite->End();
      device->EndScene();
    }
    root.RemoveAllChild();
  }  // the render system releases the drawers and the device
  DestroyWindow(window);
}

// The list box of 2,000 users inside a clipping owner of the box's size.
struct ListScene {
  std::vector<std::unique_ptr<BenchUser>> users = MakeUsers();
  std::unique_ptr<CRichBox> box = MakeBox();
  NEngine::CDxContainer owner;
  explicit ListScene(NEngine::CDxRootContainer& root) {
    for (auto& user : users) box->InsertItem(user.get());
    owner._SetPos(SPoint(20, 150));
    owner._SetSize(SSize(kBoxWidth, kBoxHeight));
    owner.SetScissorRect(true);
    owner.AddChild(box.get());
    root.AddChild(&owner);
  }
  ~ListScene() { owner.RemoveAllChild(); }
};

// The same six visible rows of five texts, in a plain container.
struct PlainRowsScene {
  NEngine::CDxContainer owner;
  std::vector<std::unique_ptr<NEngine::CDxText>> cells;
  explicit PlainRowsScene(NEngine::CDxRootContainer& root) {
    owner._SetPos(SPoint(20, 150));
    owner._SetSize(SSize(kBoxWidth, kBoxHeight));
    for (int row = 0; row < kVisibleRows; ++row) {
      BenchUser user(row);
      const tagUserData& data = user.data;
      float x = 0;
      for (int column = 0; column < kColumns; ++column) {
        auto text = std::make_unique<NEngine::CDxText>();
        text->SetText(CRichBox::GetTextByUserData(static_cast<WORD>(column), &data));
        text->SetColor(0xFF000000u);
        text->SetAlignVertical(NEngine::ALIGN_VCENTER);
        text->SetAlignHorizontal(NEngine::ALIGN_CENTER);
        text->_SetPos(SPoint(x, 21 + row * kRowHeight));
        text->_SetSize(SSize(kColumnWidths[column], kRowHeight));
        x += kColumnWidths[column];
        owner.AddChild(text.get());
        cells.push_back(std::move(text));
      }
    }
    root.AddChild(&owner);
  }
  ~PlainRowsScene() { owner.RemoveAllChild(); }
};

void BM_FrameWithTheListShown(benchmark::State& state) {
  DrawFrames(state, "GadgetsBenchList", [](NEngine::CDxRootContainer& root) { return std::make_unique<ListScene>(root); });
}

void BM_FrameWithPlainRows(benchmark::State& state) {
  DrawFrames(state, "GadgetsBenchPlain",
             [](NEngine::CDxRootContainer& root) { return std::make_unique<PlainRowsScene>(root); });
}

BENCHMARK(BM_InsertUsersIntoNewRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertUsersIntoRecycledRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModifyItemForOneUid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTheListShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithPlainRows)->Unit(benchmark::kMillisecond);

}  // namespace
