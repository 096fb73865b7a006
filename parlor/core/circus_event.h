// The arguments of the match list's "EVT_CLOSE_CIRCUS": the match whose card row was closed.
#pragma once

#include <cstdint>

#include "engine/core/event_args.h"

class CircusEvent : public NEngine::CEventArgs {
 public:
  explicit CircusEvent(int64_t matchId = 0) : m_llMatchID(matchId) { m_strTypeName = "CircusEvent"; }
  int64_t m_llMatchID;
};
