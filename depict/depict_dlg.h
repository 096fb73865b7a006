// The sign-up window: a skinned dialog showing one match (its figures, up to three entry options
// and its information page) with the buttons to sign up, withdraw or continue, and the connection
// "报名连接" over which it sends the one request of each of them and reads the one reply. What
// comes of it goes to the lobby through IItemDepict.
#pragma once

#include <memory>

#include "depict/notify_dlg.h"
#include "depict/sign_circus.h"
#include "depict/skin_radio.h"
#include "engine/events/event_set.h"
#include "engine/net/expand_socket.h"
#include "login/core/wb_host.h"
#include "login/skin/skin_button.h"
#include "login/skin/skin_dialog.h"

struct tagSignReply;

class CDepictDlg : public CSkinDialog, public ISignCircus, public NEngine::CEventSet {
 public:
  enum { IDD = 4015 };
  // The controls.
  static constexpr UINT kCloseButton = 1000;
  static constexpr UINT kSignButton = 1001;
  static constexpr UINT kNothingCommand = 1002;
  static constexpr UINT kSecondButton = 1003;
  static constexpr UINT kFirstOption = 1004;
  static constexpr int kOptions = 3;
  // The sign-up button's states.
  enum ButtonState { kStateSignUp = 1, kStateSignUpMember = 2, kStateSoon = 3, kStateRunning = 4, kStateEnded = 5,
                     kStateWithdraw = 6, kStateContinue = 7 };
  static constexpr uint16_t kNoGroupState = 0xFFFF;

  // The module whose resources hold the window's template and pictures.
  explicit CDepictDlg(HMODULE module);
  ~CDepictDlg() override;

  // ISignCircus.
  bool IsValid() override { return true; }
  bool ShowSign(int showCommand) override;
  bool Connect(const char* host, uint16_t port, int32_t matchId, const char* account, const char* key,
               uint8_t flag) override;
  bool SetMatchInfo(const tagSignMatchInfo* match) override;
  bool SetItemSink(IItemDepict* sink) override;
  bool SetSignText(const char*) override { return true; }
  bool MakeMD5(const char* text, char* out) override;

  // The sign-up button's picture and state (1 to 7), and the second button's.
  void SetButtonState(int state);
  // The entry options of the match's conditions; false without a sink or conditions.
  bool RefreshConditions();
  // A condition of type 5: a list of conditions that must all hold.
  bool CheckConditionList(uint16_t id, tagEnterOption* record);

  // The socket's events.
  NEngine::TResult OnSignConnect(const NEngine::SocketEvent& event);
  NEngine::TResult OnEnterForGameResult(const NEngine::SocketEvent& event);
  NEngine::TResult OnSignTimeOut(const NEngine::SocketEvent& event);
  NEngine::TResult OnSignClose(const NEngine::SocketEvent& event);

  // The buttons.
  void OnSignButton();
  void OnSecondButton();

  BOOL OnInitDialog() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnClose() override;
  BOOL OnCmdMsg(UINT id, int code) override;
  void OnOK() override {}
  void OnCancel() override {}

  // What the window shows and holds, for its owner and the tests.
  int GetButtonState() const { return m_nButtonState; }
  const char* GetUnmetNote() const { return m_szUnmetNote; }
  const char* GetPlayerLimit() const { return m_szPlayerLimit; }
  const char* GetPagePath() const { return m_szPagePath; }
  const tagEnterOption& GetOption(int index) const { return m_Options[index]; }
  CSkinButton& SignButton() { return m_btnSign; }
  CSkinButton& SecondButton() { return m_btnSecond; }
  CSkinButton& CloseButton() { return m_btnClose; }
  CSkinRadio& OptionRadio(int index) { return m_rdoOptions[index]; }
  CNotifyDlg& Notify() { return m_NotifyDlg; }
  NEngine::CExpandSocket& Socket() { return m_Socket; }
  const tagSignMatchInfo& MatchInfo() const { return m_MatchInfo; }

 private:
  // The sink's message box, if there is a sink.
  void Notice(const char* caption, const char* text);
  void ShowEnterStatus(bool show);
  // Sends "onConnect" with the six values.
  void SendSignRequest(const char* account, const char* key, int32_t matchId, int32_t optionId, int32_t operation);
  void OnSignDone(const tagSignReply& reply);
  void OnWithdrawDone(const tagSignReply& reply);
  // The connection failed to start: notice 61301 or 61302.
  void ConnectFailureNotice(int code);
  // The buttons and options at their places.
  void PlaceControls();
  void PaintHeader(CDC& dc);
  void PaintOptions(CDC& dc);

  HMODULE m_hModule;
  CSkinImage m_ImageBack;
  CSkinImage m_ImageIcons;
  CSkinButton m_btnClose, m_btnSign, m_btnSecond;
  CSkinRadio m_rdoOptions[kOptions];
  CNotifyDlg m_NotifyDlg;
  CFont m_Font13, m_Font12, m_FontBold;
  uint16_t m_wGroupState = kNoGroupState;
  char m_szMatchName[32] = {};
  char m_szDuration[32] = {};
  char m_szPlayerLimit[64] = {};
  char m_szSignCount[16] = {};
  char m_szPlayingCount[256] = {};
  char m_szMatchNumber[32] = {};
  char m_szUnmetNote[32] = {};
  char m_szPagePath[300] = {};
  tagEnterOption m_Options[kOptions];
  bool m_bGuest = false;
  IItemDepict* m_pItemSink = nullptr;
  HWND m_hPageHost = nullptr;
  CWBHost m_PageView;
  tagSignMatchInfo m_MatchInfo = {};
  NEngine::CExpandSocket m_Socket;
  bool m_bWithdrawPending = false;
  char m_szWithdrawAccount[32] = {};
  char m_szWithdrawKey[33] = {};
  int32_t m_nWithdrawMatchID = 0;
  char m_szNickName[32] = {};
  int m_nButtonState = kStateSignUp;
  bool m_bSilentWithdraw = false;
  // A request went out and its reply has not come.
  bool m_bAwaitingReply = false;
};
