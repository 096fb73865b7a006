/*
 * Tests CEventSet, which maps each event name to one callback holder, along with the pieces it is
 * built from: CEventArgs and CObjectEvent arguments, CMemberFunctionSlot functors, the TCallBack
 * holder that owns a cloned functor, and the event name constants. A callback is a member function
 * bound to an object. FireEvent looks up the name, writes it into the arguments, casts the
 * arguments to the slot's type and returns the callback's result. It returns -1 when the name has
 * no callback or the set is disabled. Set exposes the protected copy operations and counts entries
 * through HookEvent's return value.
 */
#include "engine/events/event_set.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/events/event_names.h"

namespace {

using NEngine::CCallBackObject;
using NEngine::CEventArgs;
using NEngine::CEventSet;
using NEngine::CObjectEvent;
using NEngine::TCallBack;
using NEngine::TResult;

// SenderEvent sets its own type name. Its distinct type lets a slot taking it reject plain
// CEventArgs with std::bad_cast.
struct SenderEvent : CObjectEvent<int> {
  SenderEvent() { m_strTypeName = "SenderEvent"; }
};

// A set whose protected copy operations the tests can reach.
class Set : public CEventSet {
 public:
  Set() = default;
  // Forwards to the protected base copy so the copy test can see what CEventSet's copy keeps.
  Set(const Set& other) : CEventSet(other) {}
  Set& operator=(const Set& other) {
    CEventSet::operator=(other);
    return *this;
  }
  // HookEvent returns the number of entered names after hooking. The first call enters
  // "__count__", and the minus one takes it back off the total, so later calls agree; its empty
  // holder never runs.
  int EntryCount() { return HookEvent("__count__", TCallBack()) - 1; }
};

// Listener counts calls and keeps the last name, type and sender it was given. m_pSet lets
// UnhookSelf and DestroySet act on the set that is firing them.
class Listener {
 public:
  explicit Listener(CEventSet* set = nullptr) : m_pSet(set) {}
  TResult OnEvent(const CEventArgs& args) {
    ++calls;
    lastName = args.m_strEventName;
    lastType = args.m_strTypeName;
    return NEngine::TR_HANDLED;
  }
  TResult OnOther(const CEventArgs&) {
    ++otherCalls;
    return NEngine::TR_HANDLED;
  }
  TResult OnSender(const SenderEvent& args) {
    ++calls;
    lastSender = args.m_pObject;
    return NEngine::TR_HANDLED;
  }
  TResult UnhookSelf(const CEventArgs& args) {
    ++calls;
    m_pSet->UnHookEvent(args.m_strEventName);
    return NEngine::TR_HANDLED;
  }
  TResult DestroySet(const CEventArgs&) {
    ++calls;
    delete m_pSet;
    return NEngine::TR_HANDLED;
  }
  int calls = 0;
  int otherCalls = 0;
  int* lastSender = nullptr;
  BaseString lastName;
  BaseString lastType;
  CEventSet* m_pSet;
};

TEST(CEventSet, HookFireAndUnhook) {
  Set set;
  Listener l;
  // HookEvent answers 1, the number of entered names. The constant is hooked and the literal is
  // fired below; they meet because the constant's text is its own name.
  EXPECT_EQ(set.HookEvent(NEngine::EVT_LCLICK, TCallBack(&Listener::OnEvent, &l)), 1);
  CEventArgs args;
  EXPECT_EQ(set.FireEvent("EVT_LCLICK", args), NEngine::TR_HANDLED);
  EXPECT_EQ(l.calls, 1);
  EXPECT_EQ(l.lastName, "EVT_LCLICK");
  // FireEvent writes the event name into the caller's arguments object, not only into what the
  // callback sees.
  EXPECT_EQ(args.m_strEventName, "EVT_LCLICK");
  // The type name is the one CEventArgs sets, while the event name is the one passed to FireEvent.
  EXPECT_EQ(l.lastType, "NEngine::CEventArgs");
  set.UnHookEvent(NEngine::EVT_LCLICK);
  EXPECT_EQ(set.FireEvent(NEngine::EVT_LCLICK, args), NEngine::TR_UNHANDLED);
  EXPECT_EQ(l.calls, 1);
  EXPECT_EQ(set.EntryCount(), 1);  // the unhooked name stays entered
}

TEST(CEventSet, FiringAnUnhookedNameReturnsMinusOneAndAddsAnEntry) {
  Set set;
  Listener l;
  CEventArgs args;
  EXPECT_EQ(set.FireEvent("never", args), -1);
  // Firing entered "never" with no callback, so this hook makes two names.
  EXPECT_EQ(set.HookEvent("other", TCallBack(&Listener::OnEvent, &l)), 2);
}

TEST(CEventSet, FireOnDisabledSetReturnsMinusOneAndAddsNoEntry) {
  Set set;
  Listener l;
  set.HookEvent("a", TCallBack(&Listener::OnEvent, &l));
  set._SetEnable(false);
  EXPECT_FALSE(set._GetEnable());
  CEventArgs args;
  EXPECT_EQ(set.FireEvent("a", args), -1);
  EXPECT_EQ(set.FireEvent("b", args), -1);
  EXPECT_EQ(l.calls, 0);
  // A disabled set returns before writing the name into args.
  EXPECT_TRUE(args.m_strEventName.empty());
  // Hooking still works while disabled, and the unfired name "b" was never entered.
  EXPECT_EQ(set.HookEvent("c", TCallBack(&Listener::OnOther, &l)), 2);
  set._SetEnable(true);
  // TR_HANDLED from the callback arrives here as 0.
  EXPECT_EQ(set.FireEvent("c", args), 0);
  EXPECT_EQ(l.otherCalls, 1);
}

TEST(CEventSet, HookingANameTwiceKeepsOnlyTheSecondCallback) {
  Set set;
  Listener first, second;
  set.HookEvent("x", TCallBack(&Listener::OnEvent, &first));
  // Still one name: the second hook replaces the first holder rather than adding to a list.
  EXPECT_EQ(set.HookEvent("x", TCallBack(&Listener::OnEvent, &second)), 1);
  CEventArgs args;
  set.FireEvent("x", args);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  // An empty holder leaves the name without a callback.
  set.HookEvent("x", TCallBack());
  EXPECT_EQ(set.FireEvent("x", args), -1);
}

TEST(CEventSet, TwoArgumentUnhookRemovesWhateverCallbackTheNameHas) {
  Set set;
  Listener l, stranger;
  CEventArgs args;
  set.HookEvent("a", TCallBack(&Listener::OnEvent, &l));
  // The holder passed here matches neither the member nor the object, yet the name's callback is
  // removed anyway. The owner form below behaves the same.
  set.UnHookEvent("a", TCallBack(&Listener::OnOther, &stranger));
  EXPECT_EQ(set.FireEvent("a", args), -1);
  set.HookEvent("b", TCallBack(&Listener::OnEvent, &l));
  Set otherOwner;
  set.UnHookEvent("b", &otherOwner);
  EXPECT_EQ(set.FireEvent("b", args), -1);
  EXPECT_EQ(l.calls, 0);
}

TEST(CEventSet, NamesDifferingOnlyInCaseAreDifferentEvents) {
  Set set;
  Listener l;
  set.HookEvent("Click", TCallBack(&Listener::OnEvent, &l));
  CEventArgs args;
  // Lookup compares names exactly, so "click" finds nothing, returns -1 and is entered as a name
  // of its own.
  EXPECT_EQ(set.FireEvent("click", args), -1);
  EXPECT_EQ(set.FireEvent("Click", args), 0);
  EXPECT_EQ(l.calls, 1);
}

TEST(CEventSet, CallbackThatUnhooksItsOwnNameCompletes) {
  Set set;
  Listener l(&set);
  // UnhookSelf removes its own name while FireEvent is running it. The fire still completes with
  // the callback's 0, and the next fire finds nothing.
  set.HookEvent("once", TCallBack(&Listener::UnhookSelf, &l));
  CEventArgs args;
  EXPECT_EQ(set.FireEvent("once", args), 0);
  EXPECT_EQ(set.FireEvent("once", args), -1);
  EXPECT_EQ(l.calls, 1);
}

TEST(CEventSet, CallbackMayDestroyTheFiringSet) {
  Set* set = new Set;
  Listener l(set);
  set->HookEvent("bye", TCallBack(&Listener::DestroySet, &l));
  CEventArgs args;
  // The callback deletes the set during FireEvent, and the test expects the callback's 0 back.
  // FireEvent therefore has to produce its result without using the deleted set after the call.
  EXPECT_EQ(set->FireEvent("bye", args), 0);
  EXPECT_EQ(l.calls, 1);
}

TEST(CEventSet, UnHookEventAllEmptiesTheSet) {
  Set set;
  Listener l;
  set.HookEvent("a", TCallBack(&Listener::OnEvent, &l));
  set.HookEvent("b", TCallBack(&Listener::OnEvent, &l));
  set.UnHookEventAll();
  CEventArgs args;
  EXPECT_EQ(set.FireEvent("a", args), -1);
  // UnHookEventAll removes the entries, not only the callbacks: the count of 1 is "a", entered
  // again by the fire just above.
  EXPECT_EQ(set.EntryCount(), 1);
}

TEST(CEventSet, CopiesStartEmptyAndEnabledAndAssignmentChangesNothing) {
  Set source;
  Listener l;
  source.HookEvent("a", TCallBack(&Listener::OnEvent, &l));
  source._SetEnable(false);
  // A copy starts with no names and enabled, whatever the source holds.
  Set copy(source);
  EXPECT_TRUE(copy._GetEnable());
  CEventArgs args;
  EXPECT_EQ(copy.FireEvent("a", args), -1);
  Set target;
  target.HookEvent("t", TCallBack(&Listener::OnOther, &l));
  // Assignment keeps the target's own hook for "t" and its enabled flag, and takes nothing from
  // the source.
  target = source;
  EXPECT_TRUE(target._GetEnable());
  EXPECT_EQ(target.FireEvent("t", args), 0);
  EXPECT_EQ(target.FireEvent("a", args), -1);
  EXPECT_EQ(l.calls, 0);
}

TEST(CEventSet, MismatchedArgumentTypeRaisesBadCast) {
  Set set;
  Listener l;
  set.HookEvent("sender", TCallBack(&Listener::OnSender, &l));
  CEventArgs plain;
  // The slot casts the arguments to SenderEvent by reference, so plain CEventArgs throws
  // std::bad_cast out of FireEvent before the callback runs.
  EXPECT_THROW(set.FireEvent("sender", plain), std::bad_cast);
  EXPECT_EQ(l.calls, 0);
  SenderEvent typed;
  int object = 7;
  typed.m_pObject = &object;
  EXPECT_EQ(set.FireEvent("sender", typed), 0);
  EXPECT_EQ(l.lastSender, &object);
}

TEST(CEventArgs, TypeNamesAndSharedCopies) {
  CEventArgs base;
  EXPECT_EQ(base.m_strTypeName, "NEngine::CEventArgs");
  EXPECT_TRUE(base.m_strEventName.empty());
  int object = 0;
  CObjectEvent<int> e(&object);
  EXPECT_EQ(e.m_strTypeName, "NEngine::CObjectEvent");
  EXPECT_EQ(CObjectEvent<int>().m_pObject, nullptr);
  CObjectEvent<int> copy(e);
  // The copy shares the original's type-name storage: both c_str pointers are equal.
  EXPECT_EQ(copy.m_strTypeName.c_str(), e.m_strTypeName.c_str());
  EXPECT_EQ(copy.m_pObject, &object);
}

TEST(CMemberFunctionSlot, CloneTargetAndEquality) {
  Listener a, b;
  NEngine::CMemberFunctionSlot<Listener, CEventArgs> slot(&Listener::OnEvent, &a);
  // Clone returns a new functor that the caller deletes. It compares equal to the original and
  // targets the same object.
  NEngine::CSlotFunctorBase* clone = slot.Clone();
  EXPECT_TRUE(slot.IsEqual(*clone));
  EXPECT_EQ(clone->GetTarget(), &a);
  delete clone;
  // Equality needs the same member function, the same object and the same argument type. Each of
  // these three checks differs in one of them.
  EXPECT_FALSE(slot.IsEqual(NEngine::CMemberFunctionSlot<Listener, CEventArgs>(&Listener::OnOther, &a)));
  EXPECT_FALSE(slot.IsEqual(NEngine::CMemberFunctionSlot<Listener, CEventArgs>(&Listener::OnEvent, &b)));
  EXPECT_FALSE(slot.IsEqual(NEngine::CMemberFunctionSlot<Listener, SenderEvent>(&Listener::OnSender, &a)));
}

struct Base {
  virtual ~Base() = default;
  virtual TResult On(const CEventArgs&) { return NEngine::TR_UNHANDLED; }
};
struct Derived : Base {
  TResult On(const CEventArgs&) override { return NEngine::TR_HANDLED; }
};

TEST(CMemberFunctionSlot, VirtualMembersDispatchVirtually) {
  Derived d;
  // A call through a pointer to a virtual member reaches the override, as C++ member pointers do,
  // so Derived::On answers TR_HANDLED.
  NEngine::CMemberFunctionSlot<Base, CEventArgs> slot(&Base::On, &d);
  EXPECT_EQ(slot.Invoke(CEventArgs()), NEngine::TR_HANDLED);
}

TEST(TCallBack, CopiesCloneAndTargetsReportTheObject) {
  Listener l;
  TCallBack holder(&Listener::OnEvent, &l);
  TCallBack copy(holder);
  // Copying a TCallBack clones its functor, giving a distinct object that compares equal.
  EXPECT_NE(copy.GetFunctor(), holder.GetFunctor());
  EXPECT_TRUE(copy.GetFunctor()->IsEqual(*holder.GetFunctor()));
  EXPECT_EQ(copy.GetTarget(), &l);
  EXPECT_EQ(TCallBack().GetTarget(), nullptr);
  EXPECT_EQ(TCallBack().Invoke(CEventArgs()), NEngine::TR_UNHANDLED);
  // CCallBackObject carries a target and no functor. Seen as a TCallBack, it reports the object
  // but holds a null functor.
  CCallBackObject key(&l);
  const TCallBack& asHolder = key;
  EXPECT_EQ(asHolder.GetTarget(), &l);
  EXPECT_EQ(key.GetFunctor(), nullptr);
}

TEST(EventNames, ConstantsHoldTheirOwnText) {
  EXPECT_EQ(NEngine::SOCKET_TIME_OUT, "SOCKET_TIME_OUT");
  EXPECT_EQ(NEngine::EVT_LDBLCLK, "EVT_LDBLCLK");
  EXPECT_EQ(NEngine::CARTOON_COMPLETED, "CARTOON_COMPLETED");
  EXPECT_EQ(NEngine::EVT_ON_RUN, "EVT_ON_RUN");
}

}  // namespace
