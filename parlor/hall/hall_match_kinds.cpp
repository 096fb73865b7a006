// The match kinds in the hall: each kind the match store reports becomes an item of the match-kind
// strip, and picking one asks the hall server for the kind's match groups, once the files of the
// kind's game module are ready (a kind found ready is not examined again while the lobby runs).
#include <cstring>
#include <string>

#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/modules/game_module_check.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/matches/mete_vision.h"

namespace {

// A new kind item is locked (bit 0) until its state comes, and may take its normal look (bit 2).
constexpr uint8_t kNewKindFlags = 5;

// The game record the module updater and the module check take for a match kind: the kind id as
// kind and game, the window caption as the game's name, the module with ".dll". False when the
// module's name from the server is no plain file name or does not fit the record.
bool MakeKindGame(const tagCircusKind& kind, tagGameItem* game) {
  std::memset(game, 0, sizeof *game);
  game->wKindID = kind.wKindID;
  game->wGameID = kind.wKindID;
  std::memcpy(game->szGameName, kind.szCaption, strnlen(kind.szCaption, sizeof game->szGameName - 1));
  const size_t stem = strnlen(kind.szModuleName, sizeof kind.szModuleName);
  const std::string module = std::string(kind.szModuleName, stem) + ".dll";
  if (module.size() >= sizeof game->szModuleName) return false;
  std::memcpy(game->szModuleName, module.c_str(), module.size());
  return IsPlainModuleName(game->szModuleName);
}

}  // namespace

bool CHallViewItem::InsertCircusKind(tagCircusKind* kind) {
  CMeteVision* strip = m_MessageViews.pMeteVision;
  if (!kind || !strip || !strip->IsListMode()) return true;
  tagKindItem* item = strip->NewKindItem();
  if (!item) return true;
  item->cbFlags = kNewKindFlags;
  item->nKindID = kind->wKindID;
  item->nValue = kind->nValue;
  strip->SetKindState(kind->wKindID, kind->nValue);
  return true;
}

NEngine::TResult CHallViewItem::OnKindSelect(const NEngine::CEventArgs& args) {
  const auto* event = dynamic_cast<const VisionEvent*>(&args);
  if (!event) return NEngine::TR_HANDLED;
  const uint32_t value = static_cast<uint32_t>(event->m_nKindID);
  const uint16_t low = static_cast<uint16_t>(value & 0xFFFF);
  const uint16_t high = static_cast<uint16_t>(value >> 16);
  if (event->m_nListMode == VisionEvent::KIND_MATCH) {
    RequestGroupList(low);
  } else if (event->m_nListMode == VisionEvent::KIND_GAME) {
    OpenGameRooms(low, high, false);
  }
  return NEngine::TR_HANDLED;
}

bool CHallViewItem::RequestGroupList(uint16_t kindId) {
  const tagCircusKind* kind = g_GlobalUnit.m_CircusStore.FindKind(kindId);
  if (!kind) return false;
  if (CCircusDatum* list = m_MessageViews.pCircusDatum) {
    for (int i = 0; i < CCircusDatum::kCards; ++i) list->GetCard(i)->RemoveAllFields();
  }
  tagGameItem game;
  if (!MakeKindGame(*kind, &game)) return false;
  const auto askGroups = [this, kindId] {
    NEngine::CExpandSocket* hall = m_MessageViews.pHallSocket;
    if (hall) hall->Call("%s%d%d%", "groupListGet", static_cast<int32_t>(kindId), 0);
  };
  if (IsKindReady(kindId)) {
    askGroups();
    return true;
  }
  const uint8_t flags = CheckGameModule(game.szModuleName);
  if (flags == 0) {
    askGroups();
    m_mapReadyKinds[kindId] = 1;
  } else {
    OfferModuleUpdate(game, flags);
  }
  return true;
}
