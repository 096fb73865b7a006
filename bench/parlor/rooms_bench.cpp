// The hall's games at a large size: a game-room store of 300 games in 12 kinds (the largest
// holding 80 of them) with 3,000 rooms, and a room of 2,000 users.
// - FillTree: the game tree filled from the store, as the store reports its records.
// - TreeFrame: one frame of the hall's game tree opened at its largest kind (80 game rows and
//   the rooms of one game), drawn on the software renderer.
// - UserLookup: every user found by id in the room's user list, against a plain
//   std::unordered_map of the same ids.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/support/hidden_device.h"
#include "bench/support/ratio_main.h"
#include "engine/base/memory_manager.h"
#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/hall_game_tree.h"
#include "parlor/rooms/user_manager.h"
#include "parlor/views/panels/toylist_view.h"
#include "platform/d3d9/d3dx9.h"

namespace {

constexpr int kKinds = 12;
constexpr int kGames = 300;
constexpr int kRoomsPerGame = 10;
constexpr int kUsers = 2000;
constexpr int kLargestKindGames = 80;

template <class T>
T* NewRecord(CIdlerStore& store, int list) {
  auto* record = static_cast<T*>(CSimpleMemoryManager::Malloc(sizeof(T)));
  std::memset(record, 0, sizeof(T));
  store.RecordList(list).Add(record);
  return record;
}

// Kind 1 holds 80 games, the other eleven share the rest; every game has ten rooms.
void FillStore(CIdlerStore& store) {
  store.Clear();
  for (int k = 1; k <= kKinds; ++k) {
    auto* kind = NewRecord<tagGameKind>(store, 0);
    kind->wKindID = static_cast<uint16_t>(k);
    std::snprintf(kind->szKindName, sizeof kind->szKindName, "Kind %d", k);
  }
  for (int g = 0; g < kGames; ++g) {
    auto* game = NewRecord<tagGameItem>(store, CIdlerStore::kGameList);
    game->wKindID = static_cast<uint16_t>(g < kLargestKindGames ? 1 : 2 + g % (kKinds - 1));
    game->wGameID = static_cast<uint16_t>(100 + g);
    game->cbIconNumber = static_cast<uint8_t>(g % 19);
    game->lOnlineCount = g * 7;
    std::snprintf(game->szGameName, sizeof game->szGameName, "Game %d", g);
    std::snprintf(game->szModuleName, sizeof game->szModuleName, "game%d.dll", g);
    for (int r = 1; r <= kRoomsPerGame; ++r) {
      auto* room = NewRecord<tagGameRoom>(store, CIdlerStore::kRoomList);
      room->wKindID = game->wKindID;
      room->wGameID = game->wGameID;
      room->wRoomID = static_cast<uint16_t>(r);
      room->lOnlineCount = r;
      std::snprintf(room->szRoomName, sizeof room->szRoomName, "Room %d", r);
    }
  }
}

// Reports every record to the tree, as the store's feed does.
void FillTree(CHallGameTree& tree, CIdlerStore& store) {
  for (int i = 0; i < store.RecordList(0).GetSize(); ++i) {
    tree.InsertGameKind(static_cast<tagGameKind*>(store.RecordList(0).GetAt(i)));
  }
  for (int i = 0; i < store.RecordList(CIdlerStore::kGameList).GetSize(); ++i) {
    tree.InsertGameItem(static_cast<tagGameItem*>(store.RecordList(CIdlerStore::kGameList).GetAt(i)));
  }
  for (int i = 0; i < store.RecordList(CIdlerStore::kRoomList).GetSize(); ++i) {
    tree.InsertGameRoom(static_cast<tagGameRoom*>(store.RecordList(CIdlerStore::kRoomList).GetAt(i)));
  }
}

void BM_FillTree(benchmark::State& state) {
  FillStore(g_GlobalUnit.m_IdlerStore);
  for (auto _ : state) {
    auto panel = std::make_unique<CToylistView>();
    panel->InitToylistView();
    CHallGameTree tree;
    tree.SetTree(&panel->GetTree());
    FillTree(tree, g_GlobalUnit.m_IdlerStore);
    benchmark::DoNotOptimize(tree.FindGameRow(1, 100));
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
  g_GlobalUnit.m_IdlerStore.Clear();
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

class BenchRenderSystem : public NEngine::CDxRenderSystem {
 public:
  void TakeDefaultFont() { m_pDefaultFont = GetFont(DefaultFontDesc()); }
};

void BM_TreeFrame(benchmark::State& state) {
  HWND window = nullptr;
  IDirect3DDevice9* device = qvbench::MakeHiddenDevice("RoomsBenchWindow", 1024, 738, &window);
  if (!device) {
    state.SkipWithError("no device");
    return;
  }
  BenchRenderSystem system;
  device->AddRef();
  system.m_pD3DDevice = device;
  D3DXCreateSprite(device, &system.m_pSprite);
  D3DXCreateLine(device, &system.m_pLine);
  system.TakeDefaultFont();
  FillStore(g_GlobalUnit.m_IdlerStore);
  NEngine::CDxRootContainer root;
  root._SetSize(SSize(1024, 738));
  CToylistView panel;
  root.AddChild(&panel);
  panel.InitToylistView();
  panel.GetTree().UpdateCtrl(SRect(10, 7, 187, 700));
  CHallGameTree tree;
  tree.SetTree(&panel.GetTree());
  FillTree(tree, g_GlobalUnit.m_IdlerStore);
  tree.FindKindRow(1)->OnExpandItem(true);
  tree.FindGameRow(1, 100)->OnExpandItem(true);
  panel.GetTree().UpdateCtrl(static_cast<NEngine::CTreeItem*>(nullptr));
  DWORD colour = 0xFFFFFFFF;
  for (auto _ : state) {
    // A different clear each frame, so that no frame equals the last and is skipped.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, colour ^= 0x00010101, 1.0f, 0);
    device->BeginScene();
    system.m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    root.RenderAt(&system, SPoint(0, 0), SRect(0, 0, 0, 0));
    system.m_pSprite->End();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  root.RemoveAllChild();
  g_GlobalUnit.m_IdlerStore.Clear();
  device->Release();
  DestroyWindow(window);
}
BENCHMARK(BM_TreeFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

struct UserRoom {
  UserRoom() {
    tagUserData data{};
    for (int i = 0; i < kUsers; ++i) {
      data.lUserID = 1000 + i * 37;
      IUserStatus* user = manager.NewUserStatus(&data);
      ids.push_back(data.lUserID);
      plain.emplace(data.lUserID, user);
    }
  }
  CUserManager manager;
  std::vector<int32_t> ids;
  std::unordered_map<int32_t, IUserStatus*> plain;
};

void BM_UserLookup(benchmark::State& state) {
  UserRoom room;
  for (auto _ : state) {
    for (int32_t id : room.ids) benchmark::DoNotOptimize(room.manager.FindUserByID(id));
  }
}
BENCHMARK(BM_UserLookup)->MeasureProcessCPUTime();

void BM_UserLookupUnorderedMap(benchmark::State& state) {
  UserRoom room;
  for (auto _ : state) {
    for (int32_t id : room.ids) benchmark::DoNotOptimize(room.plain.find(id)->second);
  }
}
BENCHMARK(BM_UserLookupUnorderedMap)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(
      argc, argv, {{"user lookup by id, user list over unordered_map", "BM_UserLookup/process_time",
                    "BM_UserLookupUnorderedMap/process_time"}});
}
