// The sign-up component's window object (first version: the connection to the sign-up server
// and the digest; the dialog itself comes later) and its application object.
#pragma once

#include "depict/sign_circus.h"
#include "engine/net/expand_socket.h"
#include "engine/net/expand_socket.h"

class CSignWindow : public ISignCircus {
 public:
  CSignWindow();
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

 private:
  NEngine::CExpandSocket m_Socket;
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
