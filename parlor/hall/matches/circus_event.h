// The arguments of the match list's row events ("SGIN_Circus": a row's sign-up was asked for) and
// of its "EVT_CLOSE_CIRCUS" (a match was withdrawn): the card's room kind, the match, the row's
// state, and the 64-bit value only the close event sets (the match id as the match hall knows it).
#pragma once

#include <cstdint>

#include "engine/events/event_args.h"

class CircusEvent : public NEngine::CEventArgs {
 public:
  CircusEvent(int16_t kind, int32_t matchId, uint16_t state) : m_nKind(kind), m_nMatchID(matchId), m_wState(state) {
    m_strTypeName = "CircusEvent";
  }
  // The close event: kind, match id and state are 0.
  explicit CircusEvent(int64_t value = 0) : m_llMatchID(value) { m_strTypeName = "CircusEvent"; }

  int16_t m_nKind = 0;
  int32_t m_nMatchID = 0;
  uint16_t m_wState = 0;
  int64_t m_llMatchID = 0;
};
