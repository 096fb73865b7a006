// The trading exchange: the offer page, the own-sales page, the gold and page texts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"

class CMerchandise : public NEngine::CDxContainer {
 public:
  // One row of either page.
  struct TradeRow {
    int32_t nValue[4] = {0, 0, 0, 0};
    BaseString strText[2];
  };

  CMerchandise();
  ~CMerchandise() override = default;
  CMerchandise(const CMerchandise&) = delete;
  CMerchandise& operator=(const CMerchandise&) = delete;

  bool InitParcelDlg(IGlobalSink* sink);
  bool ViseParcelDlg(uint8_t screenMode);
  // Shows the value with "%d" in the gold text.
  void SetGold(int32_t gold);
  // Keeps both and shows "%d/%d页".
  void SetPage(int32_t page, int32_t pageCount);
  void ClearBuyData() { m_vecBuy.clear(); }
  void clearStoversellData() { m_vecOversell.clear(); }
  void AddBuyItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* first, const char* second);
  void AddOversellItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* text);
  // Lay the rows out from the top; the argument is not read.
  void ShowBuyData(int32_t);
  void ShowStoversellData(int32_t);
  // The pages' scroll heights: 52 and 29 pixels per row; the flag is not read.
  void ShowBuyScrollBar(bool, int32_t rows) { m_fBuyScrollHeight = 52.0f * static_cast<float>(rows); }
  void ShowStoversellScrollBar(bool, int32_t rows) { m_fOversellScrollHeight = 29.0f * static_cast<float>(rows); }
  // Copies the bag window's list, through the sink.
  void ReadBagData();
  // Fires "BuyAndoversell" with action 2 and the current page's values and searched text.
  void replace();

  const BaseString& GetGoldText() const { return m_txtGold.GetText(); }
  const BaseString& GetPageText() const { return m_txtPage.GetText(); }
  const std::vector<TradeRow>& GetBuyRows() const { return m_vecBuy; }
  const std::vector<TradeRow>& GetOversellRows() const { return m_vecOversell; }
  float GetBuyScrollHeight() const { return m_fBuyScrollHeight; }
  float GetOversellScrollHeight() const { return m_fOversellScrollHeight; }
  const std::vector<tagPropOption>& GetBagCopy() const { return m_vecBag; }
  void SetSearchText(const char* text) { m_strSearch = text ? text : ""; }

 private:
  IGlobalSink* m_pGlobalSink;
  int32_t m_nPage;
  int32_t m_nPageCount;
  BaseString m_strSearch;
  std::vector<TradeRow> m_vecBuy;
  std::vector<TradeRow> m_vecOversell;
  std::vector<tagPropOption> m_vecBag;
  float m_fBuyScrollHeight;
  float m_fOversellScrollHeight;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtGold;
  NEngine::CDxText m_txtPage;
};
