// The player's web pages, opened in the desktop's browser with a signed link: from the tool strip,
// the face picture, the exchange button and the match hall.
#include <string>

#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/link/index_page_link.h"
#include "parlor/link/link_messages.h"
#include "parlor/views/strips/tool_item_view.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"

namespace {

// The page kinds of the player's web pages.
constexpr int32_t kAwardPage = 0, kExchangePage = 1, kFacePage = 2;

}  // namespace

// Each page kind is opened the same way: the offline check, a signing time, a digest, then the
// link in the browser.
NEngine::TResult CHallViewItem::OpenIndexPage(const EventOPenAward& event) {
  if (m_cbOnline == 0) {
    ShowHallNotice("你的账号已在其他地方登录，你被迫下线！", false);
    return NEngine::TR_HANDLED;
  }
  // Seconds since the server time arrived, e.g. arrival at tick 5000 and now 65000 give 60; with
  // no server time yet the tick is 0 and so is the offset. The unsigned difference stays right
  // across a tick-count wrap.
  const uint32_t elapsed = m_dwServerTimeTick ? (GetTickCount() - m_dwServerTimeTick) / 1000 : 0;
  const int64_t t = index_page::SignTime(m_wServerTime, elapsed);
  const tagLoginUser& user = g_GlobalUnit.m_UserData;
  char sign[33];
  // Without a digest maker no link is built and the event is left unhandled.
  if (!index_page::MakeSign(m_MessageViews.pSignCircus, user.szAccount, user.szPassMD5, t, sign)) {
    OutputDebugStringA("CHallViewItem: web page not opened: no digest maker\r\n");
    return NEngine::TR_UNHANDLED;
  }
  const CLobbyConfig& config = g_GlobalUnit.m_Config;
  // Kinds 0, 1 and 2 choose the award, exchange and face links of the lobby config; any other kind
  // gets an empty base.
  const char* base = event.m_nPageKind == kAwardPage      ? config.web_AwardLink
                     : event.m_nPageKind == kExchangePage ? config.web_duihuan
                     : event.m_nPageKind == kFacePage     ? config.web_LoadFace
                                              : "";
  std::string link;
  if (!index_page::BuildLink(base, user.nUid, sign, &link)) {
    OutputDebugStringA("CHallViewItem: web page not opened: its address is not https\r\n");
    return NEngine::TR_UNHANDLED;
  }
  // The result of ShellExecuteA is not checked, so the event counts as handled either way.
  ShellExecuteA(nullptr, "Open", link.c_str(), nullptr, nullptr, SW_SHOW);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnFaceClick(const NEngine::CEventArgs& args) {
  const auto* event = dynamic_cast<const NEngine::CObjectEvent<NEngine::CDxElement>*>(&args);
  // Only a click whose sender is the face picture opens the face page; any other click is still
  // reported as handled.
  if (event && event->m_pObject == &m_HeadImage) OpenIndexPage(EventOPenAward(kFacePage));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnOpenExchangePage(const NEngine::CEventArgs&) {
  OpenIndexPage(EventOPenAward(kExchangePage));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnOpenIndexUml(const NEngine::SocketEvent& event) {
  // Only the match hall this lobby started may open the player's pages.
  if (!m_CycleEngine.IsLinkAdmitted(event.m_pObject)) return NEngine::TR_UNHANDLED;
  int32_t pageKind = 0;
  if (!ReadLinkPageKind(event.m_Value, &pageKind)) {
    OutputDebugStringA("CHallViewItem: web page not opened: the match hall's request cannot be read\r\n");
    return NEngine::TR_UNHANDLED;
  }
  // The page kind read from the match hall is passed on unchecked, so a kind outside 0..2 reaches
  // the empty-base case above.
  return OpenIndexPage(EventOPenAward(pageKind));
}
