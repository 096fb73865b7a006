/*
 * Builds the process's UI root: four mouse-enabled containers stacked under the root, and a hub
 * that maps each event name to a list of owned callback holders. HookEvent appends clones,
 * FireEvent walks one name's list, and the unhook forms delete holders through DropHolder. Hub
 * entries are cleared only in the destructor, so a list found by index stays in place while
 * callbacks run.
 */
#include "engine/elements/ui_root.h"

#include <typeinfo>

namespace NEngine {

namespace {

// The caller owns the container; the root's destructor deletes the four it makes.
CDxContainer* MakeLevel() {
  CDxContainer* level = new CDxContainer(DX_ELE_CONTAINER);
  level->_SetEnableMouse(true);
  return level;
}

}  // namespace

CUIRoot::CUIRoot()
    : CDxRootContainer(DX_ELE_ROOT),
      m_pSuboLevel(nullptr),
      m_pAgcyLevel(nullptr),
      m_pPeakLevel(nullptr),
      m_pGameLevel(nullptr),
      m_pScrollSink(nullptr) {
  _SetEnableMouse(true);
  m_pSuboLevel = MakeLevel();
  m_pAgcyLevel = MakeLevel();
  m_pPeakLevel = MakeLevel();
  m_pGameLevel = MakeLevel();
  // Drawn bottom to top: game, agency, subordinate, peak.
  AddChild(m_pGameLevel);
  AddChild(m_pAgcyLevel);
  AddChild(m_pSuboLevel);
  AddChild(m_pPeakLevel);
}

CUIRoot::~CUIRoot() {
  delete m_pSuboLevel;
  delete m_pAgcyLevel;
  delete m_pPeakLevel;
  delete m_pGameLevel;
  m_pSuboLevel = m_pAgcyLevel = m_pPeakLevel = m_pGameLevel = nullptr;
  m_pScrollSink = nullptr;
  // Deleting each holder also deletes its cloned functor, before the hub itself is cleared.
  for (int i = 0; i < m_mapHub.GetSize(); ++i) {
    HolderList& list = m_mapHub.GetAt(i)->m_Value;
    for (int k = 0; k < list.GetSize(); ++k) delete list.GetAt(k);
    list.RemoveAll();
  }
  m_mapHub.RemoveAll();
}

int CUIRoot::HookEvent(const BaseString& name, const TCallBack& callback) {
  TCallBack* holder = new TCallBack();
  CSlotFunctorBase* functor = callback.GetFunctor();
  holder->SetFunctor(functor ? functor->Clone() : nullptr);
  HolderList& list = m_mapHub.FindOrInsert(name)->m_Value;
  list.Add(holder);
  // The index is the holder's position at hook time: the first hook of a name returns 0, the
  // second 1; nothing updates it when holders are later removed.
  return list.GetSize() - 1;
}

TResult CUIRoot::FireEvent(const BaseString& name, const CEventArgs& args) {
  if (!_GetEnable()) return TR_UNHANDLED;
  int index = m_mapHub.Find(name);
  if (index < 0) return TR_UNHANDLED;
  args.m_strEventName = name;
  // Entries of the hub are never removed, so the list stays where it is while callbacks hook
  // and unhook; a nested firing of the same name walks it with its own cursor.
  HolderList& list = m_mapHub.GetAt(index)->m_Value;
  TResult result = TR_UNHANDLED;
  int outer = list.GetCursor();
  // Every holder runs and each result overwrites the previous one: with callbacks returning
  // TR_HANDLED then TR_UNHANDLED, the firing reports TR_UNHANDLED.
  list.Walk([&](TCallBack* holder) { result = holder ? holder->Invoke(args) : TR_UNHANDLED; });
  list.SetCursor(outer);
  return result;
}

void CUIRoot::DropHolder(HolderList& list, TCallBack* holder) {
  list.Remove(holder);
  delete holder;
}

// Names stay in the hub, so firing one later finds an empty list and returns TR_UNHANDLED.
void CUIRoot::UnHookEventAll() {
  for (int i = 0; i < m_mapHub.GetSize(); ++i) {
    HolderList& list = m_mapHub.GetAt(i)->m_Value;
    while (list.GetSize() > 0) DropHolder(list, list.GetAt(list.GetSize() - 1));
  }
}

void CUIRoot::UnHookEvent(const BaseString& name, const TCallBack& callback) {
  int index = m_mapHub.Find(name);
  if (index < 0) return;
  HolderList& list = m_mapHub.GetAt(index)->m_Value;
  CSlotFunctorBase* wanted = callback.GetFunctor();
  for (int i = 0; i < list.GetSize(); ++i) {
    TCallBack* holder = list.GetAt(i);
    CSlotFunctorBase* functor = holder ? holder->GetFunctor() : nullptr;
    // typeid is checked first so IsEqual only ever compares functors of one dynamic type; a
    // callback without a functor removes the first holder of the name.
    bool same = !functor || !wanted || (typeid(*functor) == typeid(*wanted) && functor->IsEqual(*wanted));
    if (same) {
      DropHolder(list, holder);
      return;
    }
  }
}

void CUIRoot::UnHookEvent(const BaseString& name, const CEventSet* owner) {
  int index = m_mapHub.Find(name);
  if (index < 0) return;
  HolderList& list = m_mapHub.GetAt(index)->m_Value;
  // The key has no functor and only its target is compared, so a holder without a functor matches
  // only a null owner.
  CCallBackObject key(owner);
  for (int i = 0; i < list.GetSize(); ++i) {
    TCallBack* holder = list.GetAt(i);
    if (holder && holder->GetTarget() == key.GetTarget()) {
      DropHolder(list, holder);
      return;
    }
  }
}

void CUIRoot::UnHookEvent(const BaseString& name) {
  int index = m_mapHub.Find(name);
  if (index < 0) return;
  HolderList& list = m_mapHub.GetAt(index)->m_Value;
  while (list.GetSize() > 0) DropHolder(list, list.GetAt(list.GetSize() - 1));
}

void CUIRoot::AddPeakLevel(CDxElement* element) { m_pPeakLevel->AddChild(element); }
void CUIRoot::AddSuboLevel(CDxElement* element) { m_pSuboLevel->AddChild(element); }
void CUIRoot::AddAgcyLevel(CDxElement* element) { m_pAgcyLevel->AddChild(element); }
void CUIRoot::AddGameLevel(CDxElement* element) { m_pGameLevel->AddChild(element); }

bool CUIRoot::SetGameDirect(float x, float y) {
  m_pGameLevel->_SetPos(SPoint(x, y));
  return true;
}

// Removing a sink that is not the current one leaves the current one in place; the result is
// always true.
bool CUIRoot::PermuteScroll(IScrollSink* sink, bool remove) {
  if (remove) {
    if (sink == m_pScrollSink) m_pScrollSink = nullptr;
  } else if (sink != m_pScrollSink) {
    m_pScrollSink = sink;
  }
  return true;
}

}  // namespace NEngine
