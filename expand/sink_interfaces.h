// The drag and window sinks Expand's windows implement (plain abstract structures).
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "expand/expand_records.h"

class IDragSink {
 public:
  IDragSink() = default;
  IDragSink(const IDragSink&) = default;
  IDragSink& operator=(const IDragSink&) = default;

  virtual bool SetLockStatus(bool) { return true; }
  virtual bool OnLHandButton(unsigned long, unsigned long, const SRect&) { return true; }
  virtual bool OnLDestButton(unsigned long, unsigned long, const SRect&) { return true; }

 protected:
  ~IDragSink() = default;

 private:
  // Part of the interface's exported layout, which the windows that implement it share with the
  // lobby: only copied with the object, never read.
  [[maybe_unused]] uint16_t m_wValue[4] = {0, 0, 0, 0};
};
static_assert(sizeof(IDragSink) == sizeof(void*) + 4 * sizeof(uint16_t), "the drag sink is its table and four 16-bit words");

class IParcelSink : public IDragSink {
 public:
  virtual void HideParcelDlg() = 0;

 protected:
  ~IParcelSink() = default;
};

class IMarketSink {
 public:
  virtual tagPropOption* EnumPropOption(unsigned short, unsigned short) = 0;

 protected:
  ~IMarketSink() = default;
};
