#include "tourney/match/balance_item.h"

CBalanceItem::CBalanceItem(const D3DXFONT_DESCA& font, const char* name, int32_t score, DWORD colour)
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {
  AddChild(&m_txtName);
  AddChild(&m_txtScore);
  for (NEngine::CDxText* text : {&m_txtName, &m_txtScore}) {
    text->SetFont(font.Height, font.Width, font.Weight, font.Italic, font.OutputPrecision, font.Quality, font.FaceName);
    text->SetColor(colour);
  }
  m_txtName.SetText(name ? name : "");
  m_txtName._SetSize(SSize(kScoreX, static_cast<float>(font.Height + 2)));
  m_txtScore._SetPos(SPoint(kScoreX, 0));
  m_txtScore._SetSize(SSize(60, static_cast<float>(font.Height + 2)));
  // Pads the score to eight places, right-aligned, so scores of different lengths line up.
  m_txtScore.SetTextFmt("%8d", score);
  _SetSize(SSize(kScoreX + 60, m_txtName.GetTextHeight()));
}

CBalanceItem::~CBalanceItem() {
  RemoveChild(&m_txtName);
  RemoveChild(&m_txtScore);
}
