// The exchange's sell page: the player's tradable items (14 cells), the form that offers some of
// one for sale (count, price per piece, total and fee), and five reusable rows of the player's
// own offers with a cancel button each. Every action leaves as "BuyAndoversell".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "engine/widgets/single_edit.h"
#include "expand/trade_rows.h"

class oversellPage : public NEngine::CDxContainer {
 public:
  static constexpr int kRows = 5;
  static constexpr int kHeaders = 5;
  static constexpr int kBagCells = 14;
  static constexpr int32_t kMaxPrice = 999999;

  oversellPage();
  ~oversellPage() override;
  oversellPage(const oversellPage&) = delete;
  oversellPage& operator=(const oversellPage&) = delete;

  void InitOversellPage(IGlobalSink* sink);
  NEngine::TResult OnScrollChangedV(const NEngine::EventScrollChanged& args);
  void ClearOffers();
  void AddOffer(int32_t offerId, int32_t itemId, int32_t count, int32_t price, const char* text);
  void SetScrollRows(int32_t rows);
  // Fills the cells with the bag's tradable entries; drops a selection no longer shown.
  void ReadBagData();
  void ResetSellForm();

  int32_t GetSelectedID() const { return m_nSelectedID; }
  int32_t GetHeldAmount() const { return m_nHeld; }
  CItemLeal& GetBagCell(int n) { return m_Cells[n]; }
  oversellItem& GetRow(int n) { return m_Rows[n]; }
  NEngine::CSingleEdit& GetCountInput() { return m_editCount; }
  NEngine::CSingleEdit& GetPriceInput() { return m_editPrice; }
  NEngine::CButton& GetSellButton() { return m_btnSell; }
  NEngine::CScrollCtrlEx& GetScrollView() { return m_scrView; }
  const BaseString& GetNameText() const { return m_txtName.GetText(); }
  const BaseString& GetTotalText() const { return m_txtTotal.GetText(); }
  const BaseString& GetPercentText() const { return m_txtPercent.GetText(); }
  size_t GetOfferCount() const { return m_vecOffers.size(); }
  const tagOversellOffer* GetOffer(size_t i) const { return i < m_vecOffers.size() ? m_vecOffers[i] : nullptr; }

  NEngine::TResult OnSelectItem(const NEngine::CEventArgs& args);
  NEngine::TResult OnRecompute(const NEngine::CEventArgs& args);
  NEngine::TResult OnClampCount(const NEngine::CEventArgs& args);

 protected:
  NEngine::TResult OnClickSell(const NEngine::CEventArgs& args);
  NEngine::TResult OnRowEvent(const NEngine::CEventArgs& args);

 private:
  // Frees every offer record and empties the list; the rows keep what they show.
  void FreeOffers();
  const tagStoreDesc* Describe(int32_t itemId) const;

  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgSelected;
  NEngine::CButton m_btnHeader[kHeaders];
  NEngine::CButton m_btnSell;
  NEngine::CDxText m_txtName;
  ItemTable* m_pItemTable;
  UserBag* m_pUserBag;
  CItemLeal m_Cells[kBagCells];
  oversellItem m_Rows[kRows];
  std::vector<tagOversellOffer*> m_vecOffers;
  NEngine::CScrollCtrlEx m_scrView;
  NEngine::CSingleEdit m_editCount;
  NEngine::CSingleEdit m_editPrice;
  int32_t m_nSelectedID;
  int32_t m_nHeld;
  NEngine::CDxText m_txtTotal;
  NEngine::CDxText m_txtPercent;
};
