// The hall's side of the match store: each match kind the store keeps is reported through this
// interface.
#pragma once

#include "engine/net/unknown_ex.h"
#include "parlor/core/circus_store.h"

// {C58E918B-8534-4801-B3E5-0D330798F372}
constexpr GUID IID_ICircusToySink = {0xC58E918B, 0x8534, 0x4801, {0xB3, 0xE5, 0x0D, 0x33, 0x07, 0x98, 0xF3, 0x72}};

class ICircusToySink : public IUnknownEx {
 public:
  virtual bool InsertCircusKind(const tagCircusKind* kind) = 0;
  // Kept in the table for the store's callers; the hall does nothing with it.
  virtual bool UpdateCircusKind(const tagCircusKind* kind) = 0;

 protected:
  ~ICircusToySink() = default;
};
