// What the sign-up component calls in the lobby: the lobby's match list implements it and hands
// it over through ISignCircus::SetItemSink. A plain abstract class (no interface identifier, no
// reference counting); the 19 operations keep this order, which both sides compile against.
// "Unknown" below: no record with that key exists.
#pragma once

#include <cstdint>

#include "depict/sign_records.h"

class IItemDepict {
 public:
  // False: nothing, true. True: starts the match hall for the start block's match kind; false
  // when the kind is unknown.
  virtual bool EnterCircus(bool enter) = 0;
  // Copies the whole record into the lobby's start block; true.
  virtual bool SetStartInfo(const tagStartInfo* start) = 0;
  // Checks entry condition `id` for `count` units and fills the answer; unknown: false, the
  // answer untouched.
  virtual bool CheckEnterFor(int32_t id, int32_t count, tagEnterOption* answer) = 0;
  // The condition's group text, at most 31 bytes and a zero, into a 32-byte buffer; unknown: false.
  virtual bool GetEnterForText(int32_t id, char* out) = 0;
  // The condition's type; unknown: 0xFFFF.
  virtual uint16_t GetEnterForType(int32_t id) = 0;
  // True hides the lobby window (and the entering status), false shows it.
  virtual void HideLobbyWindow(bool hide) = 0;
  // The state picture of the match's row (1 to 7); false.
  virtual bool SetCircusState(int32_t matchId, uint16_t state) = 0;
  // Adds the sign-up record, or takes over its serial, state and value; re-applies the row
  // states; true.
  virtual bool AddSignInfo(const tagSignInfo* sign) = 0;
  // Removes the match's sign-up records; false.
  virtual bool DeleteSignInfo(int32_t matchId) = 0;
  // The match runs: its group's state is 1 or its sign-up record's state is 7.
  virtual bool IsCircusStarted(int32_t matchId) = 0;
  // A match was withdrawn: the lobby closes it in every match hall.
  virtual void CloseCircus(int64_t value) = 0;
  // The type of the match's group; unknown: 0.
  virtual uint16_t GetCircusType(int32_t matchId) = 0;
  // Shows the lobby's entering status with the text (and arms its failure timer), or hides it.
  virtual void ShowEnterStatus(bool show, const char* text) = 0;
  // Opens the lobby's page of suitable matches; the argument is not used.
  virtual void OpenAdequatePage(uint32_t unused) = 0;
  // The low byte of the sign-up record's value; unknown: 0.
  virtual uint8_t GetSignFlag(int32_t matchId) = 0;
  // The record's state or value; false when unknown. The cards are not touched.
  virtual bool SetSignState(int32_t matchId, uint8_t state) = 0;
  virtual bool SetSignValue(int32_t matchId, int32_t value) = 0;
  // Shows the guest registration dialog.
  virtual void ShowUserRegedit() = 0;
  // Shows the text in the lobby's message box (the caption is not used); dropped while the box
  // shows.
  virtual void MessageBox(const char* caption, const char* text, uint32_t type) = 0;

 protected:
  ~IItemDepict() = default;
};
