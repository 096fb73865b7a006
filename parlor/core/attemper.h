// The lobby's dispatcher (first version): knows the hall and the one game room that may be open,
// decides on the main window's close request and leaves a room.
#pragma once

#include "engine/core/singleton.h"

class CHallViewItem;
class CRoomViewItem;

class CAttemper : public NEngine::CSingleton<CAttemper> {
 public:
  CAttemper() = default;
  virtual ~CAttemper();
  CAttemper(const CAttemper&) = delete;
  CAttemper& operator=(const CAttemper&) = delete;

  // Leaves and deletes the open room; false when none is open.
  bool ExitRoomView();
  // The played-games log; nothing is kept yet, true.
  bool SavePlayedGames() { return true; }

  CHallViewItem* m_pHallView = nullptr;
  CRoomViewItem* m_pRoomView = nullptr;
};

// The close request of the main window: shows the exit window. True.
bool ConfirmExit();
