#include "depict/sign_window.h"

#include <cstring>

#include "depict/md5_text.h"

namespace {

// Copies text into a fixed field, cut to it and always terminated.
template <size_t N>
void CopyField(char (&out)[N], const char* text) {
  const size_t length = text ? strnlen(text, N - 1) : 0;
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
}

// The component's one application object.
CSpanCircus g_SpanCircus;

}  // namespace

CSignWindow::CSignWindow() : m_Socket("报名连接", true) {}

CSignWindow::~CSignWindow() { m_Socket.CloseSocket(); }

bool CSignWindow::ShowSign(int showCommand) {
  if (showCommand == 0) m_Socket.CloseSocket();
  return true;
}

bool CSignWindow::Connect(const char* host, uint16_t port, int32_t matchId, const char* account, const char* key,
                          uint8_t flag) {
  CopyField(m_szAccount, account);
  CopyField(m_szKey, key);
  m_nMatchID = matchId;
  m_cbFlag = flag;
  m_Socket.CloseSocket();
  if (!host || !*host) return false;
  return m_Socket.ConnectMesh(host, port);
}

bool CSignWindow::SetMatchInfo(const tagSignMatchInfo* match) {
  if (!match) return false;
  m_MatchInfo = *match;
  return true;
}

bool CSignWindow::SetItemSink(IItemDepict* sink) {
  if (!sink) return false;
  m_pItemSink = sink;
  return true;
}

bool CSignWindow::MakeMD5(const char* text, char* out) {
  if (!text || !out) return false;
  depict::Md5Hex(text, std::strlen(text), out);
  return true;
}

bool CSpanCircus::CreateSign(HWND) {
  if (!m_pWindow) m_pWindow = new CSignWindow;
  return true;
}

bool CSpanCircus::DestroySign() {
  delete m_pWindow;
  m_pWindow = nullptr;
  return true;
}

extern "C" ISpanCircus* CreateSpanCircus(HWND owner) {
  return g_SpanCircus.CreateSign(owner) ? &g_SpanCircus : nullptr;
}
