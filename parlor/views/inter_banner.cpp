/*
 * Builds the match help banner from two face pictures, a text and a back button placed 8 from the
 * first face's right edge. SetBannerText picks the face and stores the value, and the back click
 * fires ListExit before going back.
 */
#include "parlor/views/inter_banner.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/go_back_view.h"
#include "parlor/views/view_support.h"

void CInterBanner::InitInterBanner() {
  LoadPictureInto(m_imgFirst, "QV\\circus\\help.png");
  AddChild(&m_imgFirst);
  LoadPictureInto(m_imgSecond, "QV\\circus\\help1.png");
  m_imgSecond._SetVisiable(false);
  AddChild(&m_imgSecond);
  lobby_view::AddSongText(*this, m_txtBanner, SPoint(20, 30), 0xFFFFFFFF);
  LoadPictureInto(m_imgBack, "QV\\Common\\rebound.png");
  // For example, a 400-wide face and a 30-wide button put the button at x 362.
  m_imgBack._SetPos(SPoint(m_imgFirst._GetWidth() - m_imgBack._GetWidth() - 8, 4));
  m_imgBack._SetEnableMouse(true);
  m_imgBack.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CInterBanner::OnBack, this));
  AddChild(&m_imgBack);
  _SetSize(m_imgFirst._GetSize());
  _SetEnableMouse(true);
}

bool CInterBanner::SetBannerText(uint16_t value, const char* text) {
  m_imgFirst._SetVisiable(value != 0);
  m_imgSecond._SetVisiable(value == 0);
  m_txtBanner.SetText(text ? text : "");
  // The value is kept both as the text's user data and in m_wValue.
  m_txtBanner._SetUserData(value);
  m_wValue = value;
  return true;
}

NEngine::TResult CInterBanner::OnBack(const NEngine::CEventArgs&) {
  // The hall tells the server the player left the list, then the hall goes back behind it.
  FireEvent(lobby_events::ListExit, NEngine::CEventArgs());
  BannerBackView();
  return NEngine::TR_HANDLED;
}
