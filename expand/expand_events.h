// The events Expand's windows fire, their arguments and their exported names, which the lobby
// hooks on the window objects by these texts.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/events/event_args.h"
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
  explicit EventSendEmail(const tagStrSendEmailBuffer& buffer) : m_Buffer(buffer) {
    m_strTypeName = "EventSendEmail";
  }
  static const BaseString SelectSendEmail;  // "SendEmail"
  tagStrSendEmailBuffer m_Buffer;
};

// What the exchange asks of the lobby. m_cbAction: 0 the first page of offers, 1 the own offers,
// 2 a page of offers (m_strSearch the searched name), 3 buy offer m_nValue[0] after confirming
// m_strNotice, 4 sell m_nValue[2] pieces of item m_nValue[1] at m_nValue[3] each, 5 withdraw
// own offer m_nValue[0], 6 sort by price (m_bFlag: ascending). m_nSearch holds the page wanted
// and the price limit (-1: none).
class BuyAndoversellEvent : public NEngine::CEventArgs {
 public:
  BuyAndoversellEvent() { m_strTypeName = "BuyAndoversellEvent"; }
  BuyAndoversellEvent(uint8_t type, bool flag, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8,
                      const char* text1, const char* text2)
      : m_cbAction(type),
        m_nSearch{a7, a8},
        m_strSearch(text1 ? text1 : ""),
        m_nValue{a3, a4, a5, a6},
        m_bFlag(flag),
        m_strNotice(text2 ? text2 : "") {
    m_strTypeName = "BuyAndoversellEvent";
  }
  static const BaseString BuyAndoversell;  // "BuyAndoversell"
  uint8_t m_cbAction = 0;
  int32_t m_nSearch[2] = {0, 0};
  BaseString m_strSearch;
  int32_t m_nValue[4] = {0, 0, 0, 0};
  bool m_bFlag = false;
  BaseString m_strNotice;
};

// The pet settings panel's apply: the pet chosen.
class SettingEvent : public NEngine::CEventArgs {
 public:
  explicit SettingEvent(uint16_t pet = 0) : m_wPet(pet) { m_strTypeName = "SettingEvent"; }
  static const BaseString SettingEvt;  // "SettingEvt"
  uint16_t m_wPet;
};

// The own pet asks its owner to say something: the pet and the speech kind (1 touched, 2 to 4
// the moods).
class ExtendEvent : public NEngine::CEventArgs {
 public:
  ExtendEvent(uint16_t pet = 0, uint16_t kind = 0) : m_wPet(pet), m_wKind(kind) { m_strTypeName = "ExtendEvent"; }
  static const BaseString ExtendRand;  // "ExtendRand"
  uint16_t m_wPet;
  uint16_t m_wKind;
};

// Another player's pet was clicked: the seat its view stands for and the speech entry chosen
// (0xFFFF none).
class CEventPet : public NEngine::CEventArgs {
 public:
  CEventPet(uint16_t seat = 0, uint16_t entry = 0xFFFF) : m_wSeat(seat), m_wEntry(entry) {
    m_strTypeName = "CEventPet";
  }
  static const BaseString ControlEvt;  // "ControlEvt"
  uint16_t m_wSeat;
  uint16_t m_wEntry;
};
