// The bag window: the item description table, the player's bag list and the 5 x 5 cells that
// show its first 25 items. Clicks and double clicks on a cell are re-fired as "DBLCLKItem".
#pragma once

#include <cstdint>

#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"
#include "expand/item_leal.h"
#include "expand/picture_window.h"
#include "expand/sink_interfaces.h"

class CParcelDlg : public CPictureWindow, public IParcelSink {
 public:
  static constexpr int kCellCount = 25;

  CParcelDlg();
  // Frees every bag record and item description the window owns.
  ~CParcelDlg() override;
  // The window owns its records and its cells' callbacks name it: copies are refused.
  CParcelDlg(const CParcelDlg&) = delete;
  CParcelDlg& operator=(const CParcelDlg&) = delete;

  // Builds the hidden window, keeps the sink and reads the item descriptions of the sink's
  // program folder; false for a null sink.
  bool InitParcelDlg(IGlobalSink* sink);
  // Reads "%sdata\desc.enc" of the folder into the item table; false when it cannot be loaded.
  bool LoadConfige(const char* rootPath);
  // A guest gets the message box instead; mode bit 0 places the window at (700, 320), bit 1 at
  // (700, 127). True.
  bool ShowParcelDlg(bool show, uint8_t mode);
  // 256 x 345, placed by the mode bits as ShowParcelDlg does. True.
  bool ViseParcelDlg(uint8_t screenMode);
  void HideParcelDlg() override;
  ItemTable* getItemTable() { return &m_mapItemTable; }
  UserBag* getUserBagItem() { return &m_vecUserBag; }
  // Frees every bag record and empties the list; the cells keep what they show. True.
  bool ClearUserItem();
  // False for a null item or a count below 1 (the record stays the caller's). Otherwise the bag
  // takes the record; false when it is the 26th or later (no cell) or its id is not described.
  bool AddUserItem(tagPropOption* item);
  // A count below 1 removes the item, another replaces it; a new id with a count is added; the
  // cells are drawn again. True.
  bool SetUserItem(int32_t itemId, int32_t count);
  bool HaveUserItemByID(int32_t itemId);
  bool HaveUserItem(int32_t itemId, int32_t count);
  void SetLevel(int32_t level) { m_nLevel = level; }
  int32_t GetLevel() const { return m_nLevel; }
  CItemLeal& GetCell(int n) { return m_Cells[n]; }

  // The number of bag elements last reported by the server; kept by the lobby.
  static int32_t m_SAllParceCount;

 protected:
  NEngine::TResult OnDBLCLKItem(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickFinish(const NEngine::CEventArgs& args);

 private:
  // Fills cell n from the entry and its description.
  void FillCell(int n, const tagPropOption& item, const tagStoreDesc& desc);
  void PlaceByMode(uint8_t mode);
  bool IsGuest();

  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnClose;
  CItemLeal m_Cells[kCellCount];
  int32_t m_nLevel;
  IGlobalSink* m_pGlobalSink;
  ItemTable m_mapItemTable;
  UserBag m_vecUserBag;
};
