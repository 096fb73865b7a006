/*
 * Builds and fills one contestant line. InitItemConvene attaches the background and three centred
 * texts, and SetItemState shows one third of the background picture. SetItem or ClearItem then
 * write the texts and make them visible.
 */
#include "tourney/match/item_convene.h"

// The line starts on state 2, the cell for anyone else, until SetItemState or SetItem picks
// another.
CItemConvene::CItemConvene() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_nIndex(-1), m_nState(2) {}

CItemConvene::~CItemConvene() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgBackground, &m_txtRank, &m_txtName, &m_txtScore}) {
    RemoveChild(child);
  }
}

void CItemConvene::InitItemConvene() {
  AddChild(&m_imgBackground);
  m_imgBackground.LoadResource("circus\\user\\item.png");
  // The texts stay hidden until SetItem or ClearItem calls ShowTexts.
  for (NEngine::CDxText* text : {&m_txtRank, &m_txtName, &m_txtScore}) {
    AddChild(text);
    text->_SetVisiable(false);
    text->SetColor(kTextColour);
    text->SetAlignHorizontal(NEngine::ALIGN_CENTER);
    text->SetAlignVertical(NEngine::ALIGN_VCENTER);
  }
  const SSize& picture = m_imgBackground.GetResourceSize();
  // Each state is one third of the picture's height: a 60-pixel picture gives 20-pixel lines.
  const float height = picture.height / 3;
  _SetSize(SSize(picture.width, height));
  SetItemState(2);
  m_txtRank._SetPos(SPoint(kRankX, 0));
  m_txtRank._SetSize(SSize(kRankWidth, height + 1));
  // The columns follow each other with one pixel between them: rank from x 18, name from x 43,
  // score from x 133.
  m_txtName._SetPos(SPoint(kRankX + kRankWidth + 1, 0));
  m_txtName._SetSize(SSize(kNameWidth, height + 1));
  m_txtScore._SetPos(SPoint(kRankX + kRankWidth + kNameWidth + 1, 0));
  m_txtScore._SetSize(SSize(kScoreWidth, height + 1));
}

void CItemConvene::SetItemState(int32_t state) {
  // A state outside 0..2 is ignored, and the current cell stays.
  if (state < 0 || state > 2) return;
  m_nState = state;
  const SSize& picture = m_imgBackground.GetResourceSize();
  const float third = picture.height / 3;
  // With a 60-pixel picture, state 1 clips the band from y 20 to y 40.
  m_imgBackground.SetCliperRect(SRect(0, third * static_cast<float>(state), picture.width,
                                      third * static_cast<float>(state + 1)));
}

void CItemConvene::SetItem(int32_t rank, const char* name, int32_t score, int32_t category, bool out) {
  // A rank of 0, or an eliminated player, shows "-" instead of a number.
  if (out || rank == 0) {
    m_txtRank.SetText("-");
  } else {
    m_txtRank.SetTextFmt("%d", rank);
  }
  m_txtName.SetText(name ? name : "");
  if (out) {
    m_txtScore.SetText("出局");
  } else {
    m_txtScore.SetTextFmt("%d", score);
  }
  // A category outside 0..2 keeps the current cell.
  if (category >= 0 && category < 3) SetItemState(category);
  ShowTexts();
}

void CItemConvene::ClearItem() {
  m_txtRank.SetText("");
  m_txtName.SetText("");
  m_txtScore.SetText("");
  SetItemState(2);
  ShowTexts();
}

void CItemConvene::ShowTexts() {
  for (NEngine::CDxText* text : {&m_txtRank, &m_txtName, &m_txtScore}) text->_SetVisiable(true);
}
