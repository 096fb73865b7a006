// The functors behind callbacks: a member function bound to an object.
#pragma once

#include <typeinfo>

#include "engine/events/event_args.h"

namespace NEngine {

// A callable bound to some object. Other libraries rely on this order of virtual operations.
class CSlotFunctorBase {
 public:
  virtual ~CSlotFunctorBase() {}
  virtual TResult Invoke(const CEventArgs& args) const = 0;
  // A new heap copy of the same functor; the caller owns it.
  virtual CSlotFunctorBase* Clone() const = 0;
  virtual void* GetTarget() const = 0;
  virtual bool IsEqual(const CSlotFunctorBase& other) const = 0;

 protected:
  CSlotFunctorBase() = default;
  CSlotFunctorBase(const CSlotFunctorBase&) = default;
  CSlotFunctorBase& operator=(const CSlotFunctorBase&) = default;
};

// A member of T that takes the arguments as A (CEventArgs or a type derived from it). A virtual
// member is dispatched virtually.
template <class T, class A>
class CMemberFunctionSlot : public CSlotFunctorBase {
 public:
  typedef TResult (T::*MemberFunction)(const A&);

  CMemberFunctionSlot(MemberFunction member, T* object) : m_pfnMember(member), m_pObject(object) {}

  // Arguments of another type raise std::bad_cast, which passes out of here and out of the firing
  // event set: an event's argument type is part of its name's contract.
  TResult Invoke(const CEventArgs& args) const override {
    const A& typed = dynamic_cast<const A&>(args);
    // The callback may unhook itself and so delete this functor: read nothing after the call.
    MemberFunction member = m_pfnMember;
    T* object = m_pObject;
    return (object->*member)(typed);
  }

  CSlotFunctorBase* Clone() const override { return new CMemberFunctionSlot(m_pfnMember, m_pObject); }

  void* GetTarget() const override { return const_cast<void*>(static_cast<const void*>(m_pObject)); }

  bool IsEqual(const CSlotFunctorBase& other) const override {
    if (typeid(other) != typeid(*this)) return false;
    const CMemberFunctionSlot& same = static_cast<const CMemberFunctionSlot&>(other);
    return same.m_pfnMember == m_pfnMember && same.m_pObject == m_pObject;
  }

 private:
  MemberFunction m_pfnMember;
  T* m_pObject;
};

}  // namespace NEngine
