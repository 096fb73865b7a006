/*
 * Builds the exchange's sell page and routes player input through it, so InitOversellPage must run
 * before anything else, since it stores the item table and bag pointers that Describe and
 * ReadBagData read. A double click on a bag cell selects an item and fills the sell form. Edits to
 * the count and price recompute the fee and total, and the sell button fires the form's values.
 * Offer records live in m_vecOffers as memory-manager blocks built with placement new. The five
 * rows are refilled from that list whenever the vertical scroll changes.
 */
#include "expand/oversell_page.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "engine/widgets/edit_base.h"
#include "expand/buy_page.h"
#include "expand/expand_events.h"
#include "expand/picture_loading.h"

namespace {

const DWORD kWhite = 0xffffffff;

// Adds the text as a child before placing it; every text placed this way is centred vertically.
void PlaceText(NEngine::CDxContainer& page, NEngine::CDxText& text, const SPoint& at, const SSize& size, DWORD colour,
               NEngine::EAlignmentHorizontal horizontal) {
  page.AddChild(&text);
  text._SetPos(at);
  text._SetSize(size);
  text.SetColor(colour);
  text.SetAlignVertical(NEngine::ALIGN_VCENTER);
  text.SetAlignHorizontal(horizontal);
}

}  // namespace

// A selected id of 0 means no selection, and OnClickSell fires nothing while it is below 1.
oversellPage::oversellPage() : m_pItemTable(nullptr), m_pUserBag(nullptr), m_nSelectedID(0), m_nHeld(0) {}

oversellPage::~oversellPage() {
  FreeOffers();
  // The rows were added to the scroll view, not to the page, so they are detached there before the
  // page's own children are removed.
  for (oversellItem& row : m_Rows) m_scrView.RemoveChild(&row);
  RemoveAllChild();
}

void oversellPage::InitOversellPage(IGlobalSink* sink) {
  // A null sink leaves both pointers null, so Describe then finds nothing and ReadBagData only
  // clears the cells.
  m_pItemTable = sink ? static_cast<ItemTable*>(sink->GetItemTable()) : nullptr;
  m_pUserBag = sink ? static_cast<UserBag*>(sink->GetUserBag()) : nullptr;
  AddChild(&m_imgBack);
  LoadPictureInto(m_imgBack, "QV\\Merchandise\\28.png");
  AddChild(&m_imgSelected);
  m_imgSelected._SetPos(SPoint(15, 58));
  static const float kHeaderX[kHeaders] = {177, 297, 345, 420, 495};
  for (int i = 0; i < kHeaders; ++i) {
    char picture[32];
    // Header i takes picture 14 + i, so header 0 loads 14.png and header 4 loads 18.png.
    std::snprintf(picture, sizeof picture, "QV\\Merchandise\\%d.png", 14 + i);
    AddChild(&m_btnHeader[i]);
    InitTradeButton(m_btnHeader[i], picture, 1, SPoint(kHeaderX[i], 0));
  }
  AddChild(&m_btnSell);
  InitTradeButton(m_btnSell, "QV\\Merchandise\\30.png", 4, SPoint(36, 207));
  PlaceText(*this, m_txtName, SPoint(67, 74), SSize(100, 16), kWhite, NEngine::ALIGN_LEFT);
  for (int i = 0; i < kBagCells; ++i) {
    AddChild(&m_Cells[i]);
    m_Cells[i].InitItemLeal(true, sink);
    m_Cells[i].SetShowCount(true);
    // Two rows of seven, 50 apart: cell 0 goes to (210, 175), cell 6 to (510, 175), cell 7 to
    // (210, 225) and cell 13 to (510, 225).
    m_Cells[i].VisePosition(static_cast<float>(210 + 50 * (i % 7)), i < 7 ? 175.0f : 225.0f);
    m_Cells[i].HookEvent(DBLCLKItemEvent::DBLCLKItem, NEngine::TCallBack(&oversellPage::OnSelectItem, this));
  }
  AddChild(&m_scrView);
  m_scrView.ScrollCreate("QV\\Merchandise\\scroll", NEngine::SCROLL_VERTICAL, false);
  m_scrView.SetScrollRect(SRect(182, 22, 577, 165));
  for (int i = 0; i < kRows; ++i) {
    m_Rows[i].InitOversellItem(sink, m_pItemTable);
    // Each row is stacked kHeight below the one before, with indices 1 to 5 inside the scroll
    // view.
    m_scrView.AddChildAt(&m_Rows[i], static_cast<DWORD>(1 + i));
    m_Rows[i]._SetPos(SPoint(0, oversellItem::kHeight * static_cast<float>(i)));
    m_Rows[i].HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&oversellPage::OnRowEvent, this));
  }
  AddChild(&m_editCount);
  CreateTradeInput(m_editCount, 3, true, SPoint(53, 128), SSize(80, 13));
  AddChild(&m_editPrice);
  CreateTradeInput(m_editPrice, 6, true, SPoint(53, 155), SSize(80, 13));
  PlaceText(*this, m_txtTotal, SPoint(53, 180), SSize(86, 16), 0xffa2a7ab, NEngine::ALIGN_LEFT);
  PlaceText(*this, m_txtPercent, SPoint(90, 247), SSize(36, 16), kWhite, NEngine::ALIGN_CENTER);
  // Any change in either field refreshes the fee and total; leaving the count field also caps it
  // at the held amount.
  m_editCount.HookEvent(NEngine::SingleEditEvent::EDIT_SEL_CHANGE, NEngine::TCallBack(&oversellPage::OnRecompute, this));
  m_editPrice.HookEvent(NEngine::SingleEditEvent::EDIT_SEL_CHANGE, NEngine::TCallBack(&oversellPage::OnRecompute, this));
  m_editCount.HookEvent(NEngine::SingleEditEvent::EDIT_LEAVE_FOCUS,
                        NEngine::TCallBack(&oversellPage::OnClampCount, this));
  m_btnSell.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&oversellPage::OnClickSell, this));
  m_scrView.HookEvent(NEngine::SCROLL_CHANGED_V, NEngine::TCallBack(&oversellPage::OnScrollChangedV, this));
  _SetPos(SPoint(8, 65));
  _SetSize(SSize(576, 282));
  _SetEnableMouse(true);
  // The page starts with an empty form and no selection.
  ResetSellForm();
}

// Looks the id up in the item table; null when there is no table or the id is not described.
const tagStoreDesc* oversellPage::Describe(int32_t itemId) const {
  if (!m_pItemTable) return nullptr;
  auto found = m_pItemTable->find(itemId);
  return found == m_pItemTable->end() ? nullptr : found->second;
}

NEngine::TResult oversellPage::OnScrollChangedV(const NEngine::EventScrollChanged& args) {
  // The scroll offset turns negative as content moves up, so it is negated and divided by the row
  // height, truncating toward zero; with m_fY = -2.5 x kHeight, first is 2 and the rows show
  // offers 2 to 6.
  const int first = static_cast<int>(-args.m_fY / oversellItem::kHeight);
  for (int i = 0; i < kRows; ++i) {
    const size_t at = static_cast<size_t>(first + i);
    // The loop stops at the first row past the last offer, and rows after it are left as they
    // were.
    if (first + i < 0 || at >= m_vecOffers.size()) break;
    m_Rows[i].FillOversellItem(*m_vecOffers[at]);
    m_Rows[i]._SetVisiable(true);
    m_Rows[i]._SetPos(SPoint(0, oversellItem::kHeight * static_cast<float>(i)));
  }
  return NEngine::TR_HANDLED;
}

void oversellPage::FreeOffers() {
  for (tagOversellOffer* offer : m_vecOffers) {
    // Records were built with placement new in raw blocks, so the destructor runs explicitly
    // before the block is freed; this releases the text string they hold.
    offer->~tagOversellOffer();
    CSimpleMemoryManager::Free(offer);
  }
  m_vecOffers.clear();
}

void oversellPage::ClearOffers() {
  FreeOffers();
  // Also blanks the rows, which FreeOffers leaves untouched.
  for (oversellItem& row : m_Rows) row.ClearOversellItem();
}

// A failed allocation drops the offer silently and a null text is stored as empty. The rows show
// the new offer only at the next scroll change.
void oversellPage::AddOffer(int32_t offerId, int32_t itemId, int32_t count, int32_t price, const char* text) {
  void* block = CSimpleMemoryManager::Malloc(sizeof(tagOversellOffer));
  if (!block) return;
  auto* offer = new (block) tagOversellOffer;
  offer->nOfferID = offerId;
  offer->nItemID = itemId;
  offer->nCount = count;
  offer->nPrice = price;
  offer->strText = text ? text : "";
  m_vecOffers.push_back(offer);
}

void oversellPage::SetScrollRows(int32_t rows) {
  SPoint origin(0, 0);
  // Only the client height matters: 8 rows give a height of 8 x kHeight.
  m_scrView.SetClientSize(SSize(0, oversellItem::kHeight * static_cast<float>(rows)), false, origin);
}

void oversellPage::ReadBagData() {
  // Every cell is hidden and reset first, so cells past the last tradable entry stay empty.
  for (CItemLeal& cell : m_Cells) {
    cell.ShowItemLeal(false);
    cell.RestItemLeal();
  }
  if (!m_pUserBag) return;
  int filled = 0;
  for (tagPropOption* item : *m_pUserBag) {
    if (filled >= kBagCells) break;
    const tagStoreDesc* desc = item ? Describe(item->nItemID) : nullptr;
    // Entries that are undescribed or have IsShoping 0 are skipped without using a cell, so the
    // shown items are packed from cell 0.
    if (!desc || desc->IsShoping == 0) continue;
    CItemLeal& cell = m_Cells[filled++];
    cell.ShowItemLeal(true);
    cell.LoadItemLeal(static_cast<uint16_t>(desc->ImageIndex), static_cast<uint16_t>(desc->ID), desc->Type);
    cell.SetTips(desc->Name.c_str(), desc->Describe.c_str(), item->nCount, "", 255);
  }
  if (m_pUserBag->empty()) return;
  // Checks the first min(bag size, 14) cells; a bag of 20 entries checks all 14.
  const int shown = m_pUserBag->size() < static_cast<size_t>(kBagCells) ? static_cast<int>(m_pUserBag->size()) : kBagCells;
  for (int i = 0; i < shown; ++i) {
    // The selection survives only when a cell still holds its id with at least one piece;
    // otherwise the form is cleared.
    if (m_Cells[i].GetItemID() == static_cast<uint16_t>(m_nSelectedID) && m_Cells[i].GetAmount() >= 1) return;
  }
  ResetSellForm();
}

void oversellPage::ResetSellForm() {
  m_imgSelected._SetVisiable(false);
  m_editCount.SetContent("");
  m_editPrice.SetContent("");
  m_txtTotal.SetText("");
  m_txtPercent.SetText("");
  m_txtName.SetText("");
  // The held amount is not reset; the next selection replaces it.
  m_nSelectedID = 0;
}

NEngine::TResult oversellPage::OnSelectItem(const NEngine::CEventArgs& args) {
  const auto& event = static_cast<const DBLCLKItemEvent&>(args);
  // Events whose m_cbClick is 1 are ignored.
  if (event.m_cbClick == 1) return static_cast<NEngine::TResult>(1);
  // The id and held amount are kept even for an undescribed item, whose form then stays as it was.
  m_nSelectedID = event.m_wItemID;
  m_nHeld = event.m_wAmount;
  if (const tagStoreDesc* desc = Describe(m_nSelectedID)) {
    m_txtName.SetText(desc->Name);
    char picture[64];
    std::snprintf(picture, sizeof picture, "QV\\parcel\\%d.png", desc->ImageIndex);
    LoadPictureInto(m_imgSelected, picture);
    m_imgSelected.SetCliperRect(SRect(0, 0, 48, 48));
    m_imgSelected._SetSize(SSize(48, 48));
    m_imgSelected._SetVisiable(true);
    // A new selection offers one piece at the description's price.
    m_editCount.SetContent("1");
    char price[16];
    std::snprintf(price, sizeof price, "%d", desc->Price);
    m_editPrice.SetContent(price);
  }
  return static_cast<NEngine::TResult>(1);
}

NEngine::TResult oversellPage::OnClampCount(const NEngine::CEventArgs&) {
  // Only an excess is corrected: with 5 held, a typed 9 becomes 5, while 0 or a non-number stays.
  if (std::atoi(m_editCount.GetContent().c_str()) > m_nHeld) {
    char held[16];
    std::snprintf(held, sizeof held, "%d", m_nHeld);
    m_editCount.SetContent(held);
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult oversellPage::OnRecompute(const NEngine::CEventArgs&) {
  const int count = std::atoi(m_editCount.GetContent().c_str());
  int price = std::atoi(m_editPrice.GetContent().c_str());
  // Compared unsigned: a negative price is as good as too high.
  if (static_cast<uint32_t>(price) > static_cast<uint32_t>(kMaxPrice)) {
    price = kMaxPrice;
    m_editPrice.SetContent("999999");
  }
  char text[32];
  if (const tagStoreDesc* desc = Describe(m_nSelectedID)) {
    // The fee comes from the description's price, not the typed one: Price 250 and count 3 give
    // 7.5, printed as 7.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(desc->Price * 0.01 * count));
    m_txtPercent.SetText(text);
  }
  // The total is computed unsigned from the capped price: 120 x 4 prints 480.
  std::snprintf(text, sizeof text, "%u", static_cast<uint32_t>(price) * static_cast<uint32_t>(count));
  m_txtTotal.SetText(text);
  return NEngine::TR_HANDLED;
}

NEngine::TResult oversellPage::OnClickSell(const NEngine::CEventArgs&) {
  if (m_nSelectedID < 1) return NEngine::TR_HANDLED;
  // Count and price are read as typed; text that is not a number parses as 0.
  BuyAndoversellEvent event(4, true, 0, m_nSelectedID, std::atoi(m_editCount.GetContent().c_str()),
                            std::atoi(m_editPrice.GetContent().c_str()), 1, 0, "", "");
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
  return NEngine::TR_HANDLED;
}

// Row events, such as a row's cancel button, are relayed with the flag false.
NEngine::TResult oversellPage::OnRowEvent(const NEngine::CEventArgs& args) { return RelayTradeEvent(*this, args, false); }
