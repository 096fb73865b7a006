// The level-award box: five award cells filled from a JSON array of [item id, count]; taking the
// award fires "UserItem".
#pragma once

#include <cstdint>

#include <json/json.h>

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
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
  // Fills the cells from [[item id, count], ...]; false for anything but such an array (the
  // cells are then empty). Pairs beyond the fifth are not shown.
  bool LoadAwardItems(const Json::Value& items);
  // The user takes the award of the first filled cell: fires "UserItem" and hides the box.
  void TakeAward();
  int32_t GetCellItem(int cell) const { return m_nItems[cell]; }
  const BaseString& GetCellCount(int cell) const { return m_txtCounts[cell].GetText(); }

 private:
  IGlobalSink* m_pGlobalSink;
  int32_t m_nItems[kCellCount];
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgCells[kCellCount];
  NEngine::CDxText m_txtCounts[kCellCount];
};
