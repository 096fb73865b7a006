#include "expand/merchandise.h"

#include <cstdio>

#include "expand/expand_events.h"
#include "expand/picture_loading.h"

CMerchandise::CMerchandise()
    : m_pGlobalSink(nullptr), m_nPage(0), m_nPageCount(0), m_fBuyScrollHeight(0), m_fOversellScrollHeight(0) {}

bool CMerchandise::InitParcelDlg(IGlobalSink* sink) {
  m_pGlobalSink = sink;
  LoadPictureInto(m_imgBack, "QV\\market\\back.png");
  AddChild(&m_imgBack);
  m_txtGold._SetPos(SPoint(60, 30));
  AddChild(&m_txtGold);
  m_txtPage._SetPos(SPoint(260, 30));
  AddChild(&m_txtPage);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
  return true;
}

bool CMerchandise::ViseParcelDlg(uint8_t screenMode) {
  if (screenMode != 1 && screenMode != 2) return false;
  _SetPos(SPoint(240, screenMode == 1 ? 120 : 40));
  return true;
}

void CMerchandise::SetGold(int32_t gold) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", gold);
  m_txtGold.SetText(text);
}

void CMerchandise::SetPage(int32_t page, int32_t pageCount) {
  m_nPage = page;
  m_nPageCount = pageCount;
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d页", page, pageCount);
  m_txtPage.SetText(text);
}

void CMerchandise::AddBuyItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* first, const char* second) {
  TradeRow row;
  row.nValue[0] = a, row.nValue[1] = b, row.nValue[2] = c, row.nValue[3] = d;
  row.strText[0] = first ? first : "";
  row.strText[1] = second ? second : "";
  m_vecBuy.push_back(row);
}

void CMerchandise::AddOversellItem(int32_t a, int32_t b, int32_t c, int32_t d, const char* text) {
  TradeRow row;
  row.nValue[0] = a, row.nValue[1] = b, row.nValue[2] = c, row.nValue[3] = d;
  row.strText[0] = text ? text : "";
  m_vecOversell.push_back(row);
}

void CMerchandise::ShowBuyData(int32_t) {}

void CMerchandise::ShowStoversellData(int32_t) {}

void CMerchandise::ReadBagData() {
  m_vecBag.clear();
  auto* bag = m_pGlobalSink ? static_cast<UserBag*>(m_pGlobalSink->GetUserBag()) : nullptr;
  if (!bag) return;
  for (tagPropOption* item : *bag) {
    if (item) m_vecBag.push_back(*item);
  }
}

void CMerchandise::replace() {
  BuyAndoversellEvent event;
  event.m_cbAction = 2;
  event.m_nValue[0] = m_nPage;
  event.m_nValue[1] = m_nPageCount;
  event.m_strSearch = m_strSearch;
  FireEvent(BuyAndoversellEvent::BuyAndoversell, event);
}
