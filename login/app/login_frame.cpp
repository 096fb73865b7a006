// CLoginFrame: the window, its controls, commands, timers and notices.
#include "login/app/login_frame.h"

#include <cstdio>
#include <cstring>

#include "login/core/login_log.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/version.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/dialogs/menu.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/cursor.h"

namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 0);
constexpr int kDragStrip = 21;
constexpr char kUpToDate[] = "您的平台已是最新版本";
constexpr char kLoggedElsewhere[] = "   账号已在其他地方登录！";

HMODULE Program() { return AfxGetInstanceHandle(); }

// A cx of 0 adds SWP_NOSIZE, so controls placed with only x and y keep their current size.
void Place(CWnd& control, int x, int y, int cx = 0, int cy = 0) {
  control.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (cx == 0 ? SWP_NOSIZE : 0));
}

}  // namespace

CLoginFrame::CLoginFrame(bool noUpdate, bool isLogin1Copy, const char* windowName, bool loggedElsewhere)
    : CSkinDialog(IDD, nullptr),
      m_edPassword(true),
      m_bNoUpdate(noUpdate),
      m_bIsLogin1Copy(isLogin1Copy),
      m_bLoggedElsewhere(loggedElsewhere),
      m_strWindowName(windowName ? windowName : "") {}

// Both worker threads are stopped with unbounded waits before the pipe channel is closed. The
// password buffer is zeroed, and the Hall.xml path set in OnInitDialog is deleted.
CLoginFrame::~CLoginFrame() {
  m_arrItemInfo.clear();
  m_arrKeyBlock.clear();
  m_DownloadSink.StopThread(INFINITE);
  m_SoundParse.StopThread(INFINITE);
  m_PipeConnect.CloseChannel("IPC_QV");
  std::memset(m_szPassword, 0, sizeof m_szPassword);
  if (m_szHallXmlPath[0]) DeleteFileA(m_szHallXmlPath);
}

std::string CLoginFrame::ProgramFolder() const {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  // Cuts the path at the last backslash, so "C:\Games\Login.exe" gives "C:\Games". A path without
  // a backslash is returned whole.
  return folder.substr(0, folder.find_last_of('\\'));
}

std::string CLoginFrame::CurrentFolder() const {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof folder, folder);
  return folder;
}

void CLoginFrame::DoDataExchange(CDataExchange* exchange) {
  DDX_Control(exchange, 1008, m_cbAccount);
  DDX_Control(exchange, 1009, m_edPassword);
  DDX_Control(exchange, 1006, m_chkRemember);
  DDX_Control(exchange, 1007, m_Progress);
  DDX_Control(exchange, 1001, m_btnClose);
  DDX_Control(exchange, 1002, m_btnMinimize);
  DDX_Control(exchange, 1004, m_btnRegister);
  DDX_Control(exchange, 1005, m_btnForgot);
  DDX_Control(exchange, 1003, m_btnLogin);
  DDX_Control(exchange, 1011, m_stStatus);
  DDX_Control(exchange, 1015, m_btnGuest);
  DDX_Control(exchange, 1013, m_stVersion);
}

BOOL CLoginFrame::OnInitDialog() {
  if (!CSkinDialog::OnInitDialog()) return FALSE;
  // Removes the caption bar while keeping the system menu and the minimize box.
  ModifyStyle(WS_CAPTION, WS_SYSMENU | WS_MINIMIZEBOX);
  m_UnLinkSocket.SetSink(this);
  m_wndBrowserHost.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(4, 20, 567, 363), this, 0);
  m_WBHost.Create(m_wndBrowserHost.m_hWnd, CRect(0, 0, 1000, 1000));
  m_TextFont.CreateFont(12, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  const std::string program = ProgramFolder();
  // Both paths are built from the executable's folder, not from the current directory that
  // CurrentFolder reads.
  std::snprintf(m_szHallXmlPath, sizeof m_szHallXmlPath, "%s\\Hall.xml", program.c_str());
  std::snprintf(m_szSetupPath, sizeof m_szSetupPath, "%s\\dsetup.dll", program.c_str());
  LoadAccounts();
  ReadWebConfig();
  // The embedded page is opened only when ReadWebConfig supplied an address.
  if (m_szLogXml[0]) m_WBHost.Navigate(m_szLogXml);
  HICON icon = LoadIconA(Program(), MAKEINTRESOURCEA(128));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);

  LoadSkinImage(132, kSkinPngResource, Program());
  m_cbAccount.SetDropButtonImage(164, Program(), kSkinPngResource, 4);
  m_cbAccount.SetRowMarkImage(173, Program(), kSkinPngResource);
  m_chkRemember.SetCheckImage(163, Program(), kSkinPngResource);
  m_Progress.SetBackImage(156, Program(), kSkinPngResource);
  m_Progress.SetBarImages(157, 155, 158, Program(), kSkinPngResource);
  m_btnClose.SetButtonImage(130, Program(), kSkinPngResource, 4);
  m_btnMinimize.SetButtonImage(133, Program(), kSkinPngResource, 4);
  m_btnRegister.SetButtonImage(161, Program(), kSkinPngResource, 4);
  m_btnForgot.SetButtonImage(162, Program(), kSkinPngResource, 4);
  m_btnLogin.SetButtonImage(131, Program(), kSkinPngResource);
  m_btnGuest.SetButtonImage(172, Program(), kSkinPngResource, 4);

  CLoginLog::Instance()->SetFileName("登陆日志.txt");
  // Runs after the skin images are set and before the controls are laid out.
  RunStartSequence();
  m_btnLogin.SetHotRect(CRect(44, 29, 114, 63));
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
  }
  MakeColourKeyed(this, kKeyColour);
  m_cbAccount.SetFocus();
  // Selects all the text in the account box's edit field.
  m_cbAccount.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  m_BoxFont.CreateFont(13, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  m_cbAccount.SetFont(&m_BoxFont);
  m_edPassword.SetFont(&m_BoxFont);
  const int rowHeight = static_cast<int>(m_cbAccount.SendMessage(CB_GETITEMHEIGHT, 0));
  // Makes each row 2 pixels taller than the height the box reports.
  if (rowHeight > 0) m_cbAccount.SendMessage(CB_SETITEMHEIGHT, 0, rowHeight + 2);
  m_stStatus.SetTextColor(RGB(254, 246, 117));
  m_stVersion.SetTextColor(RGB(0, 0, 0));
  m_stStatus.SetFont(&m_TextFont);
  m_stVersion.SetFont(&m_TextFont);

  SizeToSkin();
  Place(m_Progress, 19, 371, 377, 10);
  Place(m_chkRemember, 193, 444, 66, 11);
  Place(m_cbAccount, 193, 392, 121, 18);
  Place(m_edPassword, 198, 422, 116, 16);
  Place(m_btnClose, 537, 0);
  Place(m_btnMinimize, 505, 0);
  Place(m_btnLogin, 398, 365);
  Place(m_btnRegister, 323, 392);
  Place(m_btnForgot, 323, 420);
  Place(m_btnGuest, 446, 428);
  Place(m_stVersion, 10, 5);
  Place(m_stStatus, 18, 385);
  CRect client;
  GetClientRect(&client);
  CRgn drag;
  drag.CreateRectRgn(0, 0, client.Width(), kDragStrip);
  SetSkinRegion(&drag);
  return FALSE;  // the focus was set
}

void CLoginFrame::RunStartSequence() {
  EnableLoginButtons(false, false);
  m_cbAccount.SetEditInputSink(this);
  m_SoundParse.SetSink(this);
  m_DownloadSink.SetSink(this);
  FillAccountBox();
  ShowVersion();
  if (m_bLoggedElsewhere) {
    // When the account was logged in elsewhere, setting m_bNoUpdate skips the update branch below.
    ShowHint(kLoggedElsewhere, "提示", 2);
    SetStatusText(kUpToDate, 2);
    EnableLoginButtons(true, true);
    m_bNoUpdate = true;
  }
  // The update path returns with both buttons still disabled from the start of this method, and
  // with m_bUpdateDone still false.
  if (!m_bIsLogin1Copy && !m_bNoUpdate) {
    CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "开始下载大厅XML文件");
    CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s", CLoginLog::kSeparator);
    CCloseTask parlor("Parlor.exe");
    CCloseTask tourney("Tourney.exe");
    SetStatusText("正在验证文件... ...", 2);
    // The window opens first; the manifest is fetched behind it (a server that never answers
    // must not leave the player without a window).
    PostMessage(kStartFetchMessage);
    // Posting the message lets OnInitDialog finish first; WindowProc starts the fetch when the
    // message arrives.
    return;
  }
  if (m_bIsLogin1Copy) {
    CCloseTask others("Login.exe");
    const std::string folder = CurrentFolder();
    const std::string current = folder + "\\Login.exe", fresh = folder + "\\Login1.exe";
    // The copy was checked before it was started; the old program goes only once it is there.
    if (GetFileAttributesA(fresh.c_str()) != INVALID_FILE_ATTRIBUTES) {
      if (DeleteFileA(current.c_str())) CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "删除Login.exe成功");
      MoveFileA(fresh.c_str(), current.c_str());
    }
  }
  SetStatusText(kUpToDate, 2);
  EnableLoginButtons(true, true);
  // This is reached only on the paths that skip the fetch: a copy start, a no-update start or a
  // logged-elsewhere start.
  m_bUpdateDone = true;
}

void CLoginFrame::FillAccountBox() {
  m_cbAccount.ResetContent();
  // Each row's item data is its record's account text, which the records keep while the row exists.
  for (const AccountOption& account : m_arrAccounts) m_cbAccount.AddString(account.szAccount);
  m_cbAccount.SetText("");
  m_edPassword.SetText("");
  m_chkRemember.SetCheck(BST_UNCHECKED);
  // With no records, or an empty first account, all the boxes stay blank. Otherwise the first
  // record prefills the account, and also the password when one is stored.
  if (m_arrAccounts.empty() || m_arrAccounts.front().szAccount[0] == '\0') return;
  m_cbAccount.SetText(m_arrAccounts.front().szAccount);
  if (m_arrAccounts.front().szPassword[0] != '\0') {
    m_chkRemember.SetCheck(BST_CHECKED);
    m_edPassword.SetText(m_arrAccounts.front().szPassword);
  }
}

void CLoginFrame::ShowVersion() {
  const std::string path = CurrentFolder() + "\\Login.exe";
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  // A size of 0 gives an empty block, and the check that follows returns before the block is used.
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info) {
    m_stVersion.SetText("");
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Ver:%d.%d.%d.%d", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  m_stVersion.SetText(text);
}

void CLoginFrame::EnableLoginButtons(bool login, bool guest) {
  m_btnLogin.EnableWindow(login);
  m_btnGuest.EnableWindow(guest);
}

void CLoginFrame::ShowHint(LPCSTR message, LPCSTR caption, UINT flags) {
  // The popup is created on first use and stays hidden until it has been positioned.
  if (!m_HintNotify.m_hWnd) {
    m_HintNotify.Create(CHintNotify::IDD, this);
    m_HintNotify.ShowWindow(SW_HIDE);
  }
  // The main window is shown without taking activation, so the popup always has a visible owner.
  ShowWindow(SW_SHOWNOACTIVATE);
  if (m_HintNotify.IsWindowVisible()) return;  // a notice already shown keeps its place
  CRect client, popup;
  GetClientRect(&client);
  ClientToScreen(&client);
  m_HintNotify.GetWindowRect(&popup);
  // Centres the popup over the main window's client area, in screen coordinates.
  m_HintNotify.SetWindowPos(nullptr, client.left + (client.Width() - popup.Width()) / 2,
                            client.top + (client.Height() - popup.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_HintNotify.ShowWindow(SW_SHOW);
  ::SetWindowPos(m_HintNotify.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetForegroundWindow(m_HintNotify.m_hWnd);
  // Every notice that is actually shown is also written to the login log as "caption: message".
  m_HintNotify.SetHintText(message, caption, flags);
  CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s: %s", caption ? caption : "", message ? message : "");
}

void CLoginFrame::SetStatusText(LPCSTR text, int kind) {
  if (!text) return;
  if (kind == 2) {
    m_stStatus.SetText(text);
  } else if (kind == 1) {
    char line[300];
    // The prefix plus the text is cut to fit the 300-byte buffer.
    std::snprintf(line, sizeof line, "正在更新%s", text);
    m_stStatus.SetText(line);
  }
}

BOOL CLoginFrame::OnCmdMsg(UINT id, int code) {
  if (id == 1008 && code == CBN_SELCHANGE) {
    // The rows keep no strings: the box took the picked row's text before telling the dialog.
    char text[64] = {};
    m_cbAccount.GetWindowText(text, sizeof text);
    const int row = m_cbAccount.GetCurSel();
    if (row >= 0) OnAccountSelect(text, row);
    return TRUE;
  }
  // Typing in the account box clears the password, so a password is never sent with a different
  // account.
  if (id == 1008 && code == CBN_EDITCHANGE) {
    m_edPassword.SetText("");
    return TRUE;
  }
  if (code != BN_CLICKED) return CSkinDialog::OnCmdMsg(id, code);
  switch (id) {
    case 1001:
      // The download thread is stopped and the lobby peer is cancelled before WM_CLOSE is sent,
      // and sending makes OnClose run before this returns.
      m_DownloadSink.StopThread(INFINITE);
      CancelPeer();
      SendMessage(WM_CLOSE);
      return TRUE;
    case 1002:
      ShowWindow(SW_MINIMIZE);
      return TRUE;
    case 1003:
      OnLogin();
      return TRUE;
    case 1004:
      // The address comes from the web config, and an empty address does nothing.
      if (m_szRegestAccXml[0]) ShellExecuteA(nullptr, "open", m_szRegestAccXml, nullptr, nullptr, SW_SHOWNORMAL);
      return TRUE;
    case 1005:
      if (m_szForgetPwdXml[0]) ShellExecuteA(nullptr, "open", m_szForgetPwdXml, nullptr, nullptr, SW_SHOWNORMAL);
      return TRUE;
    case 1015:
      OnGuest();
      return TRUE;
    default:
      return CSkinDialog::OnCmdMsg(id, code);
  }
}

void CLoginFrame::OnOK() {
  // Enter logs in only while the login button is enabled.
  if (m_btnLogin.IsWindowEnabled()) OnLogin();
}

LRESULT CLoginFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages posted from worker threads are handled here, on the window's thread.
  if (message == WM_PIPE_CREATED) return OnPipeCreated();
  if (message == WM_PIPE_NOTIFY) return OnPipeNotify();
  if (message == kWorkerProgressMessage) {
    OnWorkerProgress(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    return 0;
  }
  if (message == kDownloadFinishedMessage) {
    OnDownloadFinished();
    return 0;
  }
  if (message == kParseFinishedMessage) {
    OnParseFinished();
    return 0;
  }
  if (message == kStartFetchMessage) {
    const std::string config = ProgramFolder() + "\\config.ini";
    // The fetch reads config.ini from the program folder and posts kHallXmlFetchedMessage back to
    // this window when it is done.
    m_UnLinkSocket.FetchHallXmlBehind(config.c_str(), m_hWnd, kHallXmlFetchedMessage);
    return 0;
  }
  if (message == kHallXmlFetchedMessage) {
    m_UnLinkSocket.DeliverFetched();
    return 0;
  }
  return CSkinDialog::WindowProc(message, wParam, lParam);
}

BOOL CLoginFrame::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  CSkinDialog::OnSetCursor(window, hitTest, message);
  SetLoginCursor();
  return TRUE;
}

void CLoginFrame::OnTimer(UINT_PTR id) {
  switch (id) {
    case kNextDownloadTimer:
      // Each timer fires once: it is killed before its action runs.
      KillTimer(id);
      DownloadNext(CurrentFolder().c_str());
      return;
    case kCloseTimer:
      KillTimer(id);
      DestroyWindow();
      return;
    case kReplyTimer:
      KillTimer(id);
      // When the lobby does not answer in time, notice 61102 is shown, the peer is cancelled and
      // both buttons are enabled again.
      ShowHint(HallNotice(61102).c_str(), "登录游戏失败", 2);
      CancelPeer();
      EnableLoginButtons(true, true);
      return;
    default:
      CSkinDialog::OnTimer(id);
  }
}

void CLoginFrame::OnClose() {
  // The window is hidden and the cancel is sent only while the pipe to the lobby is connected.
  if (m_PipeConnect.IsConnected()) {
    ShowWindow(SW_HIDE);
    m_PipeConnect.SendData(PIPE_MAIN_LOGIN, SUB_LOGIN_CANCEL);
  }
  // The lobby reads the channel on its own loop: it gets a moment before this end goes.
  Sleep(600);
  DestroyWindow();
}

void CLoginFrame::PostNcDestroy() {
  // The program ends with its window.
  if (AfxGetMainWnd() == this) PostQuitMessage(0);
}

void CLoginFrame::OnLogin() {
  m_cbAccount.GetWindowText(m_szAccount, sizeof m_szAccount);
  m_edPassword.GetWindowText(m_szPassword, sizeof m_szPassword);
  EnableLoginButtons(false, true);
  // If either field is empty, the status line is reset and the login button is enabled again. The
  // guest button stays enabled from the call above.
  if (m_szAccount[0] == '\0' || m_szPassword[0] == '\0') {
    SetStatusText(kUpToDate, 2);
    m_btnLogin.EnableWindow(TRUE);
    ShowHint("账号或密码错误，请重新输入", "登陆失败", 2);
    return;
  }
  StartLobby();
}

void CLoginFrame::OnGuest() {
  // The guest flag stays set once it has been set.
  m_bGuest = true;
  StartLobby();
}

void CLoginFrame::OnAccountSelect(LPCSTR text, int) {
  if (!text) return;
  m_edPassword.SetText("");
  m_cbAccount.SetText(text);
  m_chkRemember.SetCheck(BST_UNCHECKED);
  for (const AccountOption& account : m_arrAccounts) {
    // Only the first record whose account matches without regard to case is used. The remember box
    // and the password are restored only when that record stores a password.
    if (_stricmp(account.szAccount, text) != 0) continue;
    if (account.szPassword[0] != '\0') {
      m_chkRemember.SetCheck(BST_CHECKED);
      m_edPassword.SetText(account.szPassword);
    }
    return;
  }
}
