/*
 * Builds the exchange's buy page and fills it. InitBuyPage lays out the background, the headers,
 * the search box and five rows in the scroll view, and hooks their clicks. The caller then fills
 * the offers with ClearOffers and AddOffer and sizes the scroll area with SetScrollRows;
 * OnScrollChangedV copies the offers under the scroll position into the rows. Offers come from
 * CSimpleMemoryManager and are built with placement new, so only FreeOffers may release them.
 */
#include "expand/buy_page.h"

#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/picture_loading.h"

namespace {

const char kScrollFolder[] = "QV\\Merchandise\\scroll";
const char kSortOff[] = "QV\\Merchandise\\9.png";
const char kSortOn[] = "QV\\Merchandise\\10.png";

}  // namespace

// args must be a BuyAndoversellEvent, since the cast does not check it; a new event is built from
// its values and fired on the page.
NEngine::TResult RelayTradeEvent(NEngine::CEventSet& page, const NEngine::CEventArgs& args, bool keepNotice) {
  const auto& from = static_cast<const BuyAndoversellEvent&>(args);
  BuyAndoversellEvent event(from.m_cbAction, from.m_bFlag, from.m_nValue[0], from.m_nValue[1], from.m_nValue[2],
                            from.m_nValue[3], from.m_nSearch[0], from.m_nSearch[1], from.m_strSearch.c_str(),
                            keepNotice ? from.m_strNotice.c_str() : "");
  return page.FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
}

void CreateTradeInput(NEngine::CSingleEdit& input, int maxLength, bool digits, const SPoint& at, const SSize& size) {
  // Both pictures are preloaded before the edit is created from them.
  PreloadPicture("QV\\Merchandise\\32.png");
  PreloadPicture("QV\\Merchandise\\33.png");
  input.EditCreate("QV\\Merchandise\\32.png", "QV\\Merchandise\\33.png", false, false, digits, maxLength, false);
  input._SetPos(at);
  input._SetSize(size);
}

buyPage::buyPage() : m_bSort(true), m_nPage(1), m_nGold(0), m_bCanBuy(false), m_pGlobalSink(nullptr) {}

buyPage::~buyPage() {
  FreeOffers();
  // The rows are children of the scroll view, not of the page, so they are detached there.
  for (buyItem& row : m_Rows) m_scrView.RemoveChild(&row);
  RemoveAllChild();
}

void buyPage::InitBuyPage(IGlobalSink* sink) {
  m_pGlobalSink = sink;
  auto* table = sink ? static_cast<ItemTable*>(sink->GetItemTable()) : nullptr;
  AddChild(&m_imgBack);
  LoadPictureInto(m_imgBack, "QV\\Merchandise\\27.png");
  m_imgBack._SetPos(SPoint(0, 20));
  static const char* const kHeaderPictures[kHeaders] = {"QV\\Merchandise\\7.png",  "QV\\Merchandise\\8.png",
                                                        kSortOff,                  "QV\\Merchandise\\11.png",
                                                        "QV\\Merchandise\\12.png", "QV\\Merchandise\\13.png"};
  // Header 2 is the sort header; it starts with kSortOff, and kSortOn is preloaded for the first
  // switch.
  static const float kHeaderX[kHeaders] = {0, 153, 271, 327, 407, 494};
  for (int i = 0; i < kHeaders; ++i) {
    AddChild(&m_btnHeader[i]);
    InitTradeButton(m_btnHeader[i], kHeaderPictures[i], 1, SPoint(kHeaderX[i], 0));
  }
  PreloadPicture(kSortOn);
  AddChild(&m_imgSearch);
  LoadPictureInto(m_imgSearch, "QV\\Merchandise\\25.png");
  m_imgSearch._SetPos(SPoint(260, -32));
  AddChild(&m_btnSearch);
  InitTradeButton(m_btnSearch, "QV\\Merchandise\\26.png", 3, SPoint(538, -31));
  AddChild(&m_scrView);
  m_scrView.ScrollCreate(kScrollFolder, NEngine::SCROLL_VERTICAL, false);
  m_scrView.SetScrollRect(SRect(4, 22, 576, 282));
  AddChild(&m_editSearch);
  CreateTradeInput(m_editSearch, 20, false, SPoint(271, -25), SSize(250, 13));
  for (int i = 0; i < kRows; ++i) {
    m_Rows[i].InitBuyItem(sink, table);
    m_scrView.AddChildAt(&m_Rows[i], static_cast<DWORD>(1 + i));
    // Row i sits at i row heights: row 2 at 2 * kHeight.
    m_Rows[i]._SetPos(SPoint(0, buyItem::kHeight * static_cast<float>(i)));
    m_Rows[i].HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&buyPage::OnRowEvent, this));
  }
  m_btnHeader[2].HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&buyPage::OnClickSort, this));
  m_btnSearch.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&buyPage::OnClickSearch, this));
  m_scrView.HookEvent(NEngine::SCROLL_CHANGED_V, NEngine::TCallBack(&buyPage::OnScrollChangedV, this));
  _SetPos(SPoint(8, 65));
  _SetSize(SSize(576, 282));
  _SetEnableMouse(true);
}

NEngine::TResult buyPage::OnScrollChangedV(const NEngine::EventScrollChanged& args) {
  // The scroll position is 0 or negative: m_fY = -2.5 * kHeight gives offer 2 as the top row, the
  // cut going toward zero.
  const int first = static_cast<int>(-args.m_fY / buyItem::kHeight);
  tagLoginUser* user = m_pGlobalSink ? m_pGlobalSink->GetUserData() : nullptr;
  for (int i = 0; i < kRows; ++i) {
    const size_t at = static_cast<size_t>(first + i);
    if (first + i < 0 || at >= m_vecOffers.size()) break;
    const tagBuyOffer& offer = *m_vecOffers[at];
    // Count times price is taken in 64 bits: 3 items at 100 need 300 gold, and large values cannot
    // overflow.
    bool canBuy = static_cast<long long>(m_nGold) >= static_cast<long long>(offer.nCount) * offer.nPrice;
    // A player's own offers are never buyable.
    if (user && std::strcmp(offer.strSeller.c_str(), user->szNickName) == 0) canBuy = false;
    m_Rows[i].FillBuyItem(offer, canBuy);
    m_Rows[i]._SetVisiable(true);
    m_Rows[i]._SetPos(SPoint(0, buyItem::kHeight * static_cast<float>(i)));
  }
  return NEngine::TR_HANDLED;
}

void buyPage::FreeOffers() {
  for (tagBuyOffer* offer : m_vecOffers) {
    offer->~tagBuyOffer();
    CSimpleMemoryManager::Free(offer);
  }
  m_vecOffers.clear();
}

void buyPage::ClearOffers() {
  FreeOffers();
  for (buyItem& row : m_Rows) row.ClearBuyItem();
}

void buyPage::AddOffer(int32_t offerId, int32_t itemId, int32_t count, int32_t price, const char* seller,
                       const char* text) {
  void* block = CSimpleMemoryManager::Malloc(sizeof(tagBuyOffer));
  // When allocation fails, the offer is dropped without a sign.
  if (!block) return;
  auto* offer = new (block) tagBuyOffer;
  offer->nOfferID = offerId;
  offer->nItemID = itemId;
  offer->nCount = count;
  offer->nPrice = price;
  // A null seller or text is stored as empty.
  offer->strSeller = seller ? seller : "";
  offer->strText = text ? text : "";
  m_vecOffers.push_back(offer);
}

void buyPage::SetScrollRows(int32_t rows) {
  SPoint origin(0, 0);
  // The client height is rows times the row height; the width is passed as 0.
  m_scrView.SetClientSize(SSize(0, buyItem::kHeight * static_cast<float>(rows)), false, origin);
}

NEngine::TResult buyPage::OnClickSort(const NEngine::CEventArgs&) {
  // The event carries the sort flag as it was before the click, while the picture shows it after
  // the toggle.
  BuyAndoversellEvent event(6, m_bSort, 0, 0, 0, 0, m_nPage, -1, "", "");
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
  m_bSort = !m_bSort;
  m_btnHeader[2].SwitchImage(m_bSort ? kSortOn : kSortOff);
  return NEngine::TR_HANDLED;
}

NEngine::TResult buyPage::OnClickSearch(const NEngine::CEventArgs&) {
  const BaseString text = m_editSearch.GetContent();
  // The gold goes along only when buying is allowed; otherwise -1 is sent.
  BuyAndoversellEvent event(2, true, 0, 0, 0, 0, m_nPage, m_bCanBuy ? m_nGold : -1, text.c_str(), "");
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
  return NEngine::TR_HANDLED;
}

// Row actions keep their notice text when relayed.
NEngine::TResult buyPage::OnRowEvent(const NEngine::CEventArgs& args) { return RelayTradeEvent(*this, args, true); }
