// Millisecond timers keyed by a 16-bit id on any object, driven by the engine's 10 ms tick
// rather than by system timers. A set registers with the engine while it holds a timer.
#pragma once

#include "engine/base/safe_ptr_array.h"
#include "engine/events/event_args.h"
#include "engine/events/event_set.h"
#include "engine/events/listeners.h"

namespace NEngine {

class TimerEvent : public CEventArgs {
 public:
  TimerEvent() { m_strTypeName = "TimerEvent"; }

  WORD m_wTimerID = 0;
  DWORD m_dwElapsed = 0;
  DWORD m_dwFires = 0;
  DWORD m_dwRemaining = 0;
};

class CGameTimer : public CTimerListener {
 public:
  // A count of INFINITE_FIRES fires without end (so does 0: its first expiry wraps to it).
  static constexpr DWORD INFINITE_FIRES = 0xFFFFFFFFu;

  CGameTimer();
  bool OnTimerRate(DWORD now) override;
  bool NextTimerDue(DWORD now, DWORD* due) override;
  virtual ~CGameTimer();
  virtual bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining);

  CGameTimer(const CGameTimer&) = delete;
  CGameTimer& operator=(const CGameTimer&) = delete;

  // Setting an id that runs restarts it with the new values.
  void SetGameTimer(WORD id, DWORD interval, DWORD count);
  void KillGameTimer(WORD id);
  // A fresh id for callers: 101, 102, ... wrapping at 65535.
  WORD GetCurTimer();
  void SetCallBackTimer(const CEventSet::TCallBack& callback);

 private:
  struct TimerRecord {
    WORD id;
    DWORD interval;
    DWORD elapsed;    // interval times the expiries so far
    DWORD fires;      // expiries so far
    DWORD remaining;  // expiries still to come; INFINITE_FIRES: without end
    DWORD due;        // on the engine loop's millisecond clock
  };

  TimerRecord* FindTimer(WORD id) const;

  CSafePtrArray<TimerRecord> m_Timers;
  WORD m_wIdCounter;
  CEventSet::TCallBack m_CallBack;
  // Set while OnTimerRate walks the timers: a notice may destroy this set (an animation deleted
  // from its completion handler), and the walk must then stop touching it.
  bool* m_pDestroyedDuringWalk = nullptr;
};

}  // namespace NEngine
