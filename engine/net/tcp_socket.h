// A TCP connection without a thread of its own: Windows Sockets reports its events as messages to
// the socket's hidden window, and a one-second timer of that window keeps the heartbeat.
// Everything runs on the thread that created the socket, inside its message loop.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/base_string.h"
#include "engine/events/event_set.h"
#include "engine/net/qv_wnd.h"
#include "engine/net/safe_byte_array.h"
#include "platform/winsock/winsock.h"

namespace NEngine {

enum enStateSocket {
  SOCKET_STATE_CLOSED = 0,
  SOCKET_STATE_CONNECTING = 1,
  SOCKET_STATE_CONNECTED = 2,
};

class CTcpSocket : public CEventSet {
 public:
  // The window message of socket notifications and the heartbeat timer's id.
  static const UINT kSocketMessage = 1034;
  static const UINT_PTR kHeartTimerId = 1379;
  // Frames the system could not take wait in memory up to this many unsent bytes; a peer that
  // reads nothing for this long is not given more.
  static const uint32_t kMaxPendingSend = 8u << 20;
  // Ends a connection that cannot go on (its peer stopped reading, its stream lost step): the
  // owner hears of it as of a dropped connection, after the failing call has returned.
  static const UINT kLinkFailedMessage = kSocketMessage + 1;
  // Resumes reading that gave way to the rest of the loop: posted, so the read goes on as soon
  // as the engine's loop has run its due tick (it runs one before the next message whenever one
  // is due), not a timer's period later.
  static const UINT kReadResumeMessage = kSocketMessage + 3;
  // Sends the bytes gathered while the loop ran its turn: the calls of one turn go out in one
  // system call rather than one each.
  static const UINT kSendGatheredMessage = kSocketMessage + 2;
  // Gathered bytes past this go out at once, so a large burst is not held in memory whole.
  static const uint32_t kMaxGatherBytes = 64u << 10;

  explicit CTcpSocket(const char* name = nullptr, bool heartbeat = false);
  ~CTcpSocket() override;
  CTcpSocket(const CTcpSocket&) = delete;
  CTcpSocket& operator=(const CTcpSocket&) = delete;

  // Slots 9-14.
  virtual LONG OnSocketRead(UINT wParam, LONG lParam) = 0;
  virtual LONG OnSocketClose(UINT wParam, LONG lParam) = 0;
  virtual LONG OnSocketConnect(UINT wParam, LONG lParam) = 0;
  virtual LONG OnSocketAccept(UINT wParam, LONG lParam) = 0;
  virtual void OnCallSerTimeOut() = 0;
  virtual void OnLinkTimeOut() = 0;

  // Starts a non-blocking connect; true while it is under way (state 1). Its outcome arrives as
  // OnSocketConnect.
  bool ConnectMesh(const char* host, unsigned short port);
  bool Listen(unsigned short port, const char* address, int backlog);
  bool Accept(CTcpSocket& other);
  // Closes without firing anything. Always true.
  bool CloseSocket();
  enStateSocket GetConnectState() const { return m_enState; }
  // Handles what waits in the queue for this socket now (its connection's outcome, the bytes
  // gathered for sending, its timers), ahead of the loop.
  void TakeNotifications();
  bool GetSockName(BaseString& address, unsigned short& port);
  bool GetPeerName(BaseString& address, unsigned short& port);

  const BaseString& GetName() const { return m_strName; }

 protected:
  // Queues the bytes behind those already waiting; they go out, in order and whole, once the loop
  // has finished its turn (sooner past kMaxGatherBytes), and what the system cannot take then,
  // when the socket can write again. False when the link has ended, or when it ends here because
  // the send failed or the queue is full (one box, the owner hears of a dropped connection).
  bool SendBuffer(void* data, unsigned short length);
  TResult MyWndProc(const WndMsgEvent& event);
  void CheckHeartLink();
  void TimeCountResult() { m_nHeartCount = 30; }
  void TimeCountLogon() { m_nHeartMiss = 0; }
  // Closes the connection now and fires "SOCKET_CLOSE" (OnSocketClose) from the loop, as when the
  // peer drops it: nothing more is sent or read, and a caller in the middle of a send or a read
  // is not re-entered.
  void FailConnection();
  // Reading stops here and resumes from a posted message, once the loop's due tick (drawing
  // among it) has run; read notifications meanwhile are left to the resumed read.
  void DeferRead();
  bool ReadDeferred() const { return m_bReadDeferred; }
  // True inside the read that resumes after DeferRead.
  bool ResumingRead() const { return m_bResumingRead; }
  // Shared with whoever is running on this socket's behalf: false once the socket is destroyed,
  // so code that fired an event can tell whether its object still exists.
  std::shared_ptr<bool> AliveToken() const { return m_pAlive; }
  // The bytes waiting to be sent, and the memory held for them.
  uint32_t PendingSendBytes() const { return m_PendingSend.GetSize() - m_nPendingBegin; }
  uint32_t PendingSendCapacity() const { return m_PendingSend.GetCapacity(); }

  enStateSocket m_enState;
  CQVWnd m_QVWnd;
  bool m_bHeartLink;
  UINT_PTR m_nHeartTimer;
  int32_t m_nHeartCount;
  uint32_t m_nHeartMiss;
  SOCKET m_hSocket;
  BaseString m_strName;

 private:
  // Hands the queue to the system until it takes no more. A failure of the owner's sends ends the
  // link with the box; on the write notification the close notification tells the owner.
  enum class SendFailure { kEndLinkWithBox, kQuiet };
  bool SendPending(SendFailure onFailure);
  // Moves the unsent bytes to the front of the queue and lets the sent ones go.
  void DropSentBytes();

  // Bytes of frames that the system could not take yet.
  CSafeByteArray m_PendingSend;
  uint32_t m_nPendingBegin;
  // A send-gathered message is on its way, and the system has refused bytes until its write
  // notification (the queue then waits for that).
  bool m_bGatherPosted;
  bool m_bAwaitingWrite;
  // Counts the connections this object made or accepted, so a failure posted for one of them
  // never ends the next.
  uint32_t m_nLinkSerial;
  bool m_bReadDeferred;
  bool m_bResumingRead;
  std::shared_ptr<bool> m_pAlive;
};

}  // namespace NEngine
