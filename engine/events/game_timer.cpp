#include "engine/events/game_timer.h"

#include <algorithm>

#include "engine/render/dx_engine.h"
#include "platform/win32/kernel/time.h"

namespace NEngine {
namespace {

CDxEngine* Engine() { return CSingleton<CDxEngine>::SingletonPtr(); }

}  // namespace

CGameTimer::CGameTimer() : m_wIdCounter(100) {}

CGameTimer::~CGameTimer() {
  if (m_pDestroyedDuringWalk != nullptr) *m_pDestroyedDuringWalk = true;
  for (int i = 0; i < m_Timers.GetSize(); ++i) delete m_Timers[i];
  m_Timers.RemoveAll();
  if (CDxEngine* engine = Engine()) engine->RemoveTimerListener(this);
}

CGameTimer::TimerRecord* CGameTimer::FindTimer(WORD id) const {
  for (int i = 0; i < m_Timers.GetSize(); ++i) {
    if (m_Timers[i]->id == id) return m_Timers[i];
  }
  return nullptr;
}

void CGameTimer::SetGameTimer(WORD id, DWORD interval, DWORD count) {
  if (m_Timers.GetSize() == 0) {
    if (CDxEngine* engine = Engine()) engine->AddTimerListener(this);
  }
  TimerRecord* timer = FindTimer(id);
  if (timer == nullptr) {
    timer = new TimerRecord;
    m_Timers.Add(timer);
  }
  *timer = {id, interval, 0, 0, count, timeGetTime() + interval};
}

void CGameTimer::KillGameTimer(WORD id) {
  TimerRecord* timer = FindTimer(id);
  if (timer == nullptr) return;
  m_Timers.Remove(timer);
  delete timer;
  if (m_Timers.GetSize() == 0) {
    if (CDxEngine* engine = Engine()) engine->RemoveTimerListener(this);
  }
}

WORD CGameTimer::GetCurTimer() { return ++m_wIdCounter; }

void CGameTimer::SetCallBackTimer(const CEventSet::TCallBack& callback) { m_CallBack = callback; }

bool CGameTimer::OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) {
  TimerEvent event;
  event.m_wTimerID = id;
  event.m_dwElapsed = elapsed;
  event.m_dwFires = fires;
  event.m_dwRemaining = remaining;
  if (!m_CallBack.IsEmpty()) m_CallBack.Invoke(event);
  return true;
}

bool CGameTimer::NextTimerDue(DWORD now, DWORD* due) {
  if (m_Timers.GetSize() == 0) return false;
  // Compared as distances from now, so a due time past the clock's wrap still sorts later.
  LONG earliest = static_cast<LONG>(m_Timers[0]->due - now);
  for (int i = 1; i < m_Timers.GetSize(); ++i) earliest = std::min(earliest, static_cast<LONG>(m_Timers[i]->due - now));
  *due = now + static_cast<DWORD>(earliest);
  return true;
}

// A timer that has fallen behind fires once per tick until its due time has caught up, because
// its due time advances by one interval per expiry.
bool CGameTimer::OnTimerRate(DWORD now) {
  bool destroyed = false;
  bool* outerWalk = m_pDestroyedDuringWalk;
  m_pDestroyedDuringWalk = &destroyed;
  // The removal-tolerant walk, written out: it must be able to stop when the set is gone.
  for (m_Timers.SetCursor(0); m_Timers.GetCursor() < m_Timers.GetSize();
       m_Timers.SetCursor(m_Timers.GetCursor() + 1)) {
    TimerRecord* timer = m_Timers[m_Timers.GetCursor()];
    if (timer->due > now) continue;
    ++timer->fires;
    timer->elapsed += timer->interval;
    if (timer->remaining != INFINITE_FIRES) --timer->remaining;
    const WORD id = timer->id;
    const DWORD elapsed = timer->elapsed, fires = timer->fires, remaining = timer->remaining;
    if (remaining != 0) {
      timer->due += timer->interval;
    } else {
      KillGameTimer(id);  // gone before the notification arrives
    }
    OnGameTimer(id, elapsed, fires, remaining);
    if (destroyed) {
      if (outerWalk != nullptr) *outerWalk = true;
      return true;  // this set is gone: nothing of it may be touched
    }
  }
  m_pDestroyedDuringWalk = outerWalk;
  return true;
}

}  // namespace NEngine
