// The result log: a scrolling list into which the stage writes the start of every match phase
// and the game client the result of every game it plays.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/widgets/rich_edit.h"
#include "tourney/match/game_balance_record.h"

class CGameBalance : public NEngine::CDxContainer {
 public:
  static constexpr DWORD kTextColour = 0xFF141414;
  static constexpr DWORD kOwnColour = 0xFFFF0000;
  static constexpr DWORD kOtherColour = 0xFF000000;

  CGameBalance();
  ~CGameBalance() override;
  CGameBalance(const CGameBalance&) = delete;
  CGameBalance& operator=(const CGameBalance&) = delete;

  bool InitGameBalance();
  // Mode 1 (normal window) 199 x 223, mode 2 (small window) 199 x 132; other modes change nothing.
  bool PermuteWndMode(unsigned char mode);
  // Formats by printf rules and appends in the log's colour; an empty result appends one blank.
  // Callers pass outside texts as arguments of a format of their own, never as the format.
  bool AppendText(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The same in a colour of the caller's.
  bool AppendColourText(DWORD colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Prints one game's result: number, text, score and multiplier, fans, players, winners.
  bool AddGameBalance(const tagGameBalance& balance);

  NEngine::CRichEdit& GetRichEdit() { return m_RichEdit; }

 private:
  bool AppendLine(const char* text, DWORD colour);

  NEngine::CRichEdit m_RichEdit;
};
