// CLoginFrame: starting the lobby, handing it the account over the channel "IPC_QV", its answers,
// and the saved accounts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "login/app/login_frame.h"
#include "login/core/login_log.h"
#include "login/lobby/account_file.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/processes/process_start.h"
#include "platform/win32/user/window.h"

namespace {

// With m_nLobbyCount appended as "_<count>", this is both the class name and the title of the
// lobby window that OnPipeCreated looks for.
constexpr char kLobbyTitle[] = "QV游戏大厅";
constexpr char kEntering[] = "正在进入游戏请稍候... .";
// The platform's web site named in the notices.
constexpr char kWebSiteHost[] = "www.qvgame.example";

// Each call adds two entries to the log file: the line, then CLoginLog::kSeparator.
void Log(const char* line) {
  CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s", line);
  CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s", CLoginLog::kSeparator);
}

}  // namespace

// The wait comes from QV_LOGIN_REPLY_MS only when the whole text is a decimal number from 1 to
// kReplyTimeoutMs. For example, "500" gives 500. An unset or empty variable, "abc", "12x", "0", a
// value above kReplyTimeoutMs, or "-1" (which strtoul wraps to a huge number) all give
// kReplyTimeoutMs.
UINT CLoginFrame::ReplyTimeoutMs() {
  const char* text = std::getenv("QV_LOGIN_REPLY_MS");
  if (!text || !*text) return kReplyTimeoutMs;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  // A malformed switch, or one that would lengthen the wait, is off.
  return *end == '\0' && value >= 1 && value <= kReplyTimeoutMs ? static_cast<UINT>(value) : kReplyTimeoutMs;
}

// 61101 (lobby connect failure) and 61102 (lobby timeout) get the network notice. Every other
// number, such as 61108 for maintenance or 61109 for a busy server, gets the maintenance notice.
// snprintf cuts either text to 299 bytes.
std::string CLoginFrame::HallNotice(int number) const {
  char text[300];
  if (number == 61101 || number == 61102) {
    std::snprintf(text, sizeof text, "登录失败，请检查您的网络连接是否正常！详询（%s）(错误编号：%d)。", kWebSiteHost, number);
  } else {
    std::snprintf(text, sizeof text, "登录失败,服务器正在维护中！详询官网（%s)(错误编号:%d)。", kWebSiteHost, number);
  }
  return text;
}

// The command line is "<this window's title>|<lobby count>". Both parts must fit the 32-byte
// buffer, which CreateProcessA needs writable because it may change the command line in place.
void CLoginFrame::StartLobby() {
  // The count also forms the suffix of the lobby window name. For example, a count of 0 with two
  // Parlor.exe already running becomes 2, and OnPipeCreated then looks for "<kLobbyTitle>_2".
  m_nLobbyCount += CCloseTask::CountProcesses("Parlor.exe");
  char title[32] = {};
  GetWindowText(title, sizeof title);
  char commandLine[32] = {};
  std::snprintf(commandLine, sizeof commandLine, "%s|%d", title, m_nLobbyCount);
  EnableLoginButtons(false, false);
  SetStatusText(kEntering, 2);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // The process id is cleared before the start, so a failed start leaves 0, and OnPipeCreated
  // refuses any lobby window while it is 0.
  m_dwLobbyProcess = 0;
  if (CreateProcessA("Parlor.exe", commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &startup, &started)) {
    m_dwLobbyProcess = started.dwProcessId;
    if (started.hProcess) CloseHandle(started.hProcess);
  }
  Log("启动大厅进程");
}

// The lookup takes a top-level window whose class and title are both "<kLobbyTitle>_<count>", then
// its child "PIPEINFO". After the owner check, the "IPC_QV" channel is opened and either the guest
// request or the account is sent. A missing window, a foreign owner or a channel that does not
// open returns 0, and nothing is sent.
LRESULT CLoginFrame::OnPipeCreated() {
  char title[64];
  std::snprintf(title, sizeof title, "%s_%d", kLobbyTitle, m_nLobbyCount);
  HWND lobby = FindWindowA(title, title);
  HWND pipe = lobby ? FindWindowExA(lobby, nullptr, "PIPEINFO", "PIPEINFO") : nullptr;
  if (!pipe) return 0;
  // Only the lobby this Login started is handed the account: a window of the same name in
  // another process is not.
  DWORD owner = 0;
  GetWindowThreadProcessId(pipe, &owner);
  if (m_dwLobbyProcess == 0 || owner != m_dwLobbyProcess) {
    CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "大厅窗口不属于本程序启动的进程 %lu", static_cast<unsigned long>(owner));
    return 0;
  }
  m_PipeConnect.SetConnectSink(this);
  m_PipeConnect.SetTargetWnd(&pipe);
  if (!m_PipeConnect.OpenChannel("IPC_QV")) return 0;
  m_Progress.SetPos(0, 1);
  SetStatusText(kEntering, 2);
  if (m_bGuest) {
    SendGuest();
  } else {
    SendAccount();
  }
  Log("向大厅进程发送账号密码");
  // The reply timer bounds the wait for the lobby's answer. OnConnectData stops it on every answer
  // except SUB_HALL_CONNECT_FAIL and a SUB_HALL_LOGIN_OK of the wrong size.
  SetTimer(kReplyTimer, ReplyTimeoutMs());
  return 0;
}

LRESULT CLoginFrame::OnPipeNotify() {
  m_PipeConnect.OnPipeNotify();
  return 0;
}

// The guest request carries no payload.
void CLoginFrame::SendGuest() { m_PipeConnect.SendData(PIPE_MAIN_LOGIN, SUB_LOGIN_GUEST); }

// The zero-initialised AccountOption goes whole. The account is cut to szAccount's size, and
// unused bytes travel as zeros.
void CLoginFrame::SendAccount() {
  // The lobby logs in with the digest; the password itself never leaves Login.
  AccountOption account{};
  std::snprintf(account.szAccount, sizeof account.szAccount, "%s", m_szAccount);
  MakePasswordDigest(m_szPassword, account.szPassMD5);
  m_PipeConnect.SendData(PIPE_MAIN_LOGIN, SUB_LOGIN_ACCOUNT, &account, sizeof account);
}

// Does nothing when no channel is open. Otherwise it sends the cancel request, then drops the
// target window.
void CLoginFrame::CancelPeer() {
  if (!m_PipeConnect.IsConnected()) return;
  m_PipeConnect.SendData(PIPE_MAIN_LOGIN, SUB_LOGIN_CANCEL);
  m_PipeConnect.ClearTargetWnd();
}

// The steps are: stop the reply timer, show the hint, cancel the lobby side, then re-enable both
// login buttons.
void CLoginFrame::FailAnswer(const char* message, const char* caption) {
  KillTimer(kReplyTimer);
  ShowHint(message, caption, 2);
  CancelPeer();
  EnableLoginButtons(true, true);
}

// The low 16 bits of code carry the main command and the high 16 bits the sub-command. Answers
// whose main command is not PIPE_MAIN_HALL are ignored.
void CLoginFrame::OnConnectData(DWORD code, const void* data, int size) {
  if ((code & 0xFFFF) != PIPE_MAIN_HALL) return;
  switch (code >> 16) {
    case SUB_HALL_CONNECT_FAIL:
      // The reply timer keeps running, as the lobby may still answer.
      ShowHint(HallNotice(61101).c_str(), "登录游戏失败", 2);
      CancelPeer();
      EnableLoginButtons(true, true);
      return;
    case SUB_HALL_LOGIN_OK: {
      // A success answer of any other size is ignored, and the reply timer keeps running.
      if (size != static_cast<int>(sizeof(AccountOption))) return;
      KillTimer(kReplyTimer);
      AccountOption returned;
      std::memcpy(&returned, data, sizeof returned);
      // The lobby's copy is terminated here, so SaveAccount's _stricmp and snprintf on it cannot
      // run past the field.
      returned.szAccount[sizeof returned.szAccount - 1] = '\0';
      if (!m_bGuest) SaveAccount(returned);
      // The password is wiped once the login has succeeded.
      std::memset(m_szPassword, 0, sizeof m_szPassword);
      ShowWindow(SW_HIDE);
      if (m_bLoginExeDownloaded || m_bIsLogin1Copy) {
        m_PipeConnect.SendData(PIPE_MAIN_LOGIN, SUB_LOGIN_SWAP);
        // The lobby checks Login1.exe against Hall.xml's digest before the swap, after Login has
        // ended: the manifest stays for it.
        m_szHallXmlPath[0] = '\0';
      }
      // The window is already hidden; closing is left to the close timer 200 ms later.
      SetTimer(kCloseTimer, 200);
      return;
    }
    case SUB_HALL_MAINTAIN:
      return FailAnswer(HallNotice(61108).c_str(), "登录游戏失败");
    case SUB_HALL_ELSEWHERE:
      return FailAnswer("登录失败,账号已在别处登陆！", "登陆失败");
    case SUB_HALL_BAD_PASSWORD:
      return FailAnswer("登录失败,账号或密码错误，请重新输入！", "登陆失败");
    // Only the first button is re-enabled, and the lobby is not cancelled. Guest mode is switched
    // off, so the next attempt sends the account.
    case SUB_HALL_GUEST_CLOSED:
      KillTimer(kReplyTimer);
      EnableLoginButtons(true, false);
      ShowHint("登录失败,游客登录暂未开放！", "登录失败", 2);
      m_bGuest = false;
      return;
    case SUB_HALL_SERVER_BUSY:
      return FailAnswer(HallNotice(61109).c_str(), "登录游戏失败");
    case SUB_HALL_TIMEOUT:
      return FailAnswer(HallNotice(61102).c_str(), "登录游戏失败");
    default:
      return;
  }
}

void CLoginFrame::LoadAccounts() {
  m_arrAccounts = account_file::Load(CurrentFolder() + "\\userinfo.db").accounts;
}

// A failed save is only logged; the in-memory list keeps the change.
void CLoginFrame::WriteAccountFile() {
  if (!account_file::Save(CurrentFolder() + "\\userinfo.db", m_arrAccounts)) Log("userinfo.db写入失败");
}

// The first saved record whose name matches case-insensitively is taken out, keeping its stored
// fields and spelling, and reinserted at the front. For example, [b, A] after a login as "a"
// becomes [A, b]. The password from the edit box (at most 32 characters) is kept only when
// "remember" is checked; otherwise the stored one is cleared.
void CLoginFrame::SaveAccount(const AccountOption& returned) {
  char password[33] = {};
  m_edPassword.GetWindowText(password, sizeof password);
  const bool remember = m_chkRemember.GetCheck() == BST_CHECKED;
  AccountOption record{};
  std::snprintf(record.szAccount, sizeof record.szAccount, "%s", returned.szAccount);
  for (auto it = m_arrAccounts.begin(); it != m_arrAccounts.end(); ++it) {
    if (_stricmp(it->szAccount, returned.szAccount) != 0) continue;
    record = *it;
    m_arrAccounts.erase(it);
    break;
  }
  std::memset(record.szPassword, 0, sizeof record.szPassword);
  if (remember) std::snprintf(record.szPassword, sizeof record.szPassword, "%s", password);
  m_arrAccounts.insert(m_arrAccounts.begin(), record);
  // The local copy of the typed password is wiped before the file is written.
  std::memset(password, 0, sizeof password);
  WriteAccountFile();
}

// Only the first case-insensitive match is removed. The file is rewritten and the box refilled
// even when nothing matched.
void CLoginFrame::OnAccountDelete(LPCSTR text, int) {
  if (!text) return;
  for (auto it = m_arrAccounts.begin(); it != m_arrAccounts.end(); ++it) {
    if (_stricmp(it->szAccount, text) == 0) {
      m_arrAccounts.erase(it);
      break;
    }
  }
  WriteAccountFile();
  FillAccountBox();
}
