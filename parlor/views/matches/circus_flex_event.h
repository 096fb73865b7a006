// The fold events of the match cards: "FLEX_Circus" when a card is expanded or collapsed, and
// "EventTten" when the expand button of a row group's first row is pressed.
#pragma once

#include <cstdint>

#include "engine/events/event_args.h"

class CFieldItem;

class FlexEvent : public NEngine::CEventArgs {
 public:
  static constexpr uint16_t kExpanded = 1;
  static constexpr uint16_t kCollapsed = 2;

  FlexEvent(uint16_t flexState, uint16_t cardKind) : m_wFlexState(flexState), m_wCardKind(cardKind) {
    m_strTypeName = "FlexEvent";
  }

  uint16_t m_wFlexState;
  uint16_t m_wCardKind;
};

class FlexEventTten : public NEngine::CEventArgs {
 public:
  explicit FlexEventTten(CFieldItem* row) : m_pFieldItem(row) { m_strTypeName = "FlexEventTten"; }

  CFieldItem* m_pFieldItem;
};
