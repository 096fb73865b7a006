/*
 * Implements the single-callback event map: each name maps to one holder, whose functor is
 * replaced, cleared or invoked in place. Hooking, firing and unhooking all go through
 * FindOrInsert, so any name they touch stays entered until UnHookEventAll clears the map.
 */
#include "engine/events/event_set.h"

namespace NEngine {

CEventSet::TCallBack& CEventSet::TCallBack::operator=(const TCallBack& other) {
  // The self check avoids cloning a functor into the holder that already owns it; otherwise the
  // current functor is replaced by a clone of the other's.
  if (this != &other) SetFunctor(other.m_pFunctor ? other.m_pFunctor->Clone() : nullptr);
  return *this;
}

CEventSet::TCallBack::~TCallBack() { delete m_pFunctor; }

void* CEventSet::TCallBack::GetTarget() const { return m_pFunctor ? m_pFunctor->GetTarget() : nullptr; }

void CEventSet::TCallBack::SetFunctor(CSlotFunctorBase* functor) {
  // The new functor is stored before the old one is deleted, so the holder never points at a
  // deleted functor, even while the old one's destructor runs.
  CSlotFunctorBase* old = m_pFunctor;
  m_pFunctor = functor;
  delete old;
}

CEventSet::CEventSet() : m_bEnable(true) {}

CEventSet::CEventSet(const CEventSet&) : m_bEnable(true) {}

CEventSet& CEventSet::operator=(const CEventSet&) { return *this; }

CEventSet::~CEventSet() {}

int CEventSet::HookEvent(const BaseString& name, const TCallBack& callback) {
  CSlotFunctorBase* functor = callback.GetFunctor();
  m_mapCallBacks.FindOrInsert(name)->m_Value.SetFunctor(functor ? functor->Clone() : nullptr);
  // Example: hooking A returns 1, firing B enters B, and hooking C then returns 3.
  return m_mapCallBacks.GetSize();
}

TResult CEventSet::FireEvent(const BaseString& name, const CEventArgs& args) {
  if (!m_bEnable) return TR_UNHANDLED;
  args.m_strEventName = name;
  CSlotFunctorBase* functor = m_mapCallBacks.FindOrInsert(name)->m_Value.GetFunctor();
  if (!functor) return TR_UNHANDLED;
  return functor->Invoke(args);
}

void CEventSet::UnHookEventAll() { m_mapCallBacks.RemoveAll(); }

// Each form removes the callback itself rather than through another virtual form, so a derived
// class that overrides one form does not change the others.
void CEventSet::UnHookEvent(const BaseString& name, const TCallBack&) {
  m_mapCallBacks.FindOrInsert(name)->m_Value.SetFunctor(nullptr);
}

void CEventSet::UnHookEvent(const BaseString& name, const CEventSet*) {
  m_mapCallBacks.FindOrInsert(name)->m_Value.SetFunctor(nullptr);
}

void CEventSet::UnHookEvent(const BaseString& name) { m_mapCallBacks.FindOrInsert(name)->m_Value.SetFunctor(nullptr); }

void CEventSet::_SetEnable(bool enable) { m_bEnable = enable; }

bool CEventSet::_GetEnable() const { return m_bEnable; }

}  // namespace NEngine
