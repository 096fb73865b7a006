/*
 * Runs the trading exchange window, which switches between a buy page of offers and a sell page.
 * All traffic to the host goes through BuyAndoversellEvent: paging, refresh and the can-buy filter
 * fire type 2 through AskPage, opening the sell tab fires type 1, and showing an empty page fires
 * type 0 or 1. Events the two pages raise are relayed by OBuyAndoversell. The host reports back
 * through SetGold, SetPage and the Add, Show and ScrollBar calls. m_nPage and m_nPageCount come
 * only from SetPage and bound the paging buttons. InitParcelDlg must run before SetVisiable, which
 * needs the sink.
 */
#include "expand/merchandise.h"

#include <cstdio>
#include <cstdlib>

#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/picture_loading.h"
#include "expand/trade_rows.h"

namespace {

const DWORD kBlack = 0xff000000;

// Black, vertically centred, left-aligned label of 70 by 16.
void PlaceLabel(NEngine::CDxText& text, const SPoint& at) {
  text._SetPos(at);
  text._SetSize(SSize(70, 16));
  text.SetColor(kBlack);
  text.SetAlignVertical(NEngine::ALIGN_VCENTER);
  text.SetAlignHorizontal(NEngine::ALIGN_LEFT);
}

}  // namespace

CMerchandise::CMerchandise() : m_pGlobalSink(nullptr), m_ePageState(PAGE_BUY), m_nPage(0), m_nPageCount(0) {}

CMerchandise::~CMerchandise() { RemoveAllChild(); }

bool CMerchandise::InitParcelDlg(IGlobalSink* sink) {
  if (!sink) return false;
  // Built hidden: its pictures decode when it first shows.
  CQueuedPictureLoads queued;
  m_pGlobalSink = sink;
  m_ePageState = PAGE_BUY;
  // Both pages are initialised with the sink before they are added as children.
  m_BuyPage.InitBuyPage(sink);
  m_SellPage.InitOversellPage(sink);
  NEngine::CDxElement* children[] = {&m_imgBack,   &m_btnBuyTab, &m_btnSellTab, &m_btnClose,
                                     &m_BuyPage,   &m_SellPage,  &m_btnPage[BUTTON_FIRST], &m_btnPage[BUTTON_END],
                                     &m_btnPage[BUTTON_UP], &m_btnPage[BUTTON_DOWN], &m_btnPage[BUTTON_REFRESH],
                                     &m_chkCanBuy, &m_txtGold,   &m_txtPage};
  for (NEngine::CDxElement* child : children) AddChild(child);
  LoadPictureInto(m_imgBack, "QV\\Merchandise\\1.png");
  m_imgBack._SetEnableMouse(true);
  m_imgBack._SetEnableDrag(true);
  InitTradeButton(m_btnBuyTab, "QV\\Merchandise\\2.png", 1, SPoint(12, 32));
  InitTradeButton(m_btnSellTab, "QV\\Merchandise\\5.png", 1, SPoint(106, 32));
  // Pictures 3 and 4 are the tab images that SetPageState switches to, so they are loaded before
  // the first switch.
  for (const char* picture : {"QV\\Merchandise\\3.png", "QV\\Merchandise\\4.png"}) PreloadPicture(picture);
  InitTradeButton(m_btnClose, "QV\\Merchandise\\6.png", 3, SPoint(530, 1));
  // Indexed by the button enum: first, up, refresh, down, end. Button i uses picture 19+i, so
  // first is 19.png at x 223 and end is 23.png at x 351.
  static const float kPageX[BUTTON_COUNT] = {223, 256, 288, 320, 351};
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "QV\\Merchandise\\%d.png", 19 + i);
    InitTradeButton(m_btnPage[i], picture, 4, SPoint(kPageX[i], 352));
  }
  PreloadPicture("QV\\Merchandise\\24.png");
  m_chkCanBuy.InitCheck("QV\\Merchandise\\24.png", "显示可购买道具", SSize(105, 16));
  m_chkCanBuy._SetPos(SPoint(463, 355));
  PlaceLabel(m_txtGold, SPoint(69, 351));
  PlaceLabel(m_txtPage, SPoint(390, 355));
  // Starts with page 0 of 0 and the buy page state before any data arrives.
  SetPage(0, 0);
  SetPageState(PAGE_BUY);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
  // The window takes the size of its background picture.
  _SetSize(m_imgBack._GetSize());
  m_btnBuyTab.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickBuy, this));
  m_btnSellTab.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickoversell, this));
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickClose, this));
  m_btnPage[BUTTON_FIRST].HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickBegin, this));
  m_btnPage[BUTTON_UP].HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickUp, this));
  m_btnPage[BUTTON_REFRESH].HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickUpdate, this));
  m_btnPage[BUTTON_DOWN].HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickDown, this));
  m_btnPage[BUTTON_END].HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickEnd, this));
  m_chkCanBuy.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMerchandise::OnClickCanBuy, this));
  // Both pages raise the same event name, and both go to one relay handler.
  m_BuyPage.HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&CMerchandise::OBuyAndoversell, this));
  m_SellPage.HookEvent(BuyAndoversellEvent::BuyAndoversell, NEngine::TCallBack(&CMerchandise::OBuyAndoversell, this));
  return true;
}

void CMerchandise::SetPageState(empageState state) {
  // Besides swapping the tab pictures, the state shows and enables exactly one page. Paging, the
  // can-buy box and the page text belong to the buy page only.
  const bool sell = state == PAGE_SELL;
  m_btnBuyTab.SwitchImage(sell ? "QV\\Merchandise\\3.png" : "QV\\Merchandise\\2.png");
  m_btnSellTab.SwitchImage(sell ? "QV\\Merchandise\\4.png" : "QV\\Merchandise\\5.png");
  m_BuyPage._SetVisiable(!sell);
  m_BuyPage._SetEnable(!sell);
  m_SellPage._SetVisiable(sell);
  m_SellPage._SetEnable(sell);
  // The sell page rereads the bag each time it is selected, so its item cells match the current
  // bag.
  if (sell) m_SellPage.ReadBagData();
  for (NEngine::CButton& button : m_btnPage) button.SetVisible(!sell);
  m_chkCanBuy.SetVisible(!sell);
  m_txtPage._SetVisiable(!sell);
  m_txtPage._SetEnable(!sell);
}

void CMerchandise::Place(uint8_t mode) {
  // Mode bits: with both set the second position (307, 75) wins; with neither set the window stays
  // where it is.
  if (mode & 1) _SetPos(SPoint(307, 201));
  if (mode & 2) _SetPos(SPoint(307, 75));
}

void CMerchandise::SetVisiable(bool show, uint8_t mode) {
  if (show) {
    // Showing needs the sink for the user checks; hiding does not.
    if (!m_pGlobalSink) return;
    tagLoginUser* user = m_pGlobalSink->GetUserData();
    // The guest check comes before the level check, so a guest gets only the guest message.
    if (user && user->cbGuest) {
      m_pGlobalSink->ShowMessageBox("需注册并达到3级才能使用该功能。", "提示", 1, -1);
      return;
    }
    if (user && static_cast<uint32_t>(user->nLevel) < 3) {
      m_pGlobalSink->ShowMessageBox("您的等级必须达到3级时才可以使用交易所功能！", "提示", 1, -1);
      return;
    }
    SetPageState(m_ePageState);
    Place(mode);
    // The host is only asked for data the pages do not hold yet, so reopening keeps loaded offers.
    if (m_BuyPage.GetOfferCount() == 0) {
      BuyAndoversellEvent first(0, true, 0, 0, 1, 0, 1, 0, "", "");
      FireEvent(BuyAndoversellEvent::BuyAndoversell, first);
    }
    if (m_SellPage.GetOfferCount() == 0) {
      BuyAndoversellEvent own(1, true, 0, 0, 1, 0, 1, 0, "", "");
      FireEvent(BuyAndoversellEvent::BuyAndoversell, own);
    }
  }
  // The page state is reset to buy after SetPageState has used it, so each later open starts on
  // the buy page.
  _SetVisiable(show);
  m_ePageState = PAGE_BUY;
  m_BuyPage.GetSearchInput().SetContent("");
  m_SellPage.ResetSellForm();
}

bool CMerchandise::ViseParcelDlg(uint8_t screenMode) {
  Place(screenMode);
  return true;
}

void CMerchandise::SetGold(int32_t gold) {
  char text[16];
  // 16 bytes hold any int32 in decimal.
  std::snprintf(text, sizeof text, "%d", gold);
  m_txtGold.SetText(text);
}

void CMerchandise::SetPage(int32_t page, int32_t pageCount) {
  m_nPage = page;
  m_nPageCount = pageCount;
  m_BuyPage.SetPage(page);
  // The buy page gets the gold parsed back from the gold text, so SetGold must come before SetPage
  // for the buy page to see the current amount.
  m_BuyPage.SetGold(std::atoi(m_txtGold.GetText().c_str()));
  char text[40];
  std::snprintf(text, sizeof text, "%d/%d页", page, pageCount);
  m_txtPage.SetText(text);
}

void CMerchandise::AddBuyItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* first, const char* second) {
  m_BuyPage.AddOffer(a, b, c, d, first, second);
}

void CMerchandise::AddOversellItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* text) {
  m_SellPage.AddOffer(a, b, c, d, text);
}

// A scroll change of (0, 0) lays the rows out again from the top; the argument is ignored.
void CMerchandise::ShowBuyData(int32_t) { m_BuyPage.OnScrollChangedV(NEngine::EventScrollChanged(0, 0)); }

void CMerchandise::ShowStoversellData(int32_t) { m_SellPage.OnScrollChangedV(NEngine::EventScrollChanged(0, 0)); }

void CMerchandise::ShowBuyScrollBar(bool, int32_t rows) { m_BuyPage.SetScrollRows(rows); }

void CMerchandise::ShowStoversellScrollBar(bool, int32_t rows) { m_SellPage.SetScrollRows(rows); }

void CMerchandise::AskPage(int32_t page, const char* search) {
  // With the box checked the limit is the shown gold (350 shown gives 350); otherwise -1 is sent.
  const int32_t limit = m_chkCanBuy.GetCheck() ? std::atoi(m_txtGold.GetText().c_str()) : -1;
  BuyAndoversellEvent event(2, true, 0, 0, 1, 0, page, limit, search, "");
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
}

void CMerchandise::replace() { AskPage(m_nPage, ""); }

NEngine::TResult CMerchandise::OBuyAndoversell(const NEngine::CEventArgs& args) {
  RelayTradeEvent(*this, args, true);
  return NEngine::TR_HANDLED;
}

// Switching to buy re-requests the current page, keeping the search text through OnClickUpdate.
NEngine::TResult CMerchandise::OnClickBuy(const NEngine::CEventArgs& args) {
  m_ePageState = PAGE_BUY;
  SetPageState(PAGE_BUY);
  return OnClickUpdate(args);
}

NEngine::TResult CMerchandise::OnClickoversell(const NEngine::CEventArgs&) {
  m_ePageState = PAGE_SELL;
  SetPageState(PAGE_SELL);
  // Opening the sell tab always asks for the own offers again.
  BuyAndoversellEvent event(1, true, 0, 0, 1, 0, 1, 0, "", "");
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickClose(const NEngine::CEventArgs&) {
  // Resets the same state as hiding through SetVisiable, so a reopen starts on the buy page with
  // an empty search and sell form.
  m_ePageState = PAGE_BUY;
  m_BuyPage.GetSearchInput().SetContent("");
  m_SellPage.ResetSellForm();
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickBegin(const NEngine::CEventArgs&) {
  AskPage(1, "");
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickUp(const NEngine::CEventArgs&) {
  // No request on page 1 or below.
  if (m_nPage > 1) AskPage(m_nPage - 1, "");
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickUpdate(const NEngine::CEventArgs&) {
  // The search text goes only with refresh and the buy tab; the other paging buttons send an empty
  // search.
  const BaseString search = m_BuyPage.GetSearchInput().GetContent();
  AskPage(m_nPage, search.c_str());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickDown(const NEngine::CEventArgs&) {
  // No request once the current page reaches the page count.
  if (m_nPage < m_nPageCount) AskPage(m_nPage + 1, "");
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickEnd(const NEngine::CEventArgs&) {
  // Asks for the last page as SetPage reported it; with a count of 0 this asks for page 0.
  AskPage(m_nPageCount, "");
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMerchandise::OnClickCanBuy(const NEngine::CEventArgs&) {
  // The buy page is told the filter before the current page is requested with the new limit.
  m_BuyPage.SetCanBuy(m_chkCanBuy.GetCheck() != 0);
  AskPage(m_nPage, "");
  return NEngine::TR_HANDLED;
}
