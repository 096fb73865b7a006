// The arguments of the cartoon manager's events, and the names it fires them under on the
// caller's container. A receiver reads the cartoon's id; the sender stays null.
#pragma once

#include "engine/base/base_string.h"
#include "engine/elements/element.h"
#include "engine/events/event_args.h"

class CCartoonEvent : public NEngine::CObjectEvent<NEngine::CDxElement> {
 public:
  CCartoonEvent() : m_wCartoonID(0) {}
  explicit CCartoonEvent(unsigned short id) : m_wCartoonID(id) {}
  CCartoonEvent(const CCartoonEvent& other) = default;
  CCartoonEvent& operator=(const CCartoonEvent& other) = default;
  ~CCartoonEvent() override {}

  // "CartoonLCLick": a cartoon's hit rectangle was clicked.
  static const BaseString EVENT_CARTOON_LCLICK;
  // "CartoonMosIn": the mouse entered a hit rectangle.
  static const BaseString EVENT_CARTOON_MOSIN;
  // "CartoonMosLeave": the mouse left a shown hit rectangle.
  static const BaseString EVENT_CARTOON_MOSLEAVE;
  // "CartoonComplete": a cartoon completed (and was hidden).
  static const BaseString EVEVT_CARTOON_COMPLETE;

  unsigned short m_wCartoonID;
};
