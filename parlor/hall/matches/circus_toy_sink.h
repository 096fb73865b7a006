// The match store's listener: the hall, told of each match kind the store holds.
#pragma once

#include "engine/net/unknown_ex.h"
#include "parlor/hall/matches/circus_records.h"

// {C58E918B-8534-4801-B3E5-0D330798F372}
constexpr GUID IID_ICircusToySink = {0xC58E918B, 0x8534, 0x4801, {0xB3, 0xE5, 0x0D, 0x33, 0x07, 0x98, 0xF3, 0x72}};

class ICircusToySink : public IUnknownEx {
 public:
  // Adds the kind to the match-kind strip; true.
  virtual bool InsertCircusKind(tagCircusKind* kind) = 0;
  virtual bool Reserved4() { return true; }

 protected:
  ~ICircusToySink() = default;
};
