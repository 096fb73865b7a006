#include "parlor/views/matches/rank_datum.h"

#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/view_support.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"

namespace {
const char kRowPicture[] = "QV\\Common\\join.png";
}

void CRankDatum::InitRankDatum() {
  for (int row = 0; row < kRows; ++row) {
    AddChild(&m_imgRows[row]);
    LoadPictureInto(m_imgRows[row], kRowPicture);
  }
  AddChild(&m_btnJoin);
  // The picture holds the button's two cells stacked; a mark shows the first.
  lobby_view::InitButton(m_btnJoin, kRowPicture, 2, true);
  const SSize picture = m_imgRows[0].GetResourceSize();
  const float rowHeight = picture.height / 2;
  // Marks sit side by side from the left, as narrow as their picture lets them, so the list
  // leaves the rest of its band to the hall's figures; a wide picture is squeezed into a ninth.
  m_fRowPitch = picture.width < kMaxRowPitch ? picture.width : kMaxRowPitch;
  for (int row = 0; row < kRows; ++row) {
    m_imgRows[row].SetCliperRect(SRect(0, 0, picture.width, rowHeight));
    m_imgRows[row]._SetSize(SSize(m_fRowPitch, rowHeight));
    m_imgRows[row]._SetPos(SPoint(m_fRowPitch * static_cast<float>(row), 0));
  }
  _SetSize(SSize(kWidth, rowHeight));
  m_btnJoin._SetEnableMouse(true);
  _SetEnableMouse(true);
  m_btnJoin.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CRankDatum::OnJoin, this));
  m_btnJoin._SetVisiable(false);
}

void CRankDatum::ClearRank() {
  m_btnJoin._SetVisiable(false);
  m_btnJoin._SetPos(SPoint(165, 0));
  for (NEngine::CDxImage& row : m_imgRows) row._SetVisiable(false);
}

void CRankDatum::ShowRank() {
  ClearRank();
  const bool beyond = m_nRankValue > kRows;
  const int marks = beyond ? kRows - 1 : m_nRankValue < 0 ? 0 : m_nRankValue;
  for (int row = 0; row < marks; ++row) m_imgRows[row]._SetVisiable(true);
  m_btnJoin._SetVisiable(beyond);
}

NEngine::TResult CRankDatum::OnJoin(const NEngine::CEventArgs&) {
  const char* page = g_GlobalUnit.m_Config.web_adequate;
  if (*page) ShellExecuteA(nullptr, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
  return NEngine::TR_HANDLED;
}
