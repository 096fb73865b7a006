// The match hall's stage as a game client sees it: the game's paths, the match description, the
// round, the result log and the contestants of the client's table. A client gets it in
// IGameClient::Initialize and asks it (QueryInterface) for IExpandSocket, the game connection.
// The stage belongs to the match hall: a client that releases it changes nothing. The slot order is part of
// the plug-in interface.
#pragma once

#include <cstdint>
#include <vector>

#include "tourney/match/game_balance_record.h"
#include "tourney/plugin/interface_version.h"
#include "tourney/plugin/match_bewrite.h"

// {F58762C2-8BC1-4C31-9E4A-5EEB511E9B6C}
constexpr GUID IID_ICircusStage = {0xF58762C2, 0x8BC1, 0x4C31, {0x9E, 0x4A, 0x5E, 0xEB, 0x51, 0x1E, 0x9B, 0x6C}};

class ICircusStage : public IUnknownEx {
 public:
  // The game library's full path.
  virtual const char* GetGamePath() = 0;
  virtual uint32_t StageReserved1(uint32_t value) = 0;
  virtual bool StageReserved2(uint32_t first, uint32_t second) = 0;
  // Prints one game's result into the result log.
  virtual void AddGameBalance(const tagGameBalance& balance) = 0;
  virtual void GetMatchInfo(tagMatchBewrite& info) = 0;
  // The current round and game of the round label (0 when the label has none).
  virtual void GetRound(int& round, int& game) = 0;
  virtual const char* GetRoundText() = 0;
  // The game has started at the client's table with these players: the waiting panels go and
  // the contestant list marks them as the player's table mates.
  virtual void SetTableUsers(const std::vector<const char*>& names) = 0;
  virtual int GetGroupUserCount() = 0;
  // The game library's folder, without a trailing backslash: where the game's own files are.
  virtual const char* GetGameFolder() = 0;
  virtual void HideStatusPanel() = 0;
  // 1 for "预赛", 2 for "复赛", 3 for "决赛", 0 for any other phase.
  virtual int GetMatchPhase() = 0;

 protected:
  ~ICircusStage() = default;
};
