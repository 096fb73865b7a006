#include "tourney/views/auric_ernie.h"

#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

CAuricErnie::CAuricErnie() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CAuricErnie::~CAuricErnie() {
  RemoveChild(&m_imgResult);
  RemoveChild(&m_txtPrize);
}

void CAuricErnie::InitAuricErnie() {
  m_imgResult.LoadResource("circus\\egg\\lottry.png");
  m_imgResult._SetPos(SPoint(57, 0));
  AddChild(&m_imgResult);
  AddPanelText(*this, m_txtPrize, 311, 86, 100, 14, 0xFF0A0A0A);
  _SetSize(SSize(m_imgResult._GetWidth() + 57, m_imgResult._GetHeight()));
  _SetVisiable(false);
}

void CAuricErnie::ShowAuricErnie(bool show) {
  _SetVisiable(show);
  if (show) PlaceDialog(*this);
}
