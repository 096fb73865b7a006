// CLoginFrame: the self-update. Every downloaded file goes to a temporary file first and is put
// in place only when the answer was complete and its MD5_64 is the manifest's; the new login
// program is checked once more before it is started.
#include <cstdio>
#include <cstring>

#include "login/app/login_frame.h"
#include "login/core/login_log.h"
#include "login/update/update_files.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/process_start.h"

namespace {

constexpr char kUpToDate[] = "您的平台已是最新版本";
constexpr char kUpdateFailed[] = "连接更新服务器失败，无法下载更新参数，请稍候再试！";
constexpr int kDownloadFinished = 4;

void Log(const char* line) {
  CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s", line);
  CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s", CLoginLog::kSeparator);
}

// The DirectX version Login can count on: the platform's Direct3D 9 answers for the renderer it
// can use, so a Direct3D 9 object means version 4.09 (DirectXSetupGetVersion's form), none 0.
DWORD RendererDirectXVersion() {
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!direct3d) return 0;
  const UINT adapters = direct3d->GetAdapterCount();
  direct3d->Release();
  return adapters > 0 ? 0x00040009u : 0;
}

}  // namespace

void CLoginFrame::ReadWebConfig() {
  const std::string config = ProgramFolder() + "\\config.ini";
  CUnLinkSocket::ReadConfigValue(config.c_str(), "szLogXml", m_szLogXml, sizeof m_szLogXml);
  CUnLinkSocket::ReadConfigValue(config.c_str(), "szForgetPwdXml", m_szForgetPwdXml, sizeof m_szForgetPwdXml);
  CUnLinkSocket::ReadConfigValue(config.c_str(), "szRegestAccXml", m_szRegestAccXml, sizeof m_szRegestAccXml);
}

void CLoginFrame::OnHallXml(DWORD code, const char* data, int length) {
  if ((code & 0xFFFF) != 1) return;
  const hall_manifest::Result parsed =
      (code >> 16) == 101 ? hall_manifest::Parse(data, static_cast<size_t>(length), &m_arrKeyBlock, &m_arrItemInfo)
                          : hall_manifest::Result::kNotXml;
  if ((code >> 16) != 101 || parsed != hall_manifest::Result::kOk) {
    if ((code >> 16) == 101) {
      CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "更新清单被拒绝: %s", hall_manifest::ResultText(parsed));
    }
    ShowHint(kUpdateFailed, "登陆失败", 2);
    return;
  }
  m_bNoUpdate = true;
  KeepManifest(data, length);
  CheckFiles(m_szSetupPath);
}

void CLoginFrame::KeepManifest(const char* data, int length) {
  // The lobby checks a Login1.exe left behind against this manifest before it puts the file in
  // place, after Login has ended; Login deletes it again when it ends with nothing to swap.
  if (!m_szHallXmlPath[0] || !data || length <= 0) return;
  HANDLE file = CreateFileA(m_szHallXmlPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Log("Hall.xml写入失败");
    return;
  }
  DWORD written = 0;
  const bool whole = WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr) && written == static_cast<DWORD>(length);
  CloseHandle(file);
  // A cut manifest would vouch for nothing: it goes.
  if (!whole) {
    DeleteFileA(m_szHallXmlPath);
    Log("Hall.xml写入失败");
  }
}

bool CLoginFrame::CheckFiles(const char* setupLibraryPath) {
  Log("下载XML完成开始检查文件");
  if (!setupLibraryPath) return false;
  if ((RendererDirectXVersion() & 0xFFFF) < 9) {
    ShowHint("你所安装的DirectX版本过低，需要9.0或更高版本支持。", "登录游戏失败", 2);
    return false;
  }
  for (tagItemInfo& item : m_arrItemInfo) {
    if (_stricmp(item.szName, "server") == 0) continue;
    item.nNeedUpdate = IsItemCurrent(item) ? 0 : 1;
  }
  Log("检查完毕启动下载");
  DownloadNext(CurrentFolder().c_str());
  return true;
}

bool CLoginFrame::IsItemCurrent(tagItemInfo& item) {
  if (!std::strchr(item.szName, '.')) return false;
  if (update_files::MovesToDataFolder(item)) std::snprintf(item.szFolder, sizeof item.szFolder, "data");
  return update_files::HasDigest(update_files::ComparedPath(CurrentFolder().c_str(), item).c_str(), item.szMD5);
}

void CLoginFrame::MakeFolders(const char* folder) {
  for (const char* sub : {"log", "data"}) {
    const std::string path = std::string(folder) + "\\" + sub;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) CreateDirectoryA(path.c_str(), nullptr);
  }
}

void CLoginFrame::InstallDownloaded() {
  if (m_nDownloading < 0 || static_cast<size_t>(m_nDownloading) >= m_arrItemInfo.size()) return;
  tagItemInfo& item = m_arrItemInfo[static_cast<size_t>(m_nDownloading)];
  m_nDownloading = -1;
  // Done or not, the file is not tried again in this run.
  item.nNeedUpdate = 0;
  const update_files::Install result = update_files::InstallDownload(m_strDownloadTemp, m_strDownloadTarget, item.szMD5);
  static const char* const kOutcomes[] = {"更新文件已校验", "更新文件下载失败", "更新文件校验失败", "更新文件无法写入"};
  CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s %s", kOutcomes[static_cast<int>(result)], item.szName);
  if (result != update_files::Install::kDone) {
    m_bUpdateFailed = true;
    return;
  }
  if (update_files::IsLoginProgram(item)) m_bLoginExeDownloaded = true;
  if (_stricmp(item.szName, "gameinfo.zip") == 0) m_SoundParse.SetPending(true);
}

void CLoginFrame::DownloadNext(const char* folder) {
  InstallDownloaded();
  MakeFolders(folder);
  for (size_t index = 1; index < m_arrItemInfo.size(); ++index) {
    tagItemInfo& item = m_arrItemInfo[index];
    if (!item.nNeedUpdate) continue;
    SetStatusText("正在更新... ...", 2);
    std::string address;
    update_files::DownloadPlace(folder, m_arrKeyBlock.front().szServerPath, item, &m_strDownloadTarget, &address);
    if (std::strcmp(item.szFolder, "0") != 0) {
      const std::string sub = std::string(folder) + "\\" + item.szFolder;
      if (GetFileAttributesA(sub.c_str()) == INVALID_FILE_ATTRIBUTES) CreateDirectoryA(sub.c_str(), nullptr);
    }
    m_strDownloadTemp = update_files::TemporaryPath(m_strDownloadTarget);
    m_nDownloading = static_cast<int>(index);
    m_DownloadSink.SetFinishInfo(kDownloadFinished, static_cast<BYTE>(index));
    CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "正在下载更新文件%s", address.c_str());
    CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "%s", CLoginLog::kSeparator);
    if (!m_DownloadSink.StartDownload(address.c_str(), m_strDownloadTemp.c_str())) {
      // Not started: passed over like a failed download.
      item.nNeedUpdate = 0;
      SetTimer(kNextDownloadTimer, 25);
    }
    return;
  }
  if (m_SoundParse.IsPending()) {
    m_Progress.SetPos(0, 1);
    SetStatusText("正在解压文件... ...", 2);
    Log("正在解压文件... ...");
    m_SoundParse.StartParse("%s\\data\\%s", CurrentFolder().c_str(), "gameinfo.zip");
    return;
  }
  ShowUpdateOutcome();
  Log("下载完成");
  FinishUpdate(false);
}

void CLoginFrame::ShowUpdateOutcome() {
  m_Progress.SetPos(0, 1);
  if (!m_bUpdateFailed) {
    SetStatusText(kUpToDate, 2);
    return;
  }
  SetStatusText("", 2);
  ShowHint(kUpdateFailed, "登陆失败", 2);
}

// The workers' calls come on their own threads: each is posted to the window, whose thread moves
// the progress bar, arms timer 1002 and checks the downloaded file.
void CLoginFrame::OnDownProgress(DWORD done, DWORD total) { PostMessage(kWorkerProgressMessage, done, total); }

void CLoginFrame::OnDownFinish(int status, BYTE) {
  if (status == kDownloadFinished) PostMessage(kDownloadFinishedMessage);
}

void CLoginFrame::OnParseProgress(DWORD done, DWORD total) { PostMessage(kWorkerProgressMessage, done, total); }

void CLoginFrame::OnParseFinish() { PostMessage(kParseFinishedMessage); }

void CLoginFrame::OnWorkerProgress(DWORD done, DWORD total) {
  if (total != 0 && total >= done) m_Progress.SetPos(static_cast<int>(done), static_cast<int>(total));
}

void CLoginFrame::OnDownloadFinished() {
  KillTimer(kNextDownloadTimer);
  SetTimer(kNextDownloadTimer, 25);
}

void CLoginFrame::OnParseFinished() {
  Log("解压完成");
  m_SoundParse.SetPending(false);
  ShowUpdateOutcome();
  FinishUpdate(true);
}

void CLoginFrame::FinishUpdate(bool afterExtraction) {
  m_bUpdateDone = true;
  if (!m_bLoginExeDownloaded || m_bIsLogin1Copy) {
    EnableLoginButtons(true, true);
    return;
  }
  HandOverToNewLogin(afterExtraction);
}

void CLoginFrame::HandOverToNewLogin(bool afterExtraction) {
  // The new program was checked when it arrived; it is checked again just before it runs.
  const std::string fresh = CurrentFolder() + "\\Login1.exe";
  const tagItemInfo* login = nullptr;
  for (const tagItemInfo& item : m_arrItemInfo) {
    if (update_files::IsLoginProgram(item)) login = &item;
  }
  if (!login || !update_files::HasDigest(fresh.c_str(), login->szMD5)) {
    Log("Login1.exe校验失败");
    m_bLoginExeDownloaded = false;
    DeleteFileA(fresh.c_str());
    EnableLoginButtons(true, true);
    return;
  }
  // The two ends of the update name the new program each in their own way; Login1.exe reads
  // either without regard to case.
  Log(afterExtraction ? "启动login1.exe进程" : "启动denglu1进程");
  char commandLine[16];
  std::snprintf(commandLine, sizeof commandLine, "%s", afterExtraction ? "Login1.exe 456" : "login1.exe 456");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const std::string folder = CurrentFolder();
  DestroyWindow();
  if (CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, folder.c_str(),
                     &startup, &started)) {
    if (started.hProcess) CloseHandle(started.hProcess);
  }
  CCloseTask ending("Login.exe");
}
