// The exchange's page of other players' offers: a search box, a sortable price header and five
// reusable offer rows over a scroll view. Every action leaves as "BuyAndoversell".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "engine/widgets/single_edit.h"
#include "expand/trade_rows.h"

class buyPage : public NEngine::CDxContainer {
 public:
  static constexpr int kRows = 5;
  static constexpr int kHeaders = 6;

  buyPage();
  ~buyPage() override;
  // The page owns its offers and its rows' callbacks name it: copies are refused.
  buyPage(const buyPage&) = delete;
  buyPage& operator=(const buyPage&) = delete;

  void InitBuyPage(IGlobalSink* sink);
  // Lays the offers out for a scroll position (0 or negative).
  NEngine::TResult OnScrollChangedV(const NEngine::EventScrollChanged& args);
  void ClearOffers();
  void AddOffer(int32_t offerId, int32_t itemId, int32_t count, int32_t price, const char* seller, const char* text);
  void SetScrollRows(int32_t rows);

  void SetCanBuy(bool canBuy) { m_bCanBuy = canBuy; }
  void SetPage(int32_t page) { m_nPage = page; }
  void SetGold(int32_t gold) { m_nGold = gold; }
  int32_t GetPage() const { return m_nPage; }
  NEngine::CSingleEdit& GetSearchInput() { return m_editSearch; }
  NEngine::CButton& GetSearchButton() { return m_btnSearch; }
  NEngine::CButton& GetSortHeader() { return m_btnHeader[2]; }
  NEngine::CScrollCtrlEx& GetScrollView() { return m_scrView; }
  buyItem& GetRow(int n) { return m_Rows[n]; }
  size_t GetOfferCount() const { return m_vecOffers.size(); }
  const tagBuyOffer* GetOffer(size_t i) const { return i < m_vecOffers.size() ? m_vecOffers[i] : nullptr; }

 protected:
  NEngine::TResult OnClickSort(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickSearch(const NEngine::CEventArgs& args);
  NEngine::TResult OnRowEvent(const NEngine::CEventArgs& args);

 private:
  // Frees every offer record and empties the list; the rows keep what they show.
  void FreeOffers();
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnHeader[kHeaders];
  NEngine::CDxImage m_imgSearch;
  NEngine::CButton m_btnSearch;
  bool m_bSort;
  int32_t m_nPage;
  int32_t m_nGold;
  bool m_bCanBuy;
  NEngine::CScrollCtrlEx m_scrView;
  NEngine::CSingleEdit m_editSearch;
  IGlobalSink* m_pGlobalSink;
  buyItem m_Rows[kRows];
  std::vector<tagBuyOffer*> m_vecOffers;
};

// Relays a row's "BuyAndoversell" on `page` with every value copied; text 2 kept or emptied.
NEngine::TResult RelayTradeEvent(NEngine::CEventSet& page, const NEngine::CEventArgs& args, bool keepNotice);
// A one-line input of the exchange: its pictures, length limit and digits-only flag.
void CreateTradeInput(NEngine::CSingleEdit& input, int maxLength, bool digits, const SPoint& at, const SSize& size);
