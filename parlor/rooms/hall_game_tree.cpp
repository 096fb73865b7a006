/*
 * Shows the store's kinds, games and rooms as a three-level tree: kind rows at the top keyed by
 * kind id, game rows under their kind keyed by game id, and room rows under their game keyed by
 * room id. Every lookup walks down from the kind row, so a game must be inserted after its kind
 * and a room after its game, or the insert fails. Online counts are rewritten into the row text in
 * place, and a game's icon cell depends on whether its module file is current.
 */
#include "parlor/rooms/hall_game_tree.h"

#include <cstdio>
#include <cstring>

#include "parlor/app/common/interface_id.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/modules/game_module_check.h"

const char CHallGameTree::kIconPicture[] = "QV\\tree\\game_icon.png";

namespace {

constexpr float kRowGap = 3.0f;
constexpr float kKindIndent = 3.0f;
constexpr float kGameIndent = 12.0f;
constexpr float kGameWithRoomsIndent = 14.0f;

// The record's own icon cell when the module is current, otherwise the cell kNotReadyIconOffset
// further on: icon 3 becomes 22. The sum is cut to 8 bits.
uint8_t GameIconCell(const tagGameItem& game) {
  const bool ready = CheckGameFile(game.szModuleName) == kGameFileCurrent;
  return static_cast<uint8_t>(ready ? game.cbIconNumber : game.cbIconNumber + CHallGameTree::kNotReadyIconOffset);
}

// The row texts: the name with the online count.
struct RowText {
  explicit RowText(const tagGameItem& game) {
    FormatOnlineText(text, sizeof text, game.szGameName, sizeof game.szGameName, game.lOnlineCount);
  }
  explicit RowText(const tagGameRoom& room) {
    FormatOnlineText(text, sizeof text, room.szRoomName, sizeof room.szRoomName, room.lOnlineCount);
  }
  char text[CHallGameTree::kRowTextSize];
};

}  // namespace

// strnlen stops at nameSize, so "%.*s" never reads past the field, and snprintf cuts the whole
// text to size. A name "Chess" with 12 online gives "Chess(12人)".
void FormatOnlineText(char* out, size_t size, const char* name, size_t nameSize, int32_t count) {
  // Names come from records that need not be terminated.
  const int length = static_cast<int>(strnlen(name, nameSize));
  std::snprintf(out, size, "%.*s(%ld人)", length, name, static_cast<long>(count));
}

void* CHallGameTree::QueryInterface(const GUID& id, DWORD version) {
  if (!InterfaceVersionAccepted(version)) return nullptr;
  if (IsEqualInterface(id, IID_IIdlerToySink) || IsEqualInterface(id, IID_IUnknownEx)) {
    return static_cast<IIdlerToySink*>(this);
  }
  return nullptr;
}

NEngine::CTreeItem* CHallGameTree::InsertRow(NEngine::CTreeItem* parent, const char* text, unsigned key,
                                             unsigned layer, const void* record) {
  NEngine::CTreeItem* row = m_pTree->InsertItem(parent, text, kIconPicture, key, layer,
                                                static_cast<unsigned char>(layer), kRowGap);
  if (!row) return nullptr;
  // The kinds are always shown (the root stays open), and a row under an open row at once.
  if (!parent) {
    m_pTree->GetRoot()->OnExpandItem(true);
    m_pTree->UpdateCtrl(row);
  } else if (parent->GetState() & NEngine::TREE_ITEM_EXPANDED) {
    row->_SetVisiable(true);
    m_pTree->UpdateCtrl(row);
  }
  row->SetTextColor(kRowTextColor);
  // The store owns the records and keeps them while the tree shows them.
  row->SetDataIndex(const_cast<void*>(record));
  return row;
}

// Without a tree no row is found, which also makes every game and room insert fail.
NEngine::CTreeItem* CHallGameTree::FindKindRow(uint16_t kindId) const {
  return m_pTree ? m_pTree->GetItem(kindId, nullptr) : nullptr;
}

// Game ids are looked up only under their kind's row, so the same id under two kinds names two
// rows.
NEngine::CTreeItem* CHallGameTree::FindGameRow(uint16_t kindId, uint16_t gameId) const {
  NEngine::CTreeItem* kind = FindKindRow(kindId);
  return kind ? m_pTree->GetItem(gameId, kind) : nullptr;
}

NEngine::CTreeItem* CHallGameTree::FindRoomRow(uint16_t kindId, uint16_t gameId, uint16_t roomId) const {
  NEngine::CTreeItem* game = FindGameRow(kindId, gameId);
  return game ? m_pTree->GetItem(roomId, game) : nullptr;
}

bool CHallGameTree::InsertGameKind(const tagGameKind* kind) {
  if (!kind || !m_pTree) return false;
  // One byte longer and zeroed, so a kind name filling all 64 bytes is still terminated.
  char name[sizeof kind->szKindName + 1] = {};
  std::memcpy(name, kind->szKindName, sizeof kind->szKindName);
  NEngine::CTreeItem* row = InsertRow(nullptr, name, kind->wKindID, 1, kind);
  if (!row) return false;
  row->SetObjIndent(kKindIndent);
  // The icon cell is the low byte of the kind id: 0x0105 gives 5.
  row->SetIconIndex(static_cast<uint8_t>(kind->wKindID & 0xFF));
  return true;
}

bool CHallGameTree::InsertGameItem(const tagGameItem* game) {
  if (!game) return false;
  NEngine::CTreeItem* kind = FindKindRow(game->wKindID);
  if (!kind) return false;
  NEngine::CTreeItem* row = InsertRow(kind, RowText(*game).text, game->wGameID, 2, game);
  if (!row) return false;
  row->SetObjIndent(kGameIndent);
  row->SetIconIndex(GameIconCell(*game));
  return true;
}

bool CHallGameTree::InsertGameRoom(const tagGameRoom* room) {
  // A room needs both its game record in the store and its game's row; each room inserted sets the
  // game row's wider indent again.
  if (!room || !g_GlobalUnit.m_IdlerStore.FindGame(room->wKindID, room->wGameID)) return false;
  NEngine::CTreeItem* game = FindGameRow(room->wKindID, room->wGameID);
  if (!game) return false;
  NEngine::CTreeItem* row = InsertRow(game, RowText(*room).text, room->wRoomID, 3, room);
  if (!row) return false;
  game->SetObjIndent(kGameWithRoomsIndent);
  // Rooms start with the low byte of the game id as their cell, which RefreshGameIcon later
  // replaces with the game's own cell.
  row->SetIconIndex(static_cast<uint8_t>(room->wGameID & 0xFF));
  return true;
}

bool CHallGameTree::SetGameOnline(const tagGameItem* game) {
  NEngine::CTreeItem* row = game ? FindGameRow(game->wKindID, game->wGameID) : nullptr;
  if (!row) return false;
  return row->SetItemText(RowText(*game).text);
}

bool CHallGameTree::SetRoomOnline(const tagGameRoom* room) {
  NEngine::CTreeItem* row = room ? FindRoomRow(room->wKindID, room->wGameID, room->wRoomID) : nullptr;
  if (!row) return false;
  return row->SetItemText(RowText(*room).text);
}

bool CHallGameTree::RefreshGameIcon(const tagGameItem* game) {
  NEngine::CTreeItem* row = game ? FindGameRow(game->wKindID, game->wGameID) : nullptr;
  if (!row) return false;
  const uint8_t cell = GameIconCell(*game);
  // Every child row, the rooms inserted under this game, takes the same cell as the game row.
  for (int i = 0; i < row->GetItemCount(); ++i) row->GetItemObj(i)->SetIconIndex(cell);
  row->SetIconIndex(cell);
  return true;
}
