/*
 * Shows a level reward: a back picture with cells of item pictures and "xN" counts, plus get and
 * close buttons. LoadAwardItems fills the cells from a JSON array of [item, count] pairs. The get
 * button disables itself and fires UserItem with the package id.
 */
#include "parlor/views/level_award.h"

#include <cstdio>

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

CLevelAward::CLevelAward() : m_pGlobalSink(nullptr) {
  for (int32_t& item : m_nItems) item = -1;
}

void CLevelAward::InitLevelAward(IGlobalSink* sink) {
  m_pGlobalSink = sink;
  LoadPictureInto(m_imgBack, "QV\\award\\back.png");
  AddChild(&m_imgBack);
  for (int i = 0; i < kCellCount; ++i) {
    // Cells sit 50 apart from x 20, with each count 4 further right and 40 lower. For example,
    // cell 2 is at (120, 60) and its count at (124, 100).
    m_imgCells[i]._SetPos(SPoint(20.0f + 50.0f * static_cast<float>(i), 60));
    AddChild(&m_imgCells[i]);
    lobby_view::AddSongText(*this, m_txtCounts[i], SPoint(24.0f + 50.0f * static_cast<float>(i), 100), 0xFFFFFFFF);
  }
  lobby_view::PreloadPicture("QV\\parcel\\close.png");
  m_btnClose.Init("QV\\parcel\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnClose._SetPos(SPoint(215, 1));
  m_btnClose.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CLevelAward::OnCloseClick, this));
  AddChild(&m_btnClose);
  lobby_view::PreloadPicture("QV\\parcel\\LevelGet.png");
  m_btnGet.Init("QV\\parcel\\LevelGet.png", 4, NEngine::BTN_RES_VERTICAL);
  m_btnGet._SetPos(SPoint(103, 105));
  m_btnGet.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CLevelAward::OnGetClick, this));
  AddChild(&m_btnGet);
  _SetEnableMouse(true);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

bool CLevelAward::LoadAwardItems(const Json::Value& items, int32_t packageId) {
  for (int i = 0; i < kCellCount; ++i) {
    m_nItems[i] = -1;
    m_imgCells[i]._SetVisiable(false);
    m_txtCounts[i].SetText("");
  }
  // The cells are cleared before this check, so a non-array hides every cell and keeps the old
  // package id.
  if (!items.isArray()) return false;
  m_nPackageId = packageId;
  int cell = 0;
  // Pairs beyond kCellCount are ignored. A malformed pair returns false and keeps the cells filled
  // before it.
  for (Json::ArrayIndex i = 0; i < items.size() && cell < kCellCount; ++i) {
    const Json::Value& pair = items[i];
    if (!pair.isArray() || pair.size() < 2 || !pair[0].isIntegral() || !pair[1].isIntegral()) return false;
    m_nItems[cell] = pair[0].asInt();
    char picture[64], count[16];
    std::snprintf(picture, sizeof picture, "QV\\parcel\\%d.png", m_nItems[cell]);
    LoadPictureInto(m_imgCells[cell], picture);
    m_imgCells[cell]._SetVisiable(true);
    std::snprintf(count, sizeof count, "x%d", pair[1].asInt());
    m_txtCounts[cell].SetText(count);
    ++cell;
  }
  return true;
}

void CLevelAward::ShowLevelAward(bool show) {
  // Showing re-enables get, which TakeAward disables, so each showing allows one take.
  if (show) m_btnGet.SetEnable(true);
  _SetVisiable(show);
}

void CLevelAward::TakeAward() {
  m_btnGet.SetEnable(false);
  // With a package id of -1, the button is only disabled and nothing is fired. Any other id is
  // cast to 16 bits.
  if (m_nPackageId != -1) FireEvent(lobby_events::UserItem, UserItemEvent(static_cast<uint16_t>(m_nPackageId)));
}

NEngine::TResult CLevelAward::OnGetClick(const NEngine::CEventArgs&) {
  TakeAward();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CLevelAward::OnCloseClick(const NEngine::CEventArgs&) {
  ShowLevelAward(false);
  return NEngine::TR_HANDLED;
}
