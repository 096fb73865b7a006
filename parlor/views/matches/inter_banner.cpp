#include "parlor/views/matches/inter_banner.h"

#include <cstdio>

#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/title/go_back_view.h"
#include "parlor/views/view_support.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"

namespace {

// The configuration's text is a format: it may hold one "%d" and literal "%%", nothing else, so
// no other conversion reads an argument that is not there.
bool TakesOneNumber(const char* format) {
  int numbers = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
    } else if (p[1] == 'd') {
      ++numbers;
      ++p;
    } else {
      return false;
    }
  }
  return numbers <= 1;
}

}  // namespace

std::string BannerHelpAddress(int32_t kind, const char* format) {
  const int page = kind == 45 ? 1 : kind == 52 ? 2 : kind == 55 ? 3 : 0;
  if (page == 0 || !format || !TakesOneNumber(format)) return std::string();
  char address[1024];
  const int written = std::snprintf(address, sizeof address, format, page);
  if (written < 0 || static_cast<size_t>(written) >= sizeof address) return std::string();
  return address;
}

void CInterBanner::InitInterBanner() {
  AddChild(&m_imgTitle);
  AddChild(&m_btnBack);
  AddChild(&m_btnHelp);
  lobby_view::InitButton(m_btnBack, "QV\\Common\\rebound.png", 3, true);
  m_btnBack._SetPos(SPoint(734, -1));
  lobby_view::InitButton(m_btnHelp, "QV\\circus\\help.png", 4, true);
  m_btnHelp._SetPos(SPoint(638, 66));
  lobby_view::InitButton(m_btnHelpSmall, "QV\\circus\\help1.png", 3, true);
  m_btnHelpSmall._SetPos(SPoint(10, 5));
  m_btnBack._SetVisiable(false);
  _SetVisiable(false);
  _SetEnableMouse(true);
  m_btnBack.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CInterBanner::OnBack, this));
  m_btnHelp.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CInterBanner::OnHelp, this));
}

bool CInterBanner::SetBannerText(int32_t kind, const char* pictureFormat) {
  if (kind != 0) m_btnHelp._SetVisiable(true);
  // The hall's formats are its own: a "%d" takes the kind, no other conversion is read.
  if (pictureFormat && TakesOneNumber(pictureFormat)) {
    char name[260];
    const int written = std::snprintf(name, sizeof name, pictureFormat, static_cast<int>(kind));
    if (written > 0 && static_cast<size_t>(written) < sizeof name) {
      m_strTitle = name;
      LoadPictureInto(m_imgTitle, name);
    }
  }
  m_nKind = kind;
  return true;
}

NEngine::TResult CInterBanner::OnBack(const NEngine::CEventArgs&) {
  // The hall tells the server the player left the list, then the hall goes back behind it.
  FireEvent(lobby_events::ListExit, NEngine::CEventArgs());
  BannerBackView();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CInterBanner::OnHelp(const NEngine::CEventArgs&) {
  const std::string address = BannerHelpAddress(m_nKind, g_GlobalUnit.m_Config.szBtGameHelpLink);
  if (!address.empty()) ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return NEngine::TR_HANDLED;
}
