#include "engine/net/expand_socket.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

#include <json/value.h>

#include "engine/events/event_names.h"
#include "engine/net/json_text.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace NEngine {

namespace {

// Every socket of the process reads through this one buffer (they all run on one thread).
uint8_t g_receiveScratch[CExpandSocket::kReceiveChunk + 1];

int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadUInt16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void WriteInt32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// One frame around payload (may be empty).
std::string BuildFrame(uint16_t kind, const char* payload, uint32_t length) {
  std::string frame(length + CExpandSocket::kFrameOverhead, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(&frame[0]);
  WriteInt32(p, static_cast<uint32_t>(CExpandSocket::kFrameMagic));
  WriteInt32(p + 4, length);
  p[8] = CExpandSocket::kFrameVersion;
  p[9] = 0;
  p[10] = static_cast<uint8_t>(kind);
  p[11] = static_cast<uint8_t>(kind >> 8);
  if (length) std::memcpy(p + CExpandSocket::kFrameHeader, payload, length);
  WriteInt32(p + CExpandSocket::kFrameHeader + length, static_cast<uint32_t>(CExpandSocket::kFrameTail));
  return frame;
}

void ShowFrameError(const char* text) { MessageBoxA(nullptr, text, text, MB_OK); }

void LogDropped(const BaseString& name, const char* why) {
  char line[512];
  std::snprintf(line, sizeof line, "CExpandSocket: message \"%.200s\" dropped: %.250s\r\n", name.c_str(), why);
  OutputDebugStringA(line);
}

// The names of the socket's own connection events: a peer must not be able to fire them.
bool IsConnectionEventName(const BaseString& name) {
  return name == SOCKET_CONNECT || name == SOCKET_CLOSE || name == SOCKET_ACCEPT || name == SOCKET_TIME_OUT;
}

}  // namespace

CExpandSocket::CExpandSocket(const char* name, bool heartbeat)
    : CTcpSocket(name, heartbeat), m_dwBuffered(0), m_dwSliceStart(0), m_dwLastReadEnd(0) {
  m_RecvBuffer.SetSize(1024);
  m_PacketBuffer.SetSize(1024);
}

CExpandSocket::~CExpandSocket() {
  m_RecvBuffer.Release();
  m_PacketBuffer.Release();
}

bool CExpandSocket::Call(const char* types, ...) {
  va_list arguments;
  va_start(arguments, types);
  const bool result = CallV(types, arguments);
  va_end(arguments);
  return result;
}

bool CExpandSocket::CallV(const char* types, va_list arguments) {
  if (types == nullptr) return false;
  const size_t length = std::strlen(types);
  if (length == 0 || types[0] != '%' || types[length - 1] != '%') return false;
  // A lone "%" both begins and ends; it names no function and takes nothing.
  const char* name = length >= 2 ? va_arg(arguments, const char*) : nullptr;
  Json::Value message(Json::objectValue);
  message["func"] = name ? name : "";
  bool anyConversion = false;
  Json::Value args(Json::arrayValue);
  size_t pos = 2;
  while (pos + 1 < length) {
    size_t next = pos + 1;
    while (next < length && types[next] != '%') ++next;
    if (next >= length) break;
    const std::string conversion(types + pos, next - pos);
    anyConversion = true;
    if (conversion == "%s") {
      const char* text = va_arg(arguments, const char*);
      args.append(text ? text : "");
    } else if (conversion == "%d" || conversion == "%ld") {
      args.append(static_cast<Json::Int>(va_arg(arguments, int)));
    } else if (conversion == "%c") {
      args.append(static_cast<Json::Int>(static_cast<signed char>(va_arg(arguments, int))));
    } else if (conversion == "%f") {
      args.append(va_arg(arguments, double));
    } else if (conversion == "%l") {
      args.append(static_cast<Json::Int64>(va_arg(arguments, long long)));
    } else if (conversion == "%b") {
      args.append((va_arg(arguments, int) & 0xff) != 0);
    }
    pos = next;
  }
  if (!anyConversion) {
    message["args"] = "";
  } else if (args.size() > 0) {
    message["args"] = args;
  }
  const std::string text = WriteCompactJson(message);
  CallStr(BaseString(text.data(), text.size()));
  return true;
}

bool CExpandSocket::CallJsonFunc(const char* name, const Json::Value& arguments) {
  Json::Value message(Json::objectValue);
  message["args"] = arguments;
  message["func"] = name ? name : "";
  const std::string text = WriteCompactJson(message);
  return CallStr(BaseString(text.data(), text.size()));
}

bool CExpandSocket::CallJson(const Json::Value& message) {
  const std::string text = WriteCompactJson(message);
  return CallStr(BaseString(text.data(), text.size()));
}

bool CExpandSocket::CallStr(const BaseString& text) {
  if (text.empty() || m_hSocket == INVALID_SOCKET || m_enState != SOCKET_STATE_CONNECTED) return false;
  // A longer payload cannot be framed whole: its length would not fit the send count.
  if (text.length() > kMaxWritePayload) return false;
  std::string frame = BuildFrame(kKindData, text.c_str(), static_cast<uint32_t>(text.length()));
  return SendBuffer(&frame[0], static_cast<unsigned short>(frame.size()));
}

bool CExpandSocket::ExtractFrame() {
  if (m_dwBuffered < 8) return false;
  const uint8_t* data = m_RecvBuffer.GetData();
  const char* error = nullptr;
  const uint32_t payload = static_cast<uint32_t>(ReadInt32(data + 4));
  if (ReadInt32(data) != kFrameMagic) {
    error = "数据包头错误";
  } else if (payload > kMaxReadPayload) {
    error = "数据包超长";
  } else if (m_dwBuffered < payload + kFrameOverhead) {
    return false;
  } else if (data[8] != kFrameVersion) {
    error = "数据包版本错误0";
  } else if (ReadInt32(data + kFrameHeader + payload) != kFrameTail) {
    error = "数据包尾错误";
  }
  if (error != nullptr) {
    // Dropped before the box: its nested loop may deliver this socket's next read.
    m_dwBuffered = 0;
    // Without a frame's start, or past a payload too long to take (its bytes follow), there is no
    // telling where the next frame begins: every later read would be another bad header, so the
    // connection ends as a failed one and its owner hears of it as of a dropped one.
    if (ReadInt32(data) != kFrameMagic || payload > kMaxReadPayload) FailConnection();
    ShowFrameError(error);
    return false;
  }
  const uint32_t frame = payload + kFrameOverhead;
  if (m_PacketBuffer.GetSize() < frame && !m_PacketBuffer.SetSize(frame + 1024)) {
    m_dwBuffered = 0;
    return false;
  }
  std::memcpy(m_PacketBuffer.GetData(), data, frame);
  std::memmove(m_RecvBuffer.GetData(), data + frame, m_dwBuffered - frame);
  m_dwBuffered -= frame;
  return true;
}

LONG CExpandSocket::OnSocketRead(UINT wParam, LONG) {
  // The close path (no socket named) takes everything now: nothing reads after it.
  const bool wholeStream = wParam == 0;
  const DWORD now = timeGetTime();
  // Reads that follow each other without a pause share one slice of the loop's time; a read
  // resumed after giving way starts a new one.
  if (ResumingRead() || now - m_dwLastReadEnd > kReadSliceMs) m_dwSliceStart = now;
  for (;;) {
    // A peer that sends without pause is read a frame's worth at a time, so the buffer never
    // holds more than two largest frames.
    bool drained = false;
    while (m_dwBuffered < kReceiveChunk) {
      const int got = recv(m_hSocket, reinterpret_cast<char*>(g_receiveScratch), static_cast<int>(kReceiveChunk), 0);
      if (got == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) return -1;
        drained = true;
        break;
      }
      if (got == 0) {
        drained = true;
        break;
      }
      const uint32_t needed = m_dwBuffered + static_cast<uint32_t>(got);
      if (m_RecvBuffer.GetSize() < needed && !m_RecvBuffer.SetSize(needed)) return -1;
      std::memcpy(m_RecvBuffer.GetData() + m_dwBuffered, g_receiveScratch, static_cast<size_t>(got));
      m_dwBuffered = needed;
    }
    const bool frames = HasWholeFrame();
    if (!DispatchBuffered(wholeStream)) return 0;
    // Whole frames are traffic; the bytes of a frame still incomplete are not, so a frame
    // dribbled slower than the heartbeat's time-out ends the link.
    if (frames) {
      TimeCountResult();
      TimeCountLogon();
    }
    m_dwLastReadEnd = timeGetTime();
    if (m_hSocket == INVALID_SOCKET) return 0;
    if (!wholeStream && SliceSpent()) {
      // What is left (frames buffered, bytes in the system) waits until the loop's due ticks
      // have run; a read that found the system empty is announced again by the system itself.
      if (HasWholeFrame() || !drained) DeferRead();
      return 0;
    }
    // The system had no more: its next data announces itself.
    if (drained) return 0;
  }
}

bool CExpandSocket::SliceSpent() const { return timeGetTime() - m_dwSliceStart >= kReadSliceMs; }

bool CExpandSocket::HasWholeFrame() const {
  if (m_dwBuffered < kFrameHeader) return false;
  const uint32_t payload = static_cast<uint32_t>(ReadInt32(m_RecvBuffer.GetData() + 4));
  // A broken header counts as one: its handling is the extraction's.
  return ReadInt32(m_RecvBuffer.GetData()) != kFrameMagic || payload > kMaxReadPayload ||
         m_dwBuffered >= payload + kFrameOverhead;
}

bool CExpandSocket::DispatchBuffered(bool wholeStream) {
  std::shared_ptr<bool> alive = AliveToken();
  while (ExtractFrame()) {
    uint8_t* packet = m_PacketBuffer.GetData();
    const uint16_t kind = ReadUInt16(packet + 10);
    const uint32_t payload = static_cast<uint32_t>(ReadInt32(packet + 4));
    if (kind == kKindServerHeart) {
      // Every server heartbeat is answered with its first 16 bytes, whatever it carries.
      SendBuffer(packet, static_cast<unsigned short>(kFrameOverhead));
    } else if (kind == kKindData) {
      packet[kFrameHeader + payload] = 0;
      OnSocketDatum(reinterpret_cast<const char*>(packet + kFrameHeader), payload);
      // A handler may have destroyed this socket.
      if (!*alive) return false;
    }
    if (!wholeStream && SliceSpent()) break;
  }
  return true;
}

bool CExpandSocket::OnSocketDatum(const char* text, DWORD length) {
  if (text == nullptr || length == 0 || strnlen(text, length) != length) return false;
  Json::Value message;
  if (!ParseJsonText(text, length, message) || !message.isObject()) return false;
  static const char kFunc[] = "func";
  const Json::Value* func = message.find(kFunc, kFunc + sizeof(kFunc) - 1);
  if (func == nullptr || !func->isString()) return false;
  const char* begin = nullptr;
  const char* end = nullptr;
  func->getString(&begin, &end);
  const BaseString name(begin, static_cast<size_t>(end - begin));
  if (name.empty()) return false;
  if (IsConnectionEventName(name)) {
    LogDropped(name, "a peer may not fire a connection event");
    return false;
  }
  return FireSocketEvent(name, SocketEvent(this, std::move(message)));
}

// A handler's failure ends with its message: a wrongly typed field from the peer must not end
// the program.
bool CExpandSocket::FireSocketEvent(const BaseString& name, const SocketEvent& event) {
  try {
    FireEvent(name, event);
    return true;
  } catch (const Json::LogicError& error) {
    ShowJsonTypeError("OnSocketDatum", error.what(), __FILE__, __LINE__);
    LogDropped(name, error.what());
  } catch (const std::bad_cast& error) {
    LogDropped(name, error.what());
  } catch (const std::exception& error) {
    LogDropped(name, error.what());
  }
  return false;
}

LONG CExpandSocket::OnSocketConnect(UINT, LONG) {
  m_dwBuffered = 0;
  FireSocketEvent(SOCKET_CONNECT, SocketEvent(this));
  return 0;
}

LONG CExpandSocket::OnSocketClose(UINT, LONG) {
  FireSocketEvent(SOCKET_CLOSE, SocketEvent(this));
  return 0;
}

LONG CExpandSocket::OnSocketAccept(UINT, LONG) {
  FireSocketEvent(SOCKET_ACCEPT, SocketEvent(this));
  return 0;
}

void CExpandSocket::OnCallSerTimeOut() {
  OutputDebugStringA(":客户端发送CTOS心跳包\r\n");
  std::string frame = BuildFrame(kKindClientHeart, nullptr, 0);
  SendBuffer(&frame[0], static_cast<unsigned short>(frame.size()));
}

void CExpandSocket::OnLinkTimeOut() { FireSocketEvent(SOCKET_TIME_OUT, SocketEvent(this)); }

}  // namespace NEngine
