#include "depict/sign_window.h"

#include <cstring>
#include <string>

#include "depict/md5_text.h"
#include "platform/win32/user/display/window_display.h"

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

constexpr char kSignClass[] = "QV_DepictSign";
constexpr int kSignWidth = 480;
constexpr int kSignHeight = 360;

LRESULT CALLBACK SignWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The class goes with the window: the library may be unloaded and loaded again, and a class left
// behind would name a window procedure that is no longer there.
HWND MakeSignWindow(HWND owner) {
  UnregisterClassA(kSignClass, nullptr);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &SignWindowProc;
  windowClass.lpszClassName = kSignClass;
  if (!RegisterClassA(&windowClass)) return nullptr;
  return CreateWindowExA(0, kSignClass, "", WS_POPUP, 0, 0, kSignWidth, kSignHeight, owner, nullptr, nullptr, nullptr);
}

}  // namespace

CSignWindow::CSignWindow(HWND owner) : m_Socket("报名连接", true), m_hWnd(MakeSignWindow(owner)) {}

CSignWindow::~CSignWindow() {
  m_Socket.CloseSocket();
  if (m_hWnd) DestroyWindow(m_hWnd);
  UnregisterClassA(kSignClass, nullptr);
}

bool CSignWindow::ShowSign(int showCommand) {
  if (showCommand == 0) m_Socket.CloseSocket();
  if (m_hWnd) ShowWindow(m_hWnd, showCommand);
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
  // The window is captioned with the match's name.
  if (m_hWnd) SetWindowTextA(m_hWnd, std::string(m_MatchInfo.szMatchName, strnlen(m_MatchInfo.szMatchName, sizeof m_MatchInfo.szMatchName)).c_str());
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

bool CSpanCircus::CreateSign(HWND owner) {
  if (!m_pWindow) m_pWindow = new CSignWindow(owner);
  return m_pWindow->GetWindow() != nullptr;
}

bool CSpanCircus::DestroySign() {
  delete m_pWindow;
  m_pWindow = nullptr;
  return true;
}

extern "C" ISpanCircus* CreateSpanCircus(HWND owner) {
  return g_SpanCircus.CreateSign(owner) ? &g_SpanCircus : nullptr;
}
