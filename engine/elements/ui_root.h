// The root that programs create: a root container with four fixed z-levels (game, agency,
// subordinate, peak, drawn in that order) into which screens are placed, and the program-wide
// event hub on which any number of callbacks may hook the same name. One per process.
#pragma once

#include "engine/base/singleton.h"
#include "engine/elements/root_container.h"
#include "engine/events/scroll_sink.h"

namespace NEngine {

class CUIRoot : public CDxRootContainer, public CSingleton<CUIRoot> {
 public:
  CUIRoot();
  // Deletes the four levels (their children are detached, not deleted) and every callback.
  ~CUIRoot() override;
  // The root owns its levels and the hub's holders, and is the process's one instance.
  CUIRoot(const CUIRoot&) = delete;
  CUIRoot& operator=(const CUIRoot&) = delete;

  // Appends a holder with a clone of callback's functor to name's list; returns its index there.
  // The same callback hooked twice is called twice.
  int HookEvent(const BaseString& name, const TCallBack& callback) override;
  // Calls every holder of name in hook order; the result of the last one, -1 when firing is off,
  // the name was never hooked or its list is empty. A callback may unhook itself or others.
  TResult FireEvent(const BaseString& name, const CEventArgs& args) override;
  // Deletes every holder; the names stay.
  void UnHookEventAll() override;
  // Removes the first holder of name that is the same callback (a holder without a functor
  // matches any).
  void UnHookEvent(const BaseString& name, const TCallBack& callback) override;
  // Removes the first holder of name whose target object is owner.
  void UnHookEvent(const BaseString& name, const CEventSet* owner) override;
  // Deletes every holder of name.
  void UnHookEvent(const BaseString& name) override;

  virtual void AddPeakLevel(CDxElement* element);
  virtual void AddSuboLevel(CDxElement* element);
  virtual void AddAgcyLevel(CDxElement* element);
  virtual void AddGameLevel(CDxElement* element);
  // Moves the game level to (x, y).
  virtual bool SetGameDirect(float x, float y);
  // Keeps one scroll sink: remove clears it when it is sink, otherwise sink replaces it.
  virtual bool PermuteScroll(IScrollSink* sink, bool remove);

  CDxContainer* GetPeakLevel() const { return m_pPeakLevel; }
  CDxContainer* GetSuboLevel() const { return m_pSuboLevel; }
  CDxContainer* GetAgcyLevel() const { return m_pAgcyLevel; }
  CDxContainer* GetGameLevel() const { return m_pGameLevel; }
  IScrollSink* GetScrollSink() const { return m_pScrollSink; }

 private:
  typedef CSafePtrArray<TCallBack> HolderList;

  // Removes the holder at index of list and deletes it.
  static void DropHolder(HolderList& list, TCallBack* holder);

  CDxContainer* m_pSuboLevel;
  CDxContainer* m_pAgcyLevel;
  CDxContainer* m_pPeakLevel;
  CDxContainer* m_pGameLevel;
  IScrollSink* m_pScrollSink;
  CMapTemplate<BaseString, HolderList, CMapAlloc> m_mapHub;
};

}  // namespace NEngine
