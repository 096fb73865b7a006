// The match store's listener: the hall, told of each match kind the store holds.
#pragma once

#include "engine/net/unknown_ex.h"
#include "parlor/core/circus_records.h"

class ICircusToySink : public IUnknownEx {
 public:
  // Adds the kind to the match-kind strip; true.
  virtual bool InsertCircusKind(tagCircusKind* kind) = 0;
  virtual bool Reserved4() { return true; }

 protected:
  ~ICircusToySink() = default;
};
