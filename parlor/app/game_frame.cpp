/*
 * Builds and tears down the lobby's main frame. The constructor fixes the login caption, the
 * window caption and the client size. InitFrame runs RunStartupChain (engine, global unit, hall
 * view, global views, login account, hall layout) and turns a false result or any exception into
 * one message box and ShutdownEnginePtr. ShutdownFrame releases the global views, saves the played
 * games and deletes the frame.
 */
#include "parlor/app/game_frame.h"

#include <cstdio>
#include <cstring>

#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/render/threaded_picture_loads.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/attemper.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/display/screen.h"

BaseString LobbyWindowCaption(int number) {
  char caption[64];
  // Number 3 gives "QV游戏大厅_3"; snprintf cuts anything past 63 bytes.
  std::snprintf(caption, sizeof caption, "%s_%d", "QV游戏大厅", number);
  return BaseString(caption);
}

CGameFrame::CGameFrame(int number, const char* loginCaption) : m_pUIRoot(nullptr), m_pHallView(nullptr) {
  std::memset(m_szLoginCaption, 0, sizeof m_szLoginCaption);
  // Copying at most 63 bytes leaves the zero that memset put in the last byte, so a longer caption
  // is cut but always terminated.
  if (loginCaption) std::strncpy(m_szLoginCaption, loginCaption, sizeof m_szLoginCaption - 1);
  m_strTitle = LobbyWindowCaption(number);
  m_wWidth = kWidth;
  // Either dimension decides: a 1280 x 720 screen is too low for 738, so the height becomes 546.
  const bool smallScreen = GetSystemMetrics(SM_CXSCREEN) < kWidth || GetSystemMetrics(SM_CYSCREEN) < kHeight;
  m_wHeight = smallScreen ? kSmallHeight : kHeight;
}

CGameFrame::~CGameFrame() {
  // Pointers are cleared after each delete, and deleting a null pointer does nothing, so a frame
  // whose start stopped early still destroys cleanly.
  delete m_pHallView;
  m_pHallView = nullptr;
  delete m_pUIRoot;
  m_pUIRoot = nullptr;
}

void CGameFrame::OnCloseWindow() {
  // Without the dispatcher a close request is ignored.
  if (CAttemper::SingletonPtr()) ConfirmExit();
}

void CGameFrame::OnAboutBox() {
  COverItemView* title = g_GlobalUnit.m_pOverItemView;
  if (!title) return;
  // The versions are reloaded each time the box opens, before it is centred and shown.
  title->GetAbout().LoadModuleVersions();
  title->GetAbout().CenterAbout();
  title->GetAbout()._SetVisiable(true);
}

bool CGameFrame::RunStartupChain() {
  m_pUIRoot = new NEngine::CUIRoot;
  InitEngine(m_pUIRoot);
  // The views' pictures decode on the loader threads while the start goes on and the login server
  // answers; the first frame waits for them.
  NEngine::CThreadedPictureLoads threaded(GetRenderSystem());
  // Returning here leaves the UI root built; InitFrame then shows its box and calls
  // ShutdownEnginePtr.
  if (!g_GlobalUnit.InitGlobalUnit()) return false;
  m_pHallView = new CHallViewItem;
  // The hall view is child 0 of the root, below whatever the global views add next.
  m_pUIRoot->AddChildAt(m_pHallView, 0);
  if (!g_GlobalUnit.CreateGlobalViews(m_pUIRoot, m_szLoginCaption, m_strTitle.c_str())) return false;
  // The channel to Login is open: the login server is asked as soon as the account comes, and
  // answers while the hall is built.
  m_pHallView->TakeLoginAccount(CHallViewItem::kLoginAccountPatienceMs);
  m_pHallView->InitHallView(g_GlobalUnit.m_cbStartScreenMode);
  return true;
}

bool CGameFrame::InitFrame() {
  bool started = false;
  try {
    started = RunStartupChain();
  } catch (...) {
    started = false;
  }
  if (started) return true;
  MessageBoxA(nullptr, "初始化大厅界面失败，请重新登陆", nullptr, MB_OK);
  ShutdownEnginePtr();
  return false;
}

void CGameFrame::ShutdownFrame() {
  try {
    g_GlobalUnit.ReleaseGlobalViews();
    if (CAttemper* attemper = CAttemper::SingletonPtr()) attemper->SavePlayedGames();
    // After this line the frame no longer exists, so nothing may touch its members or call it
    // again.
    delete this;
  } catch (...) {
  }
}
