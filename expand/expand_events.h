// The events Expand's windows fire, their arguments and their exported names, which the lobby
// hooks on the window objects by these texts.
#pragma once

#include <cstdint>

#include "engine/core/base_string.h"
#include "engine/core/event_args.h"
#include "expand/expand_records.h"

class DBLCLKItemEvent : public NEngine::CEventArgs {
 public:
  DBLCLKItemEvent(uint16_t itemId = 0, uint16_t amount = 0, uint8_t click = 0)
      : m_wItemID(itemId), m_wAmount(amount), m_cbClick(click) {
    m_strTypeName = "DBLCLKItemEvent";
  }
  static const BaseString DBLCLKItem;  // "DBLCLKItem"
  uint16_t m_wItemID;
  uint16_t m_wAmount;
  uint8_t m_cbClick;  // 1 double click, 0 single click
};

class EventGetMailList : public NEngine::CEventArgs {
 public:
  EventGetMailList() { m_strTypeName = "EventGetMailList"; }
  static const BaseString EventGetMailListAll;  // "EventGetEmailList"
};

class EventOPenEmail : public NEngine::CEventArgs {
 public:
  EventOPenEmail(uint32_t mailId = 0, int32_t action = 0, int32_t extra = 0)
      : m_dwEmailID(mailId), m_nAction(action), m_nExtra(extra) {
    m_strTypeName = "EventOPenEmail";
  }
  static const BaseString SelectOpenEmail;  // "OpenEmail"
  uint32_t m_dwEmailID;
  int32_t m_nAction;
  int32_t m_nExtra;
};

class EventSendEmail : public NEngine::CEventArgs {
 public:
  EventSendEmail() { m_strTypeName = "EventSendEmail"; }
  static const BaseString SelectSendEmail;  // "SendEmail"
  tagStrSendEmailBuffer m_Buffer;
};

class BuyAndoversellEvent : public NEngine::CEventArgs {
 public:
  BuyAndoversellEvent() { m_strTypeName = "BuyAndoversellEvent"; }
  static const BaseString BuyAndoversell;  // "BuyAndoversell"
  uint8_t m_cbAction = 0;  // 0 to 6; 2 searches the current page again
  int32_t m_nSearch[2] = {0, 0};
  BaseString m_strSearch;
  int32_t m_nValue[4] = {0, 0, 0, 0};
  bool m_bFlag = false;
  BaseString m_strNotice;
};
