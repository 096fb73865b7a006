#include "parlor/views/level_award.h"

#include <cstdio>

#include "parlor/core/event_names.h"
#include "parlor/views/view_support.h"

CLevelAward::CLevelAward() : m_pGlobalSink(nullptr) {
  for (int32_t& item : m_nItems) item = -1;
}

void CLevelAward::InitLevelAward(IGlobalSink* sink) {
  m_pGlobalSink = sink;
  LoadPictureInto(m_imgBack, "QV\\award\\back.png");
  AddChild(&m_imgBack);
  for (int i = 0; i < kCellCount; ++i) {
    m_imgCells[i]._SetPos(SPoint(20.0f + 50.0f * static_cast<float>(i), 60));
    AddChild(&m_imgCells[i]);
    lobby_view::AddSongText(*this, m_txtCounts[i], SPoint(24.0f + 50.0f * static_cast<float>(i), 100), 0xFFFFFFFF);
  }
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

bool CLevelAward::LoadAwardItems(const Json::Value& items) {
  for (int i = 0; i < kCellCount; ++i) {
    m_nItems[i] = -1;
    m_imgCells[i]._SetVisiable(false);
    m_txtCounts[i].SetText("");
  }
  if (!items.isArray()) return false;
  int cell = 0;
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

void CLevelAward::TakeAward() {
  if (m_nItems[0] < 0) return;
  _SetVisiable(false);
  FireEvent(lobby_events::UserItem, UserItemEvent(static_cast<uint16_t>(m_nItems[0])));
}
