// The scroll direction flags and the two interfaces through which a stepped scroll bar and the
// content it scrolls talk: the bar is an IScrollSink (the content reports its size to it), the
// content an IScrollExtend (the bar asks it to move by whole steps). Classes of other libraries
// implement these by slot, so the order of the operations is part of the interface; neither has a
// virtual destructor, as neither is ever deleted through it.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

namespace NEngine {

// 1 horizontal, 2 vertical; as a bit set (1 | 2) it selects the bars of a scroll view.
enum ScrollFlag : int32_t {
  SCROLL_HORIZONTAL = 1,
  SCROLL_VERTICAL = 2,
};

class IScrollExtend;

class IScrollSink {
 public:
  // Moves by count steps: kind 1 backwards, kind 4 forwards.
  virtual bool ScrollMouseBond(unsigned char kind, LONG count) = 0;
  // Jumps to the start (equal whole parts) or to the end (a 0, b not 0).
  virtual bool ScrollSituation(float a, float b) = 0;
  // Connects the content; it is not owned.
  virtual bool ScrollExtentPtr(IScrollExtend* content) = 0;
  // The content's size in its own units: all of it, one step, and the part in view.
  virtual bool ScrollExcursion(float total, float step, float view) = 0;

 protected:
  IScrollSink() = default;
  IScrollSink(const IScrollSink&) = default;
  IScrollSink& operator=(const IScrollSink&) = default;
  ~IScrollSink() = default;
};

class IScrollExtend {
 public:
  // kind 1 or 2 (the bar's direction): move by steps (negative: backwards); kind 4: the bar was
  // reset or hidden.
  virtual bool OnScrollEnlarge(int steps, unsigned char kind) = 0;

 protected:
  IScrollExtend() = default;
  IScrollExtend(const IScrollExtend&) = default;
  IScrollExtend& operator=(const IScrollExtend&) = default;
  ~IScrollExtend() = default;
};

}  // namespace NEngine
