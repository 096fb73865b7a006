// The connection that speaks the suite's framed message protocol: every message is one frame
// whose payload is a JSON object {"args": arguments, "func": name}; calls are built from a type
// string, and each received message fires the event named by its "func".
//
// Frame, little-endian: i32 magic 888, u32 payload length N, u8 version 10, u8 reserved 0,
// u16 kind (0xFFFF data, 175 client heartbeat, 191 server heartbeat), N payload bytes, i32 tail
// 999.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <utility>

#include <json/value.h>

#include "engine/events/event_args.h"
#include "engine/net/safe_byte_array.h"
#include "engine/net/tcp_socket.h"

namespace NEngine {

class CExpandSocket;

// The arguments of every event of a CExpandSocket: the socket and, for a received message, the
// whole message (null for the connection events).
class SocketEvent : public CObjectEvent<CExpandSocket> {
 public:
  SocketEvent() { m_strTypeName = "SocketEvent"; }
  explicit SocketEvent(CExpandSocket* socket) : CObjectEvent<CExpandSocket>(socket) { m_strTypeName = "SocketEvent"; }
  SocketEvent(CExpandSocket* socket, const Json::Value& value)
      : CObjectEvent<CExpandSocket>(socket), m_Value(value) {
    m_strTypeName = "SocketEvent";
  }
  SocketEvent(CExpandSocket* socket, Json::Value&& value)
      : CObjectEvent<CExpandSocket>(socket), m_Value(std::move(value)) {
    m_strTypeName = "SocketEvent";
  }

  Json::Value m_Value;
};

class CExpandSocket : public CTcpSocket {
 public:
  static const int32_t kFrameMagic = 888;
  static const int32_t kFrameTail = 999;
  static const uint8_t kFrameVersion = 10;
  static const uint16_t kKindData = 0xFFFF;
  static const uint16_t kKindClientHeart = 175;
  static const uint16_t kKindServerHeart = 191;
  static const uint32_t kFrameHeader = 12;
  static const uint32_t kFrameOverhead = 16;
  // The reader takes payloads up to this; the writer's frames fit a 16-bit count.
  static const uint32_t kMaxReadPayload = 153600;
  static const uint32_t kMaxWritePayload = 65535 - kFrameOverhead;
  static const uint32_t kReceiveChunk = 153616;
  // Reading a stream that never pauses gives way to the rest of the loop (its ticks, drawing)
  // after this many milliseconds, and resumes after them.
  static const DWORD kReadSliceMs = 8;

  explicit CExpandSocket(const char* name = nullptr, bool heartbeat = false);
  ~CExpandSocket() override;

  // Type string: "%s" for the name, then one conversion per argument ("%s" text, "%d" / "%ld"
  // 32-bit integer, "%c" character, "%f" double, "%l" 64-bit integer, "%b" bool), closed by
  // "%". False when the type string is unusable; true otherwise, whatever the send did.
  bool Call(const char* types, ...);
  bool CallV(const char* types, va_list arguments);
  bool CallJsonFunc(const char* name, const Json::Value& arguments);
  bool CallJson(const Json::Value& message);
  bool CallStr(const BaseString& text);

  LONG OnSocketRead(UINT wParam, LONG lParam) override;
  LONG OnSocketClose(UINT wParam, LONG lParam) override;
  LONG OnSocketConnect(UINT wParam, LONG lParam) override;
  LONG OnSocketAccept(UINT wParam, LONG lParam) override;
  void OnCallSerTimeOut() override;
  void OnLinkTimeOut() override;

 protected:
  bool OnSocketDatum(const char* text, DWORD length);

 protected:
  // Takes the next whole frame from the receive buffer into the packet buffer. False when none is
  // complete, or after a broken frame (then the buffer is dropped and the error shown; a bad
  // magic or an over-long payload also ends the connection, reported as a close).
  bool ExtractFrame();
  // Handles the whole frames of the receive buffer (all of them, or those that fit the read's
  // slice); false when a handler destroyed the socket.
  bool DispatchBuffered(bool wholeStream);
  bool HasWholeFrame() const;
  bool SliceSpent() const;
  bool FireSocketEvent(const BaseString& name, const SocketEvent& event);

  uint32_t m_dwBuffered;
  // The slice of loop time the reads share, and when the last read ended.
  DWORD m_dwSliceStart;
  DWORD m_dwLastReadEnd;
  CSafeByteArray m_RecvBuffer;
  CSafeByteArray m_PacketBuffer;
};

}  // namespace NEngine
