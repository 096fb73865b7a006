// What the sign-up component calls in the match list: the player's sign-up records and the
// states of the match rows.
#pragma once

#include <cstdint>

#include "parlor/hall/matches/circus_records.h"

class IItemDepict {
 public:
  // Adds or replaces the sign-up record of that match (copied) and re-applies the row states.
  virtual void AddSignInfo(const tagSignInfo* sign) = 0;
  // The low byte of the record's value; 0 when there is none.
  virtual uint8_t GetSignFlag(int32_t matchId) = 0;
  virtual void SetSignValue(int32_t matchId, int32_t value) = 0;
  virtual void SetSignState(int32_t matchId, uint8_t state) = 0;
  // The state picture of the match's row.
  virtual void SetCircusState(int32_t matchId, uint8_t state) = 0;
  virtual void DeleteSignInfo(int32_t matchId) = 0;
  // Copies the condition text of entry condition `id` (at most 31 bytes and a zero) into out,
  // which holds 32 bytes; false when there is no such condition.
  virtual bool GetEnterForText(int32_t id, char* out) = 0;
  // A match was withdrawn: the list fires "EVT_CLOSE_CIRCUS" with the value (the match id as the
  // match hall knows it), on which the lobby closes that match in every match hall.
  virtual void CloseCircus(int64_t value) = 0;

 protected:
  ~IItemDepict() = default;
};
