// The match description panel: the match's name, phase and competition system, round, a number
// in digit pictures, the group's number of players, a note, and a clock counting the match's
// seconds.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "tourney/match/five_serial.h"

class CGameBewrite : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr WORD kTimerClock = 7;
  static constexpr DWORD kClockTick = 1000;

  CGameBewrite();
  ~CGameBewrite() override;
  CGameBewrite(const CGameBewrite&) = delete;
  CGameBewrite& operator=(const CGameBewrite&) = delete;

  bool InitGameBewrite();
  bool SetGameBewrite(const char* matchName, const char* phase, const char* system, const char* round,
                      int32_t number, int32_t players, const char* note);
  // Shows "00 00 00" and counts on from the seconds given, every second; a negative start counts
  // from 0.
  bool StartClock(int32_t seconds);
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  // "hh mm ss" of a count of seconds into out (at least 9 bytes); the hours stop at 99, so the
  // text always has its eight characters.
  static void FormatClock(uint32_t seconds, char* out, size_t size);

  uint32_t GetClock() const { return m_dwClock; }
  NEngine::CDxText& GetMatchName() { return m_txtMatchName; }
  NEngine::CDxText& GetRound() { return m_txtRound; }
  NEngine::CDxText& GetPhase() { return m_txtPhase; }
  NEngine::CDxText& GetPlayers() { return m_txtPlayers; }
  NEngine::CDxText& GetNote() { return m_txtNote; }
  NEngine::CDxText& GetClockText() { return m_txtClock; }
  CFiveSerial& GetNumberRow() { return m_FiveSerial; }

 private:
  uint32_t m_dwClock;
  NEngine::CDxImage m_imgBackground;
  CFiveSerial m_FiveSerial;
  NEngine::CDxText m_txtMatchName;
  NEngine::CDxText m_txtRound;
  NEngine::CDxText m_txtPhase;
  NEngine::CDxText m_txtPlayers;
  NEngine::CDxText m_txtNote;
  NEngine::CDxText m_txtClock;
};
