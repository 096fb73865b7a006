// Starting a game from the hall: a room row or a hot-room row enters its room (or switches to it
// from the open room), a game row or a most-played-game button opens the game's room list, and a
// game whose module files are not ready goes to the module updater instead.
#include <cstring>

#include "engine/events/input_events.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/attemper.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/views/panels/event_notify.h"

namespace {

constexpr uint8_t kRoomListView = 16;
constexpr uint8_t kGameRoomView = 64;

// Leaves the current view mode and enters `mode`.
void SwitchViewMode(uint8_t mode) {
  g_GlobalUnit.ChangeViewMode(g_GlobalUnit.m_cbViewMode, false);
  g_GlobalUnit.ChangeViewMode(mode, true);
}

}  // namespace

void CHallViewItem::OfferModuleUpdate(const tagGameItem& game, uint8_t flags) {
  if (!m_FileUpdate.SetUpdateItem(&game, flags)) return;
  char name[sizeof game.szGameName + 1] = {};
  std::memcpy(name, game.szGameName, sizeof game.szGameName);
  m_FileUpdate.ShowUpdate(2, name);
}

bool CHallViewItem::StartGameModule(const tagGameRoom* room, CHallViewItem*) {
  if (!room) return false;
  if (CRoomViewItem* open = m_pAttemper->m_pRoomView) {
    if (open->GetRoomData().wRoomID != room->wRoomID) {
      // The new room is entered once the open one is closed.
      m_pAttemper->SetPendingRoom(room, 1);
      m_pAttemper->ExitRoomView();
    } else {
      SwitchViewMode(kGameRoomView);
    }
    return true;
  }
  const tagGameItem* game = g_GlobalUnit.m_IdlerStore.FindGame(room->wKindID, room->wGameID);
  if (!game) {
    g_GlobalUnit.ShowMessageBox("游戏列表为空，请重新登录。", "系统提示", 1, -1);
    return false;
  }
  const uint8_t flags = CheckGameModule(game->szModuleName);
  if (flags != 0) {
    // The room is entered once the updater has installed its game's module.
    m_ModuleWaitingRoom = *room;
    OfferModuleUpdate(*game, flags);
    return false;
  }
  // A copy: the room may be the dispatcher's own pending record, which is cleared here.
  const tagGameRoom entering = *room;
  m_pAttemper->SetPendingRoom(nullptr, 0);
  m_pAttemper->EnterRoom(&entering);
  return true;
}

bool CHallViewItem::OpenGameRooms(uint16_t kindId, uint16_t gameId, bool keepExpansion) {
  const tagGameItem* game = g_GlobalUnit.m_IdlerStore.FindGame(kindId, gameId);
  if (!game) {
    CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
    if (notify && !notify->_GetVisiable()) {
      notify->ShowNotify("该游戏已关闭或未开放，\n请选择其他游戏!",
                         static_cast<uint8_t>(g_GlobalUnit.m_cbScreenMode | 2), -1);
    }
    return false;
  }
  const uint8_t flags = CheckGameModule(game->szModuleName);
  if (flags != 0) {
    OfferModuleUpdate(*game, flags);
    return true;
  }
  NEngine::CTreeItem* row = m_GameTree.FindGameRow(kindId, gameId);
  if (!row || row->GetItemCount() == 0) return true;
  if (!keepExpansion) m_ToylistView.GetTree().ReduceExcl(row);
  if (kindId != 0xFFFF && gameId != 0xFFFF) m_RoomHotView.SetShowGame(kindId, gameId);
  m_RoomHotView.RefreshHotView(g_GlobalUnit.m_cbScreenMode);
  m_InterBanner.SetBannerText(gameId, nullptr);
  SwitchViewMode(kRoomListView);
  return true;
}

NEngine::TResult CHallViewItem::OnTreeItemClick(const NEngine::CEventArgs& args) {
  const auto* event = dynamic_cast<const NEngine::TreeEvent*>(&args);
  NEngine::CTreeItem* row = event ? event->m_pObject : nullptr;
  if (!row || !row->GetDataPtr()) return NEngine::TR_HANDLED;
  if (row->GetItemLay() == 3) {
    StartGameModule(static_cast<const tagGameRoom*>(row->GetDataPtr()), this);
  } else if (row->GetItemLay() == 2) {
    const tagGameItem game = *static_cast<const tagGameItem*>(row->GetDataPtr());
    if (m_pAttemper->m_pRoomView) m_pAttemper->ExitRoomView();
    OpenGameRooms(game.wKindID, game.wGameID, true);
  }
  return NEngine::TR_HANDLED;
}

int CHallViewItem::TopGameIndex(const NEngine::CEventArgs& args) const {
  const auto* event = dynamic_cast<const NEngine::CObjectEvent<NEngine::CDxElement>*>(&args);
  const NEngine::CDxElement* sender = event ? event->m_pObject : nullptr;
  for (int i = 0; i < 3; ++i) {
    if (sender == &m_btnTopGame[i]) return i;
  }
  return -1;
}

NEngine::TResult CHallViewItem::OnTopGameHover(const NEngine::CEventArgs& args) {
  const int i = TopGameIndex(args);
  uint16_t kindId = 0, gameId = 0;
  if (i < 0 || !m_pAttemper->GetTopGame(i, &kindId, &gameId, nullptr)) return NEngine::TR_HANDLED;
  const tagGameItem* game = g_GlobalUnit.m_IdlerStore.FindGame(kindId, gameId);
  if (!game) return NEngine::TR_HANDLED;
  char name[sizeof game->szGameName + 1] = {};
  std::memcpy(name, game->szGameName, sizeof game->szGameName);
  g_GlobalUnit.ShowTip(name, nullptr, static_cast<uint8_t>(std::strlen(name)));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnTopGameLeave(const NEngine::CEventArgs&) {
  g_GlobalUnit.HideTip();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnTopGameClick(const NEngine::CEventArgs& args) {
  g_GlobalUnit.HideTip();
  const int i = TopGameIndex(args);
  uint16_t kindId = 0, gameId = 0;
  if (i < 0 || !m_btnTopGame[i]._GetVisiable() || !m_pAttemper->GetTopGame(i, &kindId, &gameId, nullptr)) return NEngine::TR_HANDLED;
  if (g_GlobalUnit.m_IdlerStore.HasRooms(kindId, gameId)) OpenGameRooms(kindId, gameId, false);
  return NEngine::TR_HANDLED;
}
