// The interfaces the engine object feeds: timer ticks, mouse and keyboard input.
#pragma once

#include "platform/win32/kernel/types.h"

namespace NEngine {

class SMouseEvent;
class SKeyboardEvent;

class CTimerListener {
 public:
  virtual bool OnTimerRate(DWORD now) = 0;
  // When this listener next has work on the loop's clock, so that the engine's loop may sleep
  // until then: false when it has none, else true with `due` set. The default: every tick.
  virtual bool NextTimerDue(DWORD now, DWORD* due) {
    *due = now;
    return true;
  }

 protected:
  ~CTimerListener() = default;
};

class CMouseListener {
 public:
  virtual bool MouseMoved(const SMouseEvent& event) = 0;
  virtual bool MouseLeaved(const SMouseEvent& event) = 0;
  virtual bool MouseWheeled(const SMouseEvent& event) = 0;
  virtual bool LButtonDown(const SMouseEvent& event) = 0;
  virtual bool LButtonUp(const SMouseEvent& event) = 0;
  virtual bool LButtonDblclk(const SMouseEvent& event) = 0;
  virtual bool RButtonDown(const SMouseEvent& event) = 0;
  virtual bool RButtonUp(const SMouseEvent& event) = 0;
  virtual bool MButtonDown(const SMouseEvent& event) = 0;
  virtual bool MButtonUp(const SMouseEvent& event) = 0;

 protected:
  ~CMouseListener() = default;
};

class CKeyboardListener {
 public:
  virtual bool KeyPressed(const SKeyboardEvent& event) = 0;
  virtual bool KeyReleased(const SKeyboardEvent& event) = 0;
  virtual bool KeyChar(const SKeyboardEvent& event) = 0;

 protected:
  ~CKeyboardListener() = default;
};

}  // namespace NEngine
