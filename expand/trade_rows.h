// The trading exchange's reusable rows: an offer of another player with its buy button
// (`buyItem`, 52 pixels high) and one of the player's own offers with its cancel button
// (`oversellItem`, 29 pixels high). A page keeps five of each kind and refills them as its list
// scrolls; a row's button fires "BuyAndoversell" on the row.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"
#include "expand/item_leal.h"

class buyItem : public NEngine::CDxContainer {
 public:
  static constexpr float kHeight = 52;
  enum { TEXT_NAME, TEXT_SELLER, TEXT_PRICE, TEXT_TOTAL, TEXT_NOTE, TEXT_COUNT };

  buyItem();
  ~buyItem() override;
  // The button's callback names this row: copies are refused.
  buyItem(const buyItem&) = delete;
  buyItem& operator=(const buyItem&) = delete;

  void InitBuyItem(IGlobalSink* sink, ItemTable* table);
  // Nothing for an item id missing from the table.
  void FillBuyItem(const tagBuyOffer& offer, bool canBuy);
  void ClearBuyItem();

  int32_t GetOfferID() const { return m_nOfferID; }
  const BaseString& GetConfirmText() const { return m_strConfirm; }
  const BaseString& GetText(int n) const { return m_txtField[n].GetText(); }
  CItemLeal& GetCell() { return m_Cell; }
  NEngine::CButton& GetBuyButton() { return m_btnBuy; }

 protected:
  NEngine::TResult OnClickBuy(const NEngine::CEventArgs& args);

 private:
  int32_t m_nOfferID;
  BaseString m_strConfirm;
  CItemLeal m_Cell;
  NEngine::CDxText m_txtField[TEXT_COUNT];
  NEngine::CButton m_btnBuy;
  ItemTable* m_pItemTable;
};

class oversellItem : public NEngine::CDxContainer {
 public:
  static constexpr float kHeight = 29;
  enum { TEXT_NAME, TEXT_PRICE, TEXT_TOTAL, TEXT_NOTE, TEXT_COUNT };

  oversellItem();
  ~oversellItem() override;
  oversellItem(const oversellItem&) = delete;
  oversellItem& operator=(const oversellItem&) = delete;

  void InitOversellItem(IGlobalSink* sink, ItemTable* table);
  void FillOversellItem(const tagOversellOffer& offer);
  void ClearOversellItem();

  int32_t GetOfferID() const { return m_nOfferID; }
  const BaseString& GetText(int n) const { return m_txtField[n].GetText(); }
  CItemLeal& GetCell() { return m_Cell; }
  NEngine::CButton& GetCancelButton() { return m_btnCancel; }

 protected:
  NEngine::TResult OnClickCancel(const NEngine::CEventArgs& args);

 private:
  int32_t m_nOfferID;
  CItemLeal m_Cell;
  NEngine::CDxText m_txtField[TEXT_COUNT];
  NEngine::CButton m_btnCancel;
  ItemTable* m_pItemTable;
};

// Loads a button's strip of `cells` cells side by side and places it.
void InitTradeButton(NEngine::CButton& button, const char* picture, unsigned long cells, const SPoint& at);
