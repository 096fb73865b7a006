// The sign-up component's window object (first version: its window, captioned with the match
// name, the connection to the sign-up server and the digest; the dialog's controls come later)
// and its application object.
#pragma once

#include "depict/sign_circus.h"
#include "engine/net/expand_socket.h"
#include "platform/win32/user/window.h"

class CSignWindow : public ISignCircus {
 public:
  // The window is made hidden, owned by the lobby's window.
  explicit CSignWindow(HWND owner = nullptr);
  virtual ~CSignWindow();
  CSignWindow(const CSignWindow&) = delete;
  CSignWindow& operator=(const CSignWindow&) = delete;

  bool IsValid() override { return true; }
  bool ShowSign(int showCommand) override;
  bool Connect(const char* host, uint16_t port, int32_t matchId, const char* account, const char* key,
               uint8_t flag) override;
  bool SetMatchInfo(const tagSignMatchInfo* match) override;
  bool SetItemSink(IItemDepict* sink) override;
  bool SetSignText(const char*) override { return true; }
  bool MakeMD5(const char* text, char* out) override;

  const char* GetSignAccount() const { return m_szAccount; }
  int32_t GetMatchID() const { return m_nMatchID; }
  NEngine::CExpandSocket& GetSocket() { return m_Socket; }
  HWND GetWindow() const { return m_hWnd; }
  const tagSignMatchInfo& GetMatchInfo() const { return m_MatchInfo; }

 private:
  NEngine::CExpandSocket m_Socket;
  HWND m_hWnd = nullptr;
  IItemDepict* m_pItemSink = nullptr;
  tagSignMatchInfo m_MatchInfo = {};
  char m_szAccount[32] = {};
  char m_szKey[33] = {};
  int32_t m_nMatchID = 0;
  uint8_t m_cbFlag = 0;
};

class CSpanCircus : public ISpanCircus {
 public:
  CSpanCircus() = default;
  virtual ~CSpanCircus() { DestroySign(); }
  CSpanCircus(const CSpanCircus&) = delete;
  CSpanCircus& operator=(const CSpanCircus&) = delete;

  // Creates the window once.
  bool CreateSign(HWND owner);
  bool DestroySign() override;
  ISignCircus* GetSignCircus() override { return m_pWindow; }

 private:
  CSignWindow* m_pWindow = nullptr;
};

// The component's one export: makes the window once and hands out the application object.
extern "C" ISpanCircus* CreateSpanCircus(HWND owner);
