#include "engine/net/tcp_socket.h"

#include <cstring>

#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"

namespace NEngine {

namespace {

void ShowSocketError(const char* text) { MessageBoxA(nullptr, text, text, MB_OK); }

bool AddressText(const sockaddr_in& address, BaseString& text, unsigned short& port) {
  text = inet_ntoa(address.sin_addr);
  port = ntohs(address.sin_port);
  return true;
}

}  // namespace

CTcpSocket::CTcpSocket(const char* name, bool heartbeat)
    : m_enState(SOCKET_STATE_CLOSED),
      m_bHeartLink(heartbeat),
      m_nHeartTimer(0),
      m_nHeartCount(30),
      m_nHeartMiss(0),
      m_hSocket(INVALID_SOCKET),
      m_strName(name),
      m_nPendingBegin(0),
      m_bGatherPosted(false),
      m_bAwaitingWrite(false),
      m_nLinkSerial(0),
      m_bReadDeferred(false),
      m_bResumingRead(false),
      m_pAlive(std::make_shared<bool>(true)) {
  m_QVWnd.CreateWnd();
  m_QVWnd.m_CallBack.SetFunctor(new CMemberFunctionSlot<CTcpSocket, WndMsgEvent>(&CTcpSocket::MyWndProc, this));
}

CTcpSocket::~CTcpSocket() {
  *m_pAlive = false;
  CloseSocket();
  if (m_QVWnd.m_hWnd != nullptr) {
    DestroyWindow(m_QVWnd.m_hWnd);
    m_QVWnd.m_hWnd = nullptr;
  }
}

void CTcpSocket::TakeNotifications() {
  if (m_QVWnd.m_hWnd == nullptr) return;
  MSG msg;
  while (PeekMessageA(&msg, m_QVWnd.m_hWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool CTcpSocket::ConnectMesh(const char* host, unsigned short port) {
  if (m_hSocket != INVALID_SOCKET || m_enState != SOCKET_STATE_CLOSED) return false;
  if (host == nullptr) return false;
  hostent* found = gethostbyname(host);
  if (found == nullptr || found->h_addr_list == nullptr || found->h_addr == nullptr) return false;
  m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (m_hSocket == INVALID_SOCKET) {
    ShowSocketError("SOCKET创建失败");
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  std::memcpy(&address.sin_addr, found->h_addr, sizeof address.sin_addr);
  WSASetLastError(0);
  // FD_WRITE lets a frame the system could not take whole go out later.
  if (WSAAsyncSelect(m_hSocket, m_QVWnd.m_hWnd, kSocketMessage, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) ==
      SOCKET_ERROR) {
    ShowSocketError("绑定内部窗口错误");
    return false;
  }
  if (connect(m_hSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK) {
    ShowSocketError("网络连接错误");
    return false;
  }
  m_enState = SOCKET_STATE_CONNECTING;
  ++m_nLinkSerial;
  int receiveSize = 0x80000;
  int sendSize = 0x40000;
  setsockopt(m_hSocket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveSize), sizeof receiveSize);
  setsockopt(m_hSocket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendSize), sizeof sendSize);
  CheckHeartLink();
  m_nHeartMiss = 0;
  return true;
}

bool CTcpSocket::Listen(unsigned short port, const char* address, int backlog) {
  m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (m_hSocket == INVALID_SOCKET) {
    ShowSocketError("SOCKET创建失败");
    return false;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = (address != nullptr && *address != '\0') ? inet_addr(address) : htonl(INADDR_ANY);
  if (bind(m_hSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) == SOCKET_ERROR) return false;
  if (WSAAsyncSelect(m_hSocket, m_QVWnd.m_hWnd, kSocketMessage, FD_ACCEPT) == SOCKET_ERROR) return false;
  return listen(m_hSocket, backlog) != SOCKET_ERROR;
}

bool CTcpSocket::Accept(CTcpSocket& other) {
  if (m_hSocket == INVALID_SOCKET) return false;
  sockaddr_in peer{};
  int length = sizeof peer;
  SOCKET accepted = accept(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &length);
  if (accepted == INVALID_SOCKET) return false;
  other.CloseSocket();
  other.m_hSocket = accepted;
  if (WSAAsyncSelect(accepted, other.m_QVWnd.m_hWnd, kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE) ==
      SOCKET_ERROR) {
    ShowSocketError("绑定内部窗口错误");
    other.CloseSocket();
    return false;
  }
  other.m_enState = SOCKET_STATE_CONNECTED;
  ++other.m_nLinkSerial;
  return true;
}

bool CTcpSocket::CloseSocket() {
  m_enState = SOCKET_STATE_CLOSED;
  // What the owner sent just before closing still goes out, as it did when each call was sent
  // at once.
  if (m_hSocket != INVALID_SOCKET && !m_bAwaitingWrite) SendPending(SendFailure::kQuiet);
  if (m_hSocket != INVALID_SOCKET) {
    WSAAsyncSelect(m_hSocket, m_QVWnd.m_hWnd, 0, 0);
    closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
  }
  if (m_nHeartTimer != 0) KillTimer(m_QVWnd.m_hWnd, m_nHeartTimer);
  m_nHeartTimer = 0;
  m_bReadDeferred = false;
  m_PendingSend.SetSize(0);
  m_nPendingBegin = 0;
  m_bAwaitingWrite = false;
  return true;
}

bool CTcpSocket::GetSockName(BaseString& address, unsigned short& port) {
  sockaddr_in local{};
  int length = sizeof local;
  if (getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&local), &length) == SOCKET_ERROR) return false;
  return AddressText(local, address, port);
}

bool CTcpSocket::GetPeerName(BaseString& address, unsigned short& port) {
  sockaddr_in remote{};
  int length = sizeof remote;
  if (getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&remote), &length) == SOCKET_ERROR) return false;
  return AddressText(remote, address, port);
}

bool CTcpSocket::SendBuffer(void* data, unsigned short length) {
  if (data == nullptr && length > 0) return false;
  // A link that has ended (a heartbeat echoed after a failure closed it) takes nothing, quietly.
  if (m_hSocket == INVALID_SOCKET) return false;
  const uint32_t queued = m_PendingSend.GetSize();
  if (queued - m_nPendingBegin + length > kMaxPendingSend || !m_PendingSend.SetSize(queued + length)) {
    // A peer that has not taken 8 MiB is not reading: one box, and the link ends.
    FailConnection();
    ShowSocketError("发送数据失败!");
    return false;
  }
  if (length > 0) std::memcpy(m_PendingSend.GetData() + queued, data, length);
  // Bytes the system refused go first, on its write notification; these wait behind them.
  if (m_bAwaitingWrite) return true;
  if (PendingSendBytes() >= kMaxGatherBytes) return SendPending(SendFailure::kEndLinkWithBox);
  if (!m_bGatherPosted) {
    m_bGatherPosted = PostMessageA(m_QVWnd.m_hWnd, kSendGatheredMessage, 0, 0) != FALSE;
    if (!m_bGatherPosted) return SendPending(SendFailure::kEndLinkWithBox);
  }
  return true;
}

bool CTcpSocket::SendPending(SendFailure onFailure) {
  while (m_nPendingBegin < m_PendingSend.GetSize()) {
    const int n = send(m_hSocket, reinterpret_cast<const char*>(m_PendingSend.GetData() + m_nPendingBegin),
                       static_cast<int>(m_PendingSend.GetSize() - m_nPendingBegin), 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) {
        // What went out is dropped at once, so a peer that keeps the queue from ever draining
        // cannot make it hold more than the unsent bytes. The rest waits for FD_WRITE.
        DropSentBytes();
        m_bAwaitingWrite = true;
        return true;
      }
      m_PendingSend.SetSize(0);
      m_nPendingBegin = 0;
      if (onFailure == SendFailure::kEndLinkWithBox) {
        // Closed before the box, so nothing sent while it is up shows another.
        FailConnection();
        ShowSocketError("发送数据失败!");
      }
      // Otherwise the connection is gone and its close notification tells the owner.
      return false;
    }
    m_nPendingBegin += static_cast<uint32_t>(n);
  }
  DropSentBytes();
  return true;
}

void CTcpSocket::DropSentBytes() {
  const uint32_t unsent = m_PendingSend.GetSize() - m_nPendingBegin;
  if (unsent != 0 && m_nPendingBegin != 0) {
    std::memmove(m_PendingSend.GetData(), m_PendingSend.GetData() + m_nPendingBegin, unsent);
  }
  m_PendingSend.SetSize(unsent);
  m_nPendingBegin = 0;
}

void CTcpSocket::FailConnection() {
  if (m_hSocket == INVALID_SOCKET) return;
  // Nothing more goes out on a link that failed.
  m_PendingSend.SetSize(0);
  m_nPendingBegin = 0;
  CloseSocket();
  PostMessageA(m_QVWnd.m_hWnd, kLinkFailedMessage, m_nLinkSerial, 0);
}

void CTcpSocket::DeferRead() {
  if (m_bReadDeferred || m_hSocket == INVALID_SOCKET) return;
  m_bReadDeferred = PostMessageA(m_QVWnd.m_hWnd, kReadResumeMessage, 0, 0) != FALSE;
}

void CTcpSocket::CheckHeartLink() {
  if (!m_bHeartLink) return;
  m_nHeartCount = 30;
  m_nHeartTimer = SetTimer(m_QVWnd.m_hWnd, kHeartTimerId, 1000, nullptr);
}

TResult CTcpSocket::MyWndProc(const WndMsgEvent& event) {
  if (event.m_uMsg == kReadResumeMessage) {
    // A resumption posted before the connection closed or read everything finds nothing to do.
    if (!m_bReadDeferred) return TR_HANDLED;
    m_bReadDeferred = false;
    std::shared_ptr<bool> alive = m_pAlive;
    m_bResumingRead = true;
    OnSocketRead(static_cast<unsigned int>(m_hSocket), FD_READ);
    if (*alive) m_bResumingRead = false;
    return TR_HANDLED;
  }
  if (event.m_uMsg == kSendGatheredMessage) {
    m_bGatherPosted = false;
    if (m_hSocket != INVALID_SOCKET && !m_bAwaitingWrite) SendPending(SendFailure::kEndLinkWithBox);
    return TR_HANDLED;
  }
  if (event.m_uMsg == kLinkFailedMessage) {
    // Only the connection that failed: a new one may have been made meanwhile.
    if (m_hSocket == INVALID_SOCKET && event.m_wParam == m_nLinkSerial) OnSocketClose(0, 0);
    return TR_HANDLED;
  }
  if (event.m_uMsg == WM_TIMER) {
    if (m_nHeartTimer == 0 || event.m_wParam != m_nHeartTimer) return TR_HANDLED;
    std::shared_ptr<bool> alive = m_pAlive;
    if (--m_nHeartCount == 0) {
      m_nHeartCount = 30;
      OnCallSerTimeOut();
      if (!*alive) return TR_HANDLED;
      ++m_nHeartMiss;
    }
    if (m_nHeartMiss >= 2 && m_hSocket != INVALID_SOCKET) {
      KillTimer(m_QVWnd.m_hWnd, m_nHeartTimer);
      m_nHeartTimer = 0;
      CloseSocket();
      m_nHeartMiss = 0;
      OnLinkTimeOut();
    }
    return TR_HANDLED;
  }
  if (event.m_uMsg != kSocketMessage) return TR_UNHANDLED;
  // A notification queued before the socket was closed (or replaced) is not this connection's.
  if (m_hSocket == INVALID_SOCKET || static_cast<SOCKET>(event.m_wParam) != m_hSocket) return TR_HANDLED;
  const unsigned int wParam = static_cast<unsigned int>(event.m_wParam);
  const long lParam = static_cast<long>(event.m_lParam);
  const int error = WSAGETSELECTERROR(event.m_lParam);
  std::shared_ptr<bool> alive = m_pAlive;
  switch (WSAGETSELECTEVENT(event.m_lParam)) {
    case FD_READ:
      // Reading that gave way resumes from its timer, which takes this data too.
      if (!m_bReadDeferred) OnSocketRead(wParam, lParam);
      break;
    case FD_WRITE:
      m_bAwaitingWrite = false;
      SendPending(SendFailure::kQuiet);
      break;
    case FD_ACCEPT:
      OnSocketAccept(wParam, lParam);
      break;
    case FD_CONNECT:
      if (error == 0) {
        m_enState = SOCKET_STATE_CONNECTED;
      } else {
        CloseSocket();
        m_enState = SOCKET_STATE_CLOSED;
      }
      OnSocketConnect(wParam, lParam);
      break;
    case FD_CLOSE:
      // Take what is still queued before the connection goes (all of it: nothing reads later).
      m_bReadDeferred = false;
      OnSocketRead(0, 0);
      // A handler that closed or reopened the connection meanwhile has ended this one.
      if (!*alive || m_hSocket != static_cast<SOCKET>(event.m_wParam)) break;
      CloseSocket();
      OnSocketClose(wParam, lParam);
      break;
    default:
      break;
  }
  return TR_HANDLED;
}

}  // namespace NEngine
