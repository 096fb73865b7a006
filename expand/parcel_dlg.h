// The bag window: the item description table, the player's bag list and the cells that show the
// first 25 items.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"

class CParcelDlg : public NEngine::CDxContainer {
 public:
  static constexpr int kCellCount = 25;

  CParcelDlg();
  // Frees every bag record and item description the window owns.
  ~CParcelDlg() override;
  CParcelDlg(const CParcelDlg&) = delete;
  CParcelDlg& operator=(const CParcelDlg&) = delete;

  // Builds the hidden window and keeps the sink for its later calls.
  bool InitParcelDlg(IGlobalSink* sink);
  // Lays the window out for screen mode 1 or 2; false for other modes.
  bool ViseParcelDlg(uint8_t screenMode);
  ItemTable* getItemTable() { return &m_mapItemTable; }
  UserBag* getUserBagItem() { return &m_vecUserBag; }
  // Frees every bag record and empties the list; true.
  bool ClearUserItem();
  // False for a null item or a count below 1 (the record stays the caller's). Otherwise the bag
  // takes the record; false when its id is not in the item table.
  bool AddUserItem(tagPropOption* item);
  // A count below 1 removes the item, another replaces it; a new id with a count is added. True.
  bool SetUserItem(int32_t itemId, int32_t count);
  void SetLevel(int32_t level) { m_nLevel = level; }
  int32_t GetLevel() const { return m_nLevel; }
  // The tip of a bag cell: the package hint for a gift pack above the user's level, else the
  // item's description.
  BaseString CellTip(const tagStoreDesc& desc) const;

  // The number of bag elements last reported by the server.
  static int32_t m_SAllParceCount;

 private:
  void ShowCells();

  IGlobalSink* m_pGlobalSink;
  ItemTable m_mapItemTable;
  UserBag m_vecUserBag;
  int32_t m_nLevel;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgCells[kCellCount];
  BaseString m_strTips[kCellCount];
};
