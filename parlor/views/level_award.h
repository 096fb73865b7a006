// The level-award box: five award cells filled from a gift pack's JSON array of [item id,
// count]; its get button fires "UserItem" with the pack's item id, its close button hides it.
#pragma once

#include <cstdint>

#include <json/json.h>

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "engine/widgets/button.h"
#include "expand/global_sink.h"

class UserItemEvent : public NEngine::CEventArgs {
 public:
  explicit UserItemEvent(uint16_t itemId = 0) : m_wItemID(itemId) { m_strTypeName = "UserItemEvent"; }
  uint16_t m_wItemID;
};

class CLevelAward : public NEngine::CDxContainer {
 public:
  static constexpr int kCellCount = 5;

  CLevelAward();
  void InitLevelAward(IGlobalSink* sink);
  // Fills the cells from the pack's [[item id, count], ...] and keeps the pack's item id; false
  // for anything but such an array (the cells are then empty, the pack id kept). Pairs beyond
  // the fifth are not shown.
  bool LoadAwardItems(const Json::Value& items, int32_t packageId);
  // Shown: the get button enabled again. Hidden: the box goes.
  void ShowLevelAward(bool show);
  // The get button's work: disables the button and, when a pack was loaded, fires "UserItem" with
  // its item id (the hall hides the box once the server took it).
  void TakeAward();
  int32_t GetPackageID() const { return m_nPackageId; }
  // The player's level, kept from each login and figure update.
  void SetLevel(int32_t level) { m_nLevel = level; }
  int32_t GetLevel() const { return m_nLevel; }
  NEngine::CButton& GetGetButton() { return m_btnGet; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  int32_t GetCellItem(int cell) const { return m_nItems[cell]; }
  const BaseString& GetCellCount(int cell) const { return m_txtCounts[cell].GetText(); }

 private:
  NEngine::TResult OnGetClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseClick(const NEngine::CEventArgs& args);

  IGlobalSink* m_pGlobalSink;
  int32_t m_nPackageId = -1;
  int32_t m_nLevel = 0;
  int32_t m_nItems[kCellCount];
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgCells[kCellCount];
  NEngine::CDxText m_txtCounts[kCellCount];
  NEngine::CButton m_btnClose;
  NEngine::CButton m_btnGet;
};
