// Login's main window: the account and password boxes, the buttons, the progress bar, the status
// and version lines and the embedded login page, over a skinned dialog. It runs the self-update
// when it opens (login_frame_update.cpp) and hands the account over to the lobby
// (login_frame_lobby.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "login/app/close_task.h"
#include "login/app/hint_notify.h"
#include "login/core/download_sink.h"
#include "login/core/sound_parse.h"
#include "login/core/wb_host.h"
#include "login/lobby/pipe_connect.h"
#include "login/skin/skin_button.h"
#include "login/skin/skin_combo_box.h"
#include "login/skin/skin_controls.h"
#include "login/update/hall_manifest.h"
#include "login/update/unlink_socket.h"

class CLoginFrame : public CSkinDialog,
                    public IDownInfoSink,
                    public IConnectSink,
                    public IEditInputSink,
                    public IUnlinkSocketSink,
                    public IParseSink {
 public:
  enum { IDD = 171 };
  // Timers.
  static constexpr UINT_PTR kNextDownloadTimer = 1002;
  static constexpr UINT_PTR kCloseTimer = 1004;
  static constexpr UINT_PTR kReplyTimer = 1006;
  // The lobby's answer is awaited this long; the test switch QV_LOGIN_REPLY_MS (decimal
  // milliseconds, 1 to 15000) shortens the wait for the end-to-end runs.
  static constexpr UINT kReplyTimeoutMs = 15000;
  static UINT ReplyTimeoutMs();
  // The workers' reports, posted from their threads to the window's.
  static constexpr UINT kWorkerProgressMessage = WM_USER + 101;
  static constexpr UINT kDownloadFinishedMessage = WM_USER + 102;
  static constexpr UINT kParseFinishedMessage = WM_USER + 103;
  // The manifest fetch starts once the window is up, and its result comes back from the fetch's
  // thread.
  static constexpr UINT kStartFetchMessage = WM_USER + 104;
  static constexpr UINT kHallXmlFetchedMessage = WM_USER + 105;

  CLoginFrame(bool noUpdate, bool isLogin1Copy, const char* windowName, bool loggedElsewhere);
  ~CLoginFrame() override;

  void ShowHint(LPCSTR message, LPCSTR caption, UINT flags);
  // kind 2: the text as it is; kind 1: "正在更新%s"; others nothing.
  void SetStatusText(LPCSTR text, int kind);

  // Commands and reactions, callable by tests as the window's messages call them.
  void OnLogin();
  void OnGuest();
  void StartLobby();
  LRESULT OnPipeCreated();
  LRESULT OnPipeNotify();
  void SendAccount();
  void SendGuest();
  void LoadAccounts();
  void SaveAccount(const AccountOption& returned);

  // Self-update steps.
  bool CheckFiles(const char* setupLibraryPath);
  bool IsItemCurrent(tagItemInfo& item);
  void DownloadNext(const char* folder);
  void MakeFolders(const char* folder);
  void ReadWebConfig();

  // IDownInfoSink, IConnectSink, IEditInputSink, IUnlinkSocketSink, IParseSink
  void OnDownProgress(DWORD done, DWORD total) override;
  void OnDownFinish(int status, BYTE index) override;
  void OnConnectData(DWORD code, const void* data, int size) override;
  void OnAccountSelect(LPCSTR text, int row) override;
  void OnAccountDelete(LPCSTR text, int row) override;
  void OnHallXml(DWORD code, const char* data, int length) override;
  void OnParseFinish() override;
  void OnParseProgress(DWORD done, DWORD total) override;

  // CSkinDialog
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  void OnOK() override;
  void OnCancel() override {}
  void PostNcDestroy() override;

  // State the tests look at.
  bool LoginExeDownloaded() const { return m_bLoginExeDownloaded; }
  bool UpdateDone() const { return m_bUpdateDone; }
  const std::vector<tagItemInfo>& Items() const { return m_arrItemInfo; }
  const std::vector<AccountOption>& Accounts() const { return m_arrAccounts; }
  DWORD LobbyProcessId() const { return m_dwLobbyProcess; }
  CHintNotify& Hint() { return m_HintNotify; }

 private:
  void RunStartSequence();
  void EnableLoginButtons(bool login, bool guest);
  // Puts the finished download in place when it is the file the manifest names.
  void InstallDownloaded();
  void OnWorkerProgress(DWORD done, DWORD total);
  void OnDownloadFinished();
  void OnParseFinished();
  // Keeps the fetched manifest as "Hall.xml" in the program folder.
  void KeepManifest(const char* data, int length);
  // The update's end, after the downloads or after the extraction of gameinfo.zip.
  void FinishUpdate(bool afterExtraction);
  // The end of the update's status line: up to date, or the failure notice when a file did not
  // arrive whole (the old one stays and the player goes on with it).
  void ShowUpdateOutcome();
  void HandOverToNewLogin(bool afterExtraction);
  void CancelPeer();
  void FailAnswer(const char* message, const char* caption);
  std::string HallNotice(int number) const;
  void WriteAccountFile();
  void FillAccountBox();
  void ShowVersion();
  std::string ProgramFolder() const;
  std::string CurrentFolder() const;

  // Controls.
  CSkinComboBox m_cbAccount;
  CSkinEdit m_edPassword;
  CSkinCheck m_chkRemember;
  CSkinProgress m_Progress;
  CSkinButton m_btnClose, m_btnMinimize, m_btnRegister, m_btnForgot;
  CSkinButtonEx m_btnLogin;
  CSkinButton m_btnGuest;
  CSkinStatic m_stStatus, m_stVersion;

  // The manifest, the saved accounts and the flags.
  std::vector<tagItemInfo> m_arrItemInfo;
  std::vector<tagKeyBlock> m_arrKeyBlock;
  std::vector<AccountOption> m_arrAccounts;
  bool m_bNoUpdate;
  bool m_bLoginExeDownloaded = false;
  bool m_bIsLogin1Copy;
  bool m_bGuest = false;
  bool m_bLoggedElsewhere;
  bool m_bUpdateDone = false;
  bool m_bUpdateFailed = false;

  CWnd m_wndBrowserHost;
  CWBHost m_WBHost;
  CSoundParse m_SoundParse;
  CDownloadSink m_DownloadSink;
  CHintNotify m_HintNotify;
  CPipeConnect m_PipeConnect;
  CUnLinkSocket m_UnLinkSocket;
  CFont m_TextFont, m_BoxFont;
  int m_nLobbyCount = 0;
  char m_szAccount[32] = {};
  char m_szPassword[33] = {};
  char m_szLogXml[260] = {};
  char m_szForgetPwdXml[260] = {};
  char m_szRegestAccXml[260] = {};
  std::string m_strWindowName;
  char m_szHallXmlPath[260] = {};
  char m_szSetupPath[260] = {};

  // The lobby process this Login started: only its window is a peer.
  DWORD m_dwLobbyProcess = 0;
  // The download under way: its item, its temporary file and its target.
  int m_nDownloading = -1;
  std::string m_strDownloadTemp, m_strDownloadTarget;
};
