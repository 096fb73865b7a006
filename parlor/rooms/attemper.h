// The lobby's dispatcher: knows the hall and the one game room that may be open, enters and
// leaves rooms (deleting a left room on a later tick, so it never goes inside its own event, and
// entering a room asked for meanwhile after that), keeps the per-account log of the games played
// most, from which the hall's three most-played-game buttons are taken, and decides on the main
// window's close request. Everything runs on the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/singleton.h"
#include "engine/events/game_timer.h"
#include "parlor/rooms/idler_records.h"

class CHallViewItem;
class CRoomViewItem;
class IRoomViewItem;
class TiXmlDocument;
class TiXmlElement;

#pragma pack(push, 1)
// One game of the played-games log (6 bytes).
struct tagPlayedGame {
  uint16_t wType;   // the game's kind id
  uint16_t wKind;   // the game id
  uint16_t wCount;  // times played
};
#pragma pack(pop)
static_assert(sizeof(tagPlayedGame) == 6, "a played-games entry is 6 bytes");

// A growable array of played games on the shared heap.
struct tagPlayedList {
  tagPlayedGame* pData = nullptr;
  int nCapacity = 0;
  int nGrowBy = 0;
  int nCount = 0;
};

// Sets the list's count to n, growing its storage when needed; false (nothing changed) when the
// storage cannot grow or n is negative.
bool GrowPlayedList(tagPlayedList& list, int n);

class CAttemper : public NEngine::CGameTimer, public NEngine::CSingleton<CAttemper> {
 public:
  static constexpr uint16_t kNoTopGame = 0xFFFF;
  static constexpr size_t kPathSize = 256;
  // Timer 3 closes and deletes a left room, timer 4 enters the pending room.
  static constexpr WORD kCloseRoomTimer = 3;
  static constexpr WORD kPendingRoomTimer = 4;
  static constexpr DWORD kRoomTimerMs = 25;

  CAttemper();
  ~CAttemper() override;
  CAttemper(const CAttemper&) = delete;
  CAttemper& operator=(const CAttemper&) = delete;

  // Creates, places, initialises and connects the room view; true also when the room is open
  // already or another room is (which is then reported).
  bool EnterRoom(const tagGameRoom* room);
  // Leaves the open room: the hall returns to the room list and the room is deleted 25 ms later.
  // False when no room is open.
  bool ExitRoomView(IRoomViewItem* room = nullptr);
  // Remembers (or, for null, forgets) the room to enter once the open one is closed. True.
  bool SetPendingRoom(const tagGameRoom* room, uint8_t flag);
  // The i-th (0..2) most-played game; false when there is none.
  bool GetTopGame(int index, uint16_t* kindId, uint16_t* gameId, uint16_t* count) const;
  // Appends the account's log to the played list; false when the file is missing or damaged.
  bool LoadPlayedGames(const char* account);
  // Writes the played list back; false when no account was loaded or the file cannot be written.
  bool SavePlayedGames();
  void SortPlayedGames();
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;
  // Shows the user's money again in the user list and the hall; false without a hall.
  bool RefreshMoney();

  const tagPlayedList& GetPlayedList() const { return m_PlayedList; }
  const char* GetPlayedPath() const { return m_szPlayedPath; }
  uint8_t GetPendingFlag() const { return m_cbPending; }
  const tagGameRoom& GetPendingRoom() const { return m_PendingRoom; }

  uint16_t m_wTopGame[3];
  CHallViewItem* m_pHallView = nullptr;
  CRoomViewItem* m_pRoomView = nullptr;

 private:
  // Deletes a room that failed to open and reports why.
  bool DropFailedRoom(const char* text);
  void CloseCurrentRoom();

  char m_szPlayedPath[kPathSize];
  uint8_t m_cbPending;
  // Aligned, so that its 16-bit fields can be read by reference.
  alignas(4) tagGameRoom m_PendingRoom;
  TiXmlDocument* m_pPlayedDocument;
  TiXmlElement* m_pPlayedRoot;
  tagPlayedList m_PlayedList;
};

// The close request of the main window: refused while a game runs in the open room, else the
// title bar's exit window. True.
bool ConfirmExit();
// The name up to its last '.' into out (size bytes, always terminated); false when the name has
// no '.' (out then holds the whole name) or out is too small for the stem.
bool FileStem(const char* name, char* out, size_t size);
