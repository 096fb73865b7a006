// The game-module updater: a small modal dialog that asks whether to download or update a game's
// module, queues the module's files on the engine's download worker, shows the progress the
// worker reports and, when every file is in and verified, installs them, tells the user and lets
// the hall carry on (it fires EVT_MODULE_INSTALLED with the game's record).
//
// The worker reports on its own thread; each report is posted to the UI thread, where the
// dialog's widgets change. Files download to staging names and replace the installed module only
// when Games.xml vouches for every one of them (see module_install.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/game_timer.h"
#include "engine/net/down_thread.h"
#include "engine/net/update_sink.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/process_bar.h"
#include "parlor/app/common/ui_thread_post.h"
#include "parlor/rooms/idler_records.h"
#include "parlor/rooms/modules/module_install.h"

class CGamesXml;

// Fired by the updater once a module is installed; the hall carries on with the game.
constexpr char EVT_MODULE_INSTALLED[] = "EVT_MODULE_INSTALLED";

class ModuleInstalledEvent : public NEngine::CEventArgs {
 public:
  explicit ModuleInstalledEvent(const tagGameItem& game) : m_Game(game) {
    m_strTypeName = "ModuleInstalledEvent";
  }
  tagGameItem m_Game;
};

class CFileUpdate : public NEngine::CDxContainer, public NEngine::CGameTimer, public IUpdateSink {
 public:
  // The worker's statuses; 4 and 5 are the updater's own.
  enum : unsigned char {
    STATUS_PROGRESS = 1,
    STATUS_FAILED = 2,
    STATUS_DOWNLOADED = 3,
    STATUS_INSTALLING = 4,
    STATUS_INSTALLED = 5,
    STATUS_CANCELLED = 6,
  };

  CFileUpdate();
  ~CFileUpdate() override;
  CFileUpdate(const CFileUpdate&) = delete;
  CFileUpdate& operator=(const CFileUpdate&) = delete;

  // IUnknownEx. The updater is a member of the hall and is never deleted through Release.
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override;

  // IUpdateSink, called on the worker's thread: the report is posted to the UI thread. False for
  // an unknown status.
  bool OnUpdateProgress(DWORD total, DWORD done, unsigned char status) override;
  bool OnUpdateStart(const char* item, unsigned char kind) override;

  // Builds the dialog once.
  void InitFileUpdate();
  // False for a null record; else keeps the parts and a copy of the record.
  bool SetUpdateItem(const tagGameItem* record, uint8_t parts);
  // Bit 1 asks to download, bit 2 to update (bit 2 wins); 0 hides the dialog.
  void ShowUpdate(uint8_t mode, const char* name);
  // The games list whose base and digests the downloads use; not owned.
  void SetGamesList(const CGamesXml* list) { m_pGamesList = list; }

  NEngine::TResult OnCancel(const NEngine::CEventArgs& args);
  NEngine::TResult OnInsure(const NEngine::CEventArgs& args);

  // The reports as the UI thread applies them.
  bool ApplyUpdateProgress(DWORD total, DWORD done, unsigned char status);
  bool ApplyUpdateStart(const char* item, unsigned char kind);

  bool IsBusy() const { return m_bBusy; }
  uint8_t GetParts() const { return m_cbParts; }
  const tagGameItem& GetRecord() const { return m_Record; }
  const std::vector<tagModuleFile>& GetPendingFiles() const { return m_PendingFiles; }
  const BaseString& GetTitle() const { return m_txtTitle.GetText(); }
  const BaseString& GetPrompt() const { return m_txtPrompt.GetText(); }
  const BaseString& GetProgressText() const { return m_txtProgress.GetText(); }
  NEngine::CButton& GetOkButton() { return m_btnOk; }
  NEngine::CButton& GetCancelButton() { return m_btnCancel; }
  NEngine::CProcessBar& GetProgressBar() { return m_ProgressBar; }
  CUiThreadPost& GetUiPost() { return m_UiPost; }

 private:
  // The failure of a download or of its verification: the worker stops, the staged files go.
  void FailUpdate();
  // "[name]" texts need the record's display name terminated.
  const char* DisplayName() const;
  void ShowProgress(const char* form, DWORD total, DWORD done);

  bool m_bBusy = false;
  uint8_t m_cbParts = 0;
  char m_szUrl[MAX_PATH] = {};
  char m_szLocal[MAX_PATH] = {};
  char m_szModule[32] = {};
  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnCancel;
  NEngine::CButton m_btnOk;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxText m_txtPrompt;
  NEngine::CDxText m_txtProgress;
  NEngine::CProcessBar m_ProgressBar;
  tagGameItem m_Record = {};
  char m_szDisplayName[65] = {};
  const CGamesXml* m_pGamesList = nullptr;
  // The files of the download in progress; empty when none is.
  std::vector<tagModuleFile> m_PendingFiles;
  // Before the worker: it outlives the worker, which posts to it until it has stopped.
  CUiThreadPost m_UiPost;
  CDownThread m_DownThread;
};
