/*
 * Lays out and fills the exchange's two row kinds, which share helpers for placing centred white
 * texts, showing an item cell and blanking a row. Each row is set up once by its Init method,
 * which adds its children, loads and hooks its button and ends with the row cleared. Filling looks
 * the offer's item up in the shared item table and shows cell, button and texts. Clearing hides
 * them and sets the offer id to -1. A click fires BuyAndoversell with the row's current offer id.
 */
#include "expand/trade_rows.h"

#include <cstdio>

#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/picture_loading.h"

namespace {

const DWORD kWhite = 0xffffffff;

// Where one text sits in its row; the height is shared and passed to PlaceTexts.
struct TextPlace {
  float x, y, width;
};

// texts and places must both hold count entries, matched by index.
void PlaceTexts(NEngine::CDxContainer& row, NEngine::CDxText* texts, const TextPlace* places, int count, float height) {
  for (int i = 0; i < count; ++i) {
    row.AddChild(&texts[i]);
    texts[i]._SetPos(SPoint(places[i].x, places[i].y));
    texts[i]._SetSize(SSize(places[i].width, height));
    texts[i].SetAlignVertical(NEngine::ALIGN_VCENTER);
    texts[i].SetAlignHorizontal(NEngine::ALIGN_CENTER);
    texts[i].SetColor(kWhite);
  }
}

void ShowOfferCell(CItemLeal& cell, const tagStoreDesc& desc, int32_t count) {
  cell.LoadItemLeal(static_cast<uint16_t>(desc.ImageIndex), static_cast<uint16_t>(desc.ID), desc.Type);
  cell.SetTips(desc.Name.c_str(), desc.Describe.c_str(), count, "", 255);
  cell.ShowItemLeal(true);
}

// The button is disabled as well as hidden, and every text is blanked.
void ClearRow(CItemLeal& cell, NEngine::CButton& button, NEngine::CDxText* texts, int count) {
  cell.ShowItemLeal(false);
  cell.RestItemLeal();
  button.SetEnable(false);
  button.SetVisible(false);
  for (int i = 0; i < count; ++i) texts[i].SetText("");
}

// 24 bytes fit the longest value, -9223372036854775808 at 20 characters, with its terminator.
BaseString Decimal(long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", value);
  return BaseString(text);
}

}  // namespace

void InitTradeButton(NEngine::CButton& button, const char* picture, unsigned long cells, const SPoint& at) {
  PreloadPicture(picture);
  button.Init(picture, cells, NEngine::BTN_RES_HORIZONTAL);
  button._SetPos(at);
}

buyItem::buyItem() : m_nOfferID(-1), m_pItemTable(nullptr) {}

buyItem::~buyItem() { RemoveAllChild(); }

void buyItem::InitBuyItem(IGlobalSink* sink, ItemTable* table) {
  m_pItemTable = table;
  AddChild(&m_Cell);
  m_Cell.InitItemLeal(true, sink);
  m_Cell.VisePosition(0, 0);
  m_Cell.SetShowCount(true);
  // x, y and width of the name, seller, price, total and note texts, in the enum's order.
  static const TextPlace places[TEXT_COUNT] = {{55, 18, 95}, {153, 18, 119}, {271, 18, 58}, {328, 18, 80}, {407, 18, 88}};
  PlaceTexts(*this, m_txtField, places, TEXT_COUNT, 16);
  AddChild(&m_btnBuy);
  InitTradeButton(m_btnBuy, "QV\\Merchandise\\29.png", 4, SPoint(499, 16));
  m_btnBuy.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&buyItem::OnClickBuy, this));
  _SetSize(SSize(576, kHeight));
  _SetEnableMouse(true);
  // Ending cleared means an unfilled row shows no button and holds offer id -1.
  ClearBuyItem();
}

void buyItem::FillBuyItem(const tagBuyOffer& offer, bool canBuy) {
  // No table, or an item id it lacks, leaves the row as it was, previous offer included.
  auto found = m_pItemTable ? m_pItemTable->find(offer.nItemID) : ItemTable::iterator();
  if (!m_pItemTable || found == m_pItemTable->end()) return;
  const tagStoreDesc& desc = *found->second;
  // The product is taken in long long, so for example a price of 3000000 times 1000 items gives
  // 3000000000.
  const long long total = static_cast<long long>(offer.nPrice) * offer.nCount;
  m_nOfferID = offer.nOfferID;
  char confirm[512];
  // The seller, item name, count and total fill the confirmation text kept for the click; snprintf
  // cuts it at 511 bytes.
  std::snprintf(confirm, sizeof confirm, "你是否购买%s出售的%s%d个, 共%lld金币", offer.strSeller.c_str(), desc.Name.c_str(),
                offer.nCount, total);
  m_strConfirm = confirm;
  ShowOfferCell(m_Cell, desc, offer.nCount);
  // The button shows even when the player cannot buy, only disabled.
  m_btnBuy.SetEnable(canBuy);
  m_btnBuy.SetVisible(true);
  m_txtField[TEXT_NAME].SetText(desc.Name);
  m_txtField[TEXT_SELLER].SetText(offer.strSeller);
  m_txtField[TEXT_PRICE].SetText(Decimal(offer.nPrice));
  m_txtField[TEXT_TOTAL].SetText(Decimal(total));
  m_txtField[TEXT_NOTE].SetText(offer.strText);
}

void buyItem::ClearBuyItem() {
  m_nOfferID = -1;
  ClearRow(m_Cell, m_btnBuy, m_txtField, TEXT_COUNT);
}

NEngine::TResult buyItem::OnClickBuy(const NEngine::CEventArgs&) {
  // Sends the current offer id, -1 on a cleared row, and the confirmation text from the last fill.
  BuyAndoversellEvent event(3, true, m_nOfferID, 0, 1, 0, 1, 0, "", m_strConfirm.c_str());
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
  return NEngine::TR_HANDLED;
}

oversellItem::oversellItem() : m_nOfferID(-1), m_pItemTable(nullptr) {}

oversellItem::~oversellItem() { RemoveAllChild(); }

void oversellItem::InitOversellItem(IGlobalSink* sink, ItemTable* table) {
  m_pItemTable = table;
  AddChild(&m_Cell);
  m_Cell.InitItemLeal(true, sink);
  m_Cell.SetImgWidthAndHeight(24, 24);
  m_Cell.VisePosition(0, 0);
  m_Cell.SetShowCount(true);
  // Name, price, total and note texts; this row is lower, so the texts sit 7 down and the cell is
  // 24 x 24.
  static const TextPlace places[TEXT_COUNT] = {{29, 7, 86}, {115, 7, 48}, {163, 7, 75}, {238, 7, 75}};
  PlaceTexts(*this, m_txtField, places, TEXT_COUNT, 16);
  AddChild(&m_btnCancel);
  InitTradeButton(m_btnCancel, "QV\\Merchandise\\31.png", 4, SPoint(319, 2));
  m_btnCancel.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&oversellItem::OnClickCancel, this));
  _SetSize(SSize(395, kHeight));
  _SetEnableMouse(true);
  ClearOversellItem();
}

void oversellItem::FillOversellItem(const tagOversellOffer& offer) {
  auto found = m_pItemTable ? m_pItemTable->find(offer.nItemID) : ItemTable::iterator();
  if (!m_pItemTable || found == m_pItemTable->end()) return;
  const tagStoreDesc& desc = *found->second;
  m_nOfferID = offer.nOfferID;
  ShowOfferCell(m_Cell, desc, offer.nCount);
  // Cancel is always enabled, unlike the buy row's button.
  m_btnCancel.SetEnable(true);
  m_btnCancel.SetVisible(true);
  m_txtField[TEXT_NAME].SetText(desc.Name);
  m_txtField[TEXT_PRICE].SetText(Decimal(offer.nPrice));
  m_txtField[TEXT_TOTAL].SetText(Decimal(static_cast<long long>(offer.nPrice) * offer.nCount));
  m_txtField[TEXT_NOTE].SetText(offer.strText);
}

void oversellItem::ClearOversellItem() {
  m_nOfferID = -1;
  ClearRow(m_Cell, m_btnCancel, m_txtField, TEXT_COUNT);
}

NEngine::TResult oversellItem::OnClickCancel(const NEngine::CEventArgs&) {
  // Carries the offer id but, unlike the buy row's event, no confirmation text.
  BuyAndoversellEvent event(5, true, m_nOfferID, 0, 1, 0, 1, 0, "", "");
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
  return NEngine::TR_HANDLED;
}
