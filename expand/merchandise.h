// The trading exchange: the page of other players' offers (search, paging, can-buy filter,
// price sort, buying after a confirmation) and the sell page (tradable items, the sell form and
// the own offers with withdrawal). It talks to the lobby only through "BuyAndoversell".
#pragma once

#include <cstdint>

#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "expand/buy_page.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"
#include "expand/oversell_page.h"
#include "expand/picture_window.h"

class CMerchandise : public CPictureWindow {
 public:
  enum empageState { PAGE_BUY = 0, PAGE_SELL = 1 };

  CMerchandise();
  ~CMerchandise() override;
  // The pages own their offers and their callbacks name the window: copies are refused.
  CMerchandise(const CMerchandise&) = delete;
  CMerchandise& operator=(const CMerchandise&) = delete;

  // False for a null sink.
  bool InitParcelDlg(IGlobalSink* sink);
  // Guests and players below level 3 get a message instead. Showing asks for the first page of
  // offers and for the own offers while they are empty; showing and hiding return to the buy
  // page and empty the search and the sell form.
  void SetVisiable(bool show, uint8_t mode);
  bool GetVisiable() { return _GetVisiable(); }
  bool ViseParcelDlg(uint8_t screenMode);
  // Shows the value with "%d" in the gold text.
  void SetGold(int32_t gold);
  // Keeps both, hands the buy page the page and the gold shown, and shows "%d/%d页".
  void SetPage(int32_t page, int32_t pageCount);
  void ClearBuyData() { m_BuyPage.ClearOffers(); }
  void clearStoversellData() { m_SellPage.ClearOffers(); }
  // Offer id, item id, count, price per piece, seller, text.
  void AddBuyItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* first, const char* second);
  // Offer id, item id, count, price per piece, text.
  void AddOversellItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* text);
  // Lay the rows out from the top; the argument is not read.
  void ShowBuyData(int32_t);
  void ShowStoversellData(int32_t);
  // The pages' scroll heights: 52 and 29 pixels per row; the flag is not read.
  void ShowBuyScrollBar(bool, int32_t rows);
  void ShowStoversellScrollBar(bool, int32_t rows);
  // Refills the sell page's item cells from the bag.
  void ReadBagData() { m_SellPage.ReadBagData(); }
  // Fires "BuyAndoversell" type 2 for the current page with the price limit and no search text.
  void replace();

  const BaseString& GetGoldText() const { return m_txtGold.GetText(); }
  const BaseString& GetPageText() const { return m_txtPage.GetText(); }
  float GetBuyScrollHeight() { return m_BuyPage.GetScrollView().GetClient()._GetHeight(); }
  float GetOversellScrollHeight() { return m_SellPage.GetScrollView().GetClient()._GetHeight(); }
  empageState GetPageState() const { return m_ePageState; }
  buyPage& GetBuyPage() { return m_BuyPage; }
  oversellPage& GetSellPage() { return m_SellPage; }
  NEngine::CButton& GetPageButton(int n) { return m_btnPage[n]; }
  NEngine::CButton& GetBuyTab() { return m_btnBuyTab; }
  NEngine::CButton& GetSellTab() { return m_btnSellTab; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  NEngine::CCheckBox& GetCanBuyBox() { return m_chkCanBuy; }
  enum { BUTTON_FIRST, BUTTON_UP, BUTTON_REFRESH, BUTTON_DOWN, BUTTON_END, BUTTON_COUNT };

 protected:
  NEngine::TResult OnClickBuy(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickoversell(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickClose(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickBegin(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickUp(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickUpdate(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickDown(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickEnd(const NEngine::CEventArgs& args);
  NEngine::TResult OnClickCanBuy(const NEngine::CEventArgs& args);

 private:
  void SetPageState(empageState state);
  void Place(uint8_t mode);
  // Type 2 for the page with the price limit of the check box.
  void AskPage(int32_t page, const char* search);
  NEngine::TResult OBuyAndoversell(const NEngine::CEventArgs& args);

  IGlobalSink* m_pGlobalSink;
  empageState m_ePageState;
  int32_t m_nPage;
  int32_t m_nPageCount;
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnBuyTab;
  NEngine::CButton m_btnSellTab;
  NEngine::CButton m_btnClose;
  buyPage m_BuyPage;
  oversellPage m_SellPage;
  NEngine::CButton m_btnPage[BUTTON_COUNT];
  NEngine::CCheckBox m_chkCanBuy;
  NEngine::CDxText m_txtGold;
  NEngine::CDxText m_txtPage;
};
