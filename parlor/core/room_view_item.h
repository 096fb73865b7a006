// A game room's view, as the global service object and the title bar reach it (first version:
// the operations they call; the room itself is built by the dispatcher).
#pragma once

#include <cstdint>

#include "engine/core/container.h"

class COutControl;

class CRoomViewItem : public NEngine::CDxContainer {
 public:
  CRoomViewItem() = default;
  virtual void ApplyScreenMode(uint8_t mode);
  // step 1 enters `mode`, 2 leaves it.
  virtual void ChangeViewMode(uint8_t step, uint8_t mode);
  // The open room, or null: the dispatcher's current room.
  static CRoomViewItem* CurrentRoom();

  COutControl* m_pOutControl = nullptr;
};
