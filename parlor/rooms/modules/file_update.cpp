#include "parlor/rooms/modules/file_update.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "parlor/app/common/event_names.h"
#include "parlor/app/common/interface_id.h"
#include "parlor/app/global_unit.h"
#include "gadgets/games_xml.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

// "%s" of one argument into a text of the dialog (the argument is never a format).
void SetTextOf(NEngine::CDxText& text, const char* form, const char* argument) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, form, argument);
  text.SetText(buffer);
}

void ShowBox(const char* form, const char* name, const char* caption) {
  char text[512];
  std::snprintf(text, sizeof text, form, name);
  g_GlobalUnit.ShowMessageBox(text, caption, 1, -1);
}

// The name of a staged file as the user knows it: without the staging suffix.
std::string ItemName(const char* item) {
  std::string name = item ? item : "";
  const size_t suffix = sizeof module_install::kStagingSuffix - 1;
  if (name.size() > suffix && name.compare(name.size() - suffix, suffix, module_install::kStagingSuffix) == 0) {
    name.resize(name.size() - suffix);
  }
  return name;
}

}  // namespace

CFileUpdate::CFileUpdate() { SetModeCtrl(true); }

CFileUpdate::~CFileUpdate() {
  // The worker goes first (its destructor waits for it); then nothing can post any more.
  m_DownThread.EndService(0);
}

void* CFileUpdate::QueryInterface(const GUID& id, DWORD version) {
  if (InterfaceMatches(id, version, IID_IUpdateSink) || InterfaceMatches(id, version, IID_IUnknownEx)) {
    return static_cast<IUpdateSink*>(this);
  }
  return nullptr;
}

void CFileUpdate::InitFileUpdate() {
  auto* self = static_cast<IUnknownEx*>(QueryInterface(IID_IUnknownEx, kInterfaceVersion));
  if (!m_DownThread.SetService(self)) {
    MessageBoxA(nullptr, "接口设置失败", nullptr, 0);
    return;
  }
  AddChild(&m_imgBack);
  AddChild(&m_txtTitle);
  AddChild(&m_txtPrompt);
  AddChild(&m_txtProgress);
  AddChild(&m_ProgressBar);
  AddChild(&m_btnCancel);
  AddChild(&m_btnOk);
  LoadPictureInto(m_imgBack, "QV\\exitwnd\\ground.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  lobby_view::PreloadPicture("QV\\exitwnd\\insure.png");
  lobby_view::PreloadPicture("QV\\exitwnd\\cancel2.png");
  m_btnOk.Init("QV\\exitwnd\\insure.png", 4, NEngine::BTN_RES_VERTICAL);
  m_btnCancel.Init("QV\\exitwnd\\cancel2.png", 4, NEngine::BTN_RES_VERTICAL);
  lobby_view::PreloadPicture("QV\\Common\\down_back.png");
  lobby_view::PreloadPicture("QV\\Common\\down_sch.png");
  m_ProgressBar.Create("QV\\Common\\down_back.png", "QV\\Common\\down_sch.png", SRect(0, 0, 242, 20), 100,
                       NEngine::PROCESS_HORIZONTAL, "");
  m_btnCancel.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&CFileUpdate::OnCancel, this));
  m_btnOk.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&CFileUpdate::OnInsure, this));
  m_btnCancel._SetVisiable(false);
  m_btnOk._SetVisiable(false);

  lobby_view::UseSongFont(m_txtTitle, 12, 0xFF000000);
  m_txtTitle.SetText("操作提示");
  m_txtTitle._SetPos(SPoint(35, 4));
  m_txtTitle._SetSize(SSize(200, 20));
  m_txtTitle.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_txtTitle.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_txtTitle._SetEnableDrag(true);
  lobby_view::UseSongFont(m_txtPrompt, 12, 0xFF000000);
  m_txtPrompt._SetPos(SPoint(20, 37));
  m_txtPrompt._SetSize(SSize(230, 80));
  m_txtPrompt.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_txtPrompt._SetEnableDrag(true);
  lobby_view::UseSongFont(m_txtProgress, 12, 0xff0b6cd9);
  m_txtProgress._SetPos(SPoint(50, 55));
  m_txtProgress._SetSize(SSize(170, 20));
  m_txtProgress.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_ProgressBar._SetPos(SPoint(14, 68));
  m_ProgressBar._SetSize(SSize(287, 16));
  m_btnOk._SetPos(SPoint(40, 81));
  m_btnCancel._SetPos(SPoint(157, 81));
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetSize(SSize(270, 120));
  _SetPos(SPoint(400, 260));
}

bool CFileUpdate::SetUpdateItem(const tagGameItem* record, uint8_t parts) {
  if (!record) return false;
  m_cbParts = parts;
  m_Record = *record;
  std::memcpy(m_szDisplayName, m_Record.szGameName, sizeof m_Record.szGameName);
  m_szDisplayName[sizeof m_szDisplayName - 1] = '\0';
  return true;
}

const char* CFileUpdate::DisplayName() const { return m_szDisplayName; }

void CFileUpdate::ShowUpdate(uint8_t mode, const char* name) {
  if (!(mode & 3)) {
    _SetVisiable(false);
    m_btnOk._SetVisiable(false);
    m_btnCancel._SetVisiable(false);
    m_txtProgress._SetVisiable(false);
    m_ProgressBar._SetVisiable(false);
    return;
  }
  _SetVisiable(true);
  m_btnOk._SetVisiable(true);
  m_btnCancel._SetVisiable(true);
  m_txtProgress._SetVisiable(false);
  m_ProgressBar._SetVisiable(false);
  m_btnCancel._SetPos(SPoint(157, 81));
  m_bBusy = false;
  m_txtTitle.SetText("操作提示");
  const char* shown = name ? name : "";
  if (mode & 2) {
    char folder[MAX_PATH];
    const int length = std::snprintf(folder, sizeof folder, "%sgames\\", g_GlobalUnit.GetRootPath());
    if (length > 0 && static_cast<size_t>(length) < sizeof folder) CreateDirectoryA(folder, nullptr);
    SetTextOf(m_txtPrompt, "是否更新:[%s]组件?", shown);
  } else {
    SetTextOf(m_txtPrompt, "是否下载:[%s]组件?", shown);
  }
  NEngine::CDxImage probe;
  probe._SetSize(m_imgBack._GetSize());
  lobby_view::CenterInRender(probe, 110);
  _SetPos(probe._GetPos());
}

NEngine::TResult CFileUpdate::OnInsure(const NEngine::CEventArgs&) {
  if (m_Record.wKindID == 0) return NEngine::TR_UNHANDLED;
  const char* base = m_pGamesList && m_pGamesList->GetDownloadBase()[0] ? m_pGamesList->GetDownloadBase()
                                                                          : g_GlobalUnit.m_szDownBase;
  char moduleFile[sizeof m_Record.szModuleName + 1] = {};
  std::memcpy(moduleFile, m_Record.szModuleName, sizeof m_Record.szModuleName);
  std::vector<tagModuleFile> files;
  std::string stem;
  // A module name that is not a plain name, or paths that do not fit, download nothing.
  if (!module_install::ModuleStem(moduleFile, &stem) ||
      !module_install::PlanModuleFiles(g_GlobalUnit.GetRootPath(), base, moduleFile, m_cbParts, &files) ||
      files.empty()) {
    FailUpdate();
    return NEngine::TR_HANDLED;
  }
  std::snprintf(m_szModule, sizeof m_szModule, "%s", stem.c_str());
  // The planned targets fit, so their folders do.
  const std::string games = std::string(g_GlobalUnit.GetRootPath()) + "games\\";
  CreateDirectoryA(games.c_str(), nullptr);
  CreateDirectoryA((games + stem).c_str(), nullptr);
  // A worker told to stop after a failure may still be on its way out; it would take the new
  // files but never report their end, so it is let finish first (its transfer was cancelled).
  m_DownThread.StopThread(INFINITE);
  // Earlier staged files go; the installed module stays until the new one is verified.
  module_install::DiscardStagedFiles(files);
  m_PendingFiles = files;
  for (const tagModuleFile& file : files) {
    std::snprintf(m_szUrl, sizeof m_szUrl, "%s", file.strUrl.c_str());
    std::snprintf(m_szLocal, sizeof m_szLocal, "%s", file.strStaging.c_str());
    m_bBusy = true;
    m_DownThread.OnDownload(m_szUrl, m_szLocal);
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CFileUpdate::OnCancel(const NEngine::CEventArgs&) {
  ShowUpdate(0, nullptr);
  if (m_bBusy) {
    m_bBusy = false;
    m_DownThread.EndService(INFINITE);
  }
  return NEngine::TR_HANDLED;
}

bool CFileUpdate::OnUpdateStart(const char* item, unsigned char kind) {
  std::string name = ItemName(item);
  m_UiPost.Post([this, name, kind] { ApplyUpdateStart(name.c_str(), kind); });
  return true;
}

bool CFileUpdate::OnUpdateProgress(DWORD total, DWORD done, unsigned char status) {
  if (status < STATUS_PROGRESS || status > STATUS_CANCELLED) return false;
  // Progress reports may be dropped under a flood; the others never are.
  const bool droppable = status == STATUS_PROGRESS || status == STATUS_INSTALLING;
  m_UiPost.Post([this, total, done, status] { ApplyUpdateProgress(total, done, status); }, droppable);
  return true;
}

bool CFileUpdate::ApplyUpdateStart(const char* item, unsigned char kind) {
  if (!m_bBusy || (kind != 1 && kind != 4)) return true;
  _SetVisiable(true);
  m_btnCancel._SetVisiable(true);
  m_btnCancel._SetPos(SPoint(100, 90));
  m_txtProgress._SetVisiable(true);
  m_ProgressBar._SetVisiable(true);
  m_btnOk._SetVisiable(false);
  m_txtProgress.SetText("进度:0%");
  SetTextOf(m_txtPrompt, kind == 1 ? "正在下载:%s" : "正在安装:%s", item ? item : "");
  SetTextOf(m_txtTitle, kind == 1 ? "[%s] 游戏下载" : "[%s] 游戏安装", DisplayName());
  return true;
}

void CFileUpdate::ShowProgress(const char* form, DWORD total, DWORD done) {
  const int percent = total == 0 ? 0 : static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
  char text[64];
  std::snprintf(text, sizeof text, form, percent, "%");
  m_txtProgress.SetText(text);
  m_ProgressBar.StepIt(total, done);
}

void CFileUpdate::FailUpdate() {
  // The worker may already have taken the next file: it is cancelled and waited for, so it
  // cannot write a staged file after they are discarded and the failure is shown.
  m_DownThread.EndService(0);
  m_DownThread.StopThread(INFINITE);
  m_bBusy = false;
  module_install::DiscardStagedFiles(m_PendingFiles);
  m_PendingFiles.clear();
  ShowUpdate(0, nullptr);
  ShowBox("游戏[%s]更新失败", DisplayName(), "更新失败提示");
}

bool CFileUpdate::ApplyUpdateProgress(DWORD total, DWORD done, unsigned char status) {
  switch (status) {
    case STATUS_PROGRESS:
      // A report of a job that failed or was cancelled meanwhile shows nothing.
      if (m_PendingFiles.empty()) return true;
      ShowProgress("下载进度:%d%s", total, done);
      m_bBusy = true;
      return true;
    case STATUS_FAILED:
      // A failure after the job ended (or was cancelled) has nothing left to stop.
      if (!m_PendingFiles.empty()) FailUpdate();
      return true;
    case STATUS_DOWNLOADED: {
      if (m_PendingFiles.empty()) return true;  // the queue of a failed or cancelled job
      // The worker also finds its queue empty when it is quicker than the queueing of the next
      // file; the job is done when every file has arrived (a failure reports status 2).
      if (!module_install::AllStaged(m_PendingFiles)) return true;
      const std::vector<tagModuleFile> files = std::move(m_PendingFiles);
      m_PendingFiles.clear();
      if (!m_pGamesList || !module_install::InstallStagedFiles(files, *m_pGamesList)) {
        m_PendingFiles = files;
        FailUpdate();
        return true;
      }
      ApplyUpdateProgress(0xFFFF, 0xFFFF, STATUS_INSTALLED);
      return true;
    }
    case STATUS_INSTALLING:
      ShowProgress("安装进度:%d%s", total, done);
      m_bBusy = false;
      return true;
    case STATUS_INSTALLED: {
      m_bBusy = false;
      ShowUpdate(0, nullptr);
      // The hall refreshes the game's icon and carries on with the game that waited.
      ModuleInstalledEvent installed(m_Record);
      FireEvent(EVT_MODULE_INSTALLED, installed);
      ShowBox("游戏[%s]下载安装完成", DisplayName(), "游戏下载提示");
      return true;
    }
    case STATUS_CANCELLED:
      module_install::DiscardStagedFiles(m_PendingFiles);
      m_PendingFiles.clear();
      g_GlobalUnit.ShowMessageBox("您取消了更新", "取消提示", 1, -1);
      return true;
    default:
      return false;
  }
}
