// Named events: an object fires an event by name and at most one callback per name runs.
//
// The event set is the base of elements, containers, connections, worker threads and sounds, and
// classes of other libraries derive from it and override its operations by slot: the order of
// the virtual operations below is part of the interface between our libraries. Names are
// compared by their text, never by the identity of a constant. Nothing here is locked.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/map_template.h"
#include "engine/events/event_args.h"
#include "engine/events/slot.h"

namespace NEngine {

class CEventSet {
 public:
  // Holds one functor (or none: an empty holder) and deletes it with itself. A holder is built
  // on the spot where a callback is hooked; the receiver keeps a Clone of its functor.
  class TCallBack {
   public:
    TCallBack() : m_pFunctor(nullptr) {}
    // Takes ownership of functor.
    explicit TCallBack(CSlotFunctorBase* functor) : m_pFunctor(functor) {}
    // The usual way to build one: TCallBack(&CMyView::OnClick, this).
    template <class T, class A>
    TCallBack(TResult (T::*member)(const A&), T* object)
        : m_pFunctor(new CMemberFunctionSlot<T, A>(member, object)) {}
    // A copy carries a Clone of the functor, never the same one.
    TCallBack(const TCallBack& other) : m_pFunctor(other.m_pFunctor ? other.m_pFunctor->Clone() : nullptr) {}
    TCallBack& operator=(const TCallBack& other);
    virtual ~TCallBack();
    // The functor's target object, or null for an empty holder.
    virtual void* GetTarget() const;

    CSlotFunctorBase* GetFunctor() const { return m_pFunctor; }
    // Deletes the current functor and takes ownership of functor (may be null).
    void SetFunctor(CSlotFunctorBase* functor);
    bool IsEmpty() const { return m_pFunctor == nullptr; }
    // The functor's result, or TR_UNHANDLED for an empty holder.
    TResult Invoke(const CEventArgs& args) const { return m_pFunctor ? m_pFunctor->Invoke(args) : TR_UNHANDLED; }

   private:
    CSlotFunctorBase* m_pFunctor;
  };

  CEventSet();
  virtual ~CEventSet();

  // Makes a Clone of callback's functor the one callback of name, deleting any earlier one; an
  // empty holder leaves the name without a callback. Returns the number of names the set now
  // holds (every name hooked, unhooked or fired since the last UnHookEventAll).
  virtual int HookEvent(const BaseString& name, const TCallBack& callback);
  // TR_UNHANDLED at once when firing is off. Otherwise writes name into args, enters the name
  // when it is new, and returns the callback's result, or TR_UNHANDLED when it has none. Nothing
  // of the set is touched after the callback returns: it may unhook names or destroy the set.
  virtual TResult FireEvent(const BaseString& name, const CEventArgs& args);
  virtual void UnHookEventAll();
  // All three forms delete the callback of name whatever it is; the name stays entered. The
  // second argument is not compared with anything.
  virtual void UnHookEvent(const BaseString& name, const TCallBack& callback);
  virtual void UnHookEvent(const BaseString& name, const CEventSet* owner);
  virtual void UnHookEvent(const BaseString& name);
  // The firing flag. Hooking and unhooking work while it is off.
  virtual void _SetEnable(bool enable);
  virtual bool _GetEnable() const;

 protected:
  // Event sets are not copied: a copy starts empty and enabled, and assignment leaves the target
  // as it is. A copied element therefore never carries the callbacks of its source.
  CEventSet(const CEventSet& other);
  CEventSet& operator=(const CEventSet& other);

  CMapTemplate<BaseString, TCallBack, CMapAlloc> m_mapCallBacks;
  bool m_bEnable;
};

typedef CEventSet::TCallBack TCallBack;

// A holder with no functor that carries a target object: the search key when the callbacks of one
// object are removed from the UI root.
class CCallBackObject : public CEventSet::TCallBack {
 public:
  explicit CCallBackObject(const void* target) : m_pTarget(const_cast<void*>(target)) {}
  void* GetTarget() const override { return m_pTarget; }

 private:
  void* m_pTarget;
};

}  // namespace NEngine
