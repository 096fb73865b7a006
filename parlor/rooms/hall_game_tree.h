// The hall's game tree: kinds, games and rooms of the game-room store as rows of the tree control
// (kinds at the top, games under their kind, rooms under their game), each row keeping its
// record. The store reports its records through IIdlerToySink; a game row's icon shows whether
// the game's module is installed and current.
#pragma once

#include <cstdint>

#include "engine/widgets/tree_ctrl.h"
#include "parlor/rooms/idler_toy_sink.h"

class CHallGameTree : public IIdlerToySink {
 public:
  static const char kIconPicture[];
  // A game whose module is not ready shows its icon this many cells further on.
  static constexpr uint8_t kNotReadyIconOffset = 19;
  static constexpr size_t kRowTextSize = 128;
  static constexpr uint32_t kRowTextColor = 0xFF141414;

  CHallGameTree() = default;
  CHallGameTree(const CHallGameTree&) = delete;
  CHallGameTree& operator=(const CHallGameTree&) = delete;

  // The tree control the rows go into; nothing is inserted before one is set.
  void SetTree(NEngine::CTreeCtrl* tree) { m_pTree = tree; }
  NEngine::CTreeCtrl* GetTree() const { return m_pTree; }

  // Owned by the hall: never released through the interface.
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override;

  bool InsertGameKind(const tagGameKind* kind) override;
  bool InsertGameItem(const tagGameItem* game) override;
  bool InsertGameRoom(const tagGameRoom* room) override;
  bool SetGameOnline(const tagGameItem* game) override;
  bool SetRoomOnline(const tagGameRoom* room) override;
  // Gives the game row and its room rows the icon cell of the module's current state.
  bool RefreshGameIcon(const tagGameItem* game);

  NEngine::CTreeItem* FindKindRow(uint16_t kindId) const;
  NEngine::CTreeItem* FindGameRow(uint16_t kindId, uint16_t gameId) const;
  NEngine::CTreeItem* FindRoomRow(uint16_t kindId, uint16_t gameId, uint16_t roomId) const;

 private:
  NEngine::CTreeItem* InsertRow(NEngine::CTreeItem* parent, const char* text, unsigned key, unsigned layer,
                                const void* record);

  NEngine::CTreeCtrl* m_pTree = nullptr;
};

// "%s(%ld人)" of a record's name field (at most `nameSize` bytes, terminated or not) and a count.
void FormatOnlineText(char* out, size_t size, const char* name, size_t nameSize, int32_t count);
