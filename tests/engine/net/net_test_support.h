// Helpers of the socket and download tests: running the message loop until something happened,
// scratch folders, the test bed's record files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "engine/net/expand_socket.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"

namespace qvtest {

// Runs the loop until done() holds; false when a guard of 60 s ran out first (a bound for a hang,
// generous for a machine running every test at once). done() is also
// asked every 20 ms, for conditions that change outside this loop (a server's record file).
inline bool PumpUntil(const std::function<bool()>& done) {
  if (done()) return true;
  const UINT_PTR guard = SetTimer(nullptr, 0, 60000, nullptr);
  const UINT_PTR poll = SetTimer(nullptr, 0, 20, nullptr);
  MSG msg;
  bool ok = false;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == guard) break;
    DispatchMessageA(&msg);
    if (done()) {
      ok = true;
      break;
    }
  }
  KillTimer(nullptr, poll);
  KillTimer(nullptr, guard);
  return ok;
}

// Handles what the loop has now.
inline void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The scratch folders of this process go when it ends (not when a child it forked ends).
inline void RemoveAtExit(const std::string& folder) {
  static std::vector<std::string>* folders = nullptr;
  static pid_t owner = 0;
  if (!folders) {
    folders = new std::vector<std::string>;
    owner = getpid();
    std::atexit([] {
      if (getpid() != owner) return;
      std::error_code ignored;
      for (const std::string& each : *folders) std::filesystem::remove_all(each, ignored);
    });
  }
  folders->push_back(folder);
}

// A folder of the running test's own. The process id keeps apart two runs of the same test at
// the same time (another build's suite on the same machine): one would empty the other's folder.
inline std::string ScratchFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = ::testing::TempDir() + "qvnet_" + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(getpid());
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  RemoveAtExit(folder);
  return folder;
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The records of a test bed server's --record file (one JSON object a line).
inline std::vector<Json::Value> ReadRecords(const std::string& path) {
  std::vector<Json::Value> records;
  std::istringstream lines(ReadText(path));
  std::string line;
  Json::CharReaderBuilder builder;
  while (std::getline(lines, line)) {
    Json::Value record;
    std::string errors;
    std::istringstream one(line);
    if (Json::parseFromStream(builder, one, &record, &errors)) records.push_back(record);
  }
  return records;
}

inline std::vector<Json::Value> RecordsOfType(const std::string& path, const std::string& type) {
  std::vector<Json::Value> out;
  for (const Json::Value& r : ReadRecords(path)) {
    if (r["type"].asString() == type) out.push_back(r);
  }
  return out;
}

// One frame as the protocol writes it.
inline std::string Frame(const std::string& payload, uint16_t kind = 0xFFFF, uint32_t magic = 888,
                         uint8_t version = 10, uint32_t tail = 999, int64_t declared = -1) {
  auto le32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  std::string frame = le32(magic) + le32(declared < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(declared));
  frame += static_cast<char>(version);
  frame += '\0';
  frame += static_cast<char>(kind & 0xff);
  frame += static_cast<char>(kind >> 8);
  return frame + payload + le32(tail);
}

// A plain blocking peer on the loopback interface, for tests that shape or check the bytes
// themselves: its work runs on a thread of its own once a client connects.
class LoopbackPeer {
 public:
  // A receive buffer size other than 0 keeps what the system holds for the peer small.
  explicit LoopbackPeer(int receiveBuffer = 0) {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (receiveBuffer > 0) {
      setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    int length = sizeof local;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
  }
  ~LoopbackPeer() { Stop(); }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return port_; }

  void Run(std::function<void(SOCKET)> work) {
    thread_ = std::thread([this, work] {
      const SOCKET connection = accept(listener_, nullptr, nullptr);
      if (connection == INVALID_SOCKET) return;
      connection_ = connection;
      work(connection);
      done_ = true;
    });
  }
  bool done() const { return done_; }

  // Ends whatever the work still waits for, then waits for the work.
  void Stop() {
    shutdown(listener_, SD_BOTH);
    if (connection_ != INVALID_SOCKET) shutdown(connection_, SD_BOTH);
    if (thread_.joinable()) thread_.join();
    if (connection_ != INVALID_SOCKET) closesocket(connection_);
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    connection_ = INVALID_SOCKET;
    listener_ = INVALID_SOCKET;
  }

  // Blocking helpers for the work: false when the connection ended first.
  static bool SendAll(SOCKET s, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const int n = send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  static bool ReceiveExactly(SOCKET s, size_t count, std::string* bytes) {
    bytes->assign(count, '\0');
    size_t done = 0;
    while (done < count) {
      const int n = recv(s, &(*bytes)[done], static_cast<int>(count - done), 0);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<SOCKET> connection_{INVALID_SOCKET};
  std::atomic<bool> done_{false};
  int port_ = 0;
  std::thread thread_;
};

// Collects the message boxes shown while it lives.
class BoxCatcher {
 public:
  BoxCatcher() {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      texts.push_back(text);
      captions.push_back(caption);
      return 1;
    });
  }
  ~BoxCatcher() { qvwin::test::ClearMessageBoxHandler(); }
  std::vector<std::string> texts;
  std::vector<std::string> captions;
};

// A framed socket whose events are written down by name.
class RecordingSocket : public NEngine::CExpandSocket {
 public:
  explicit RecordingSocket(bool heartbeat = false, const char* name = "测试连接") : CExpandSocket(name, heartbeat) {}

  void Watch(const char* name) { HookEvent(name, NEngine::TCallBack(&RecordingSocket::OnAny, this)); }
  NEngine::TResult OnAny(const NEngine::SocketEvent& event) {
    fired.push_back(event.GetEventName().c_str());
    values.push_back(event.m_Value);
    return NEngine::TR_HANDLED;
  }
  bool Fired(const std::string& name) const {
    for (const std::string& f : fired) {
      if (f == name) return true;
    }
    return false;
  }
  HWND Window() const { return m_QVWnd.m_hWnd; }
  uint32_t ReceiveCapacity() const { return m_RecvBuffer.GetCapacity(); }
  uint32_t Buffered() const { return m_dwBuffered; }
  uint32_t Unsent() const { return PendingSendBytes(); }
  uint32_t UnsentCapacity() const { return PendingSendCapacity(); }
  bool Send(const std::string& bytes) {
    std::string copy = bytes;
    return SendBuffer(&copy[0], static_cast<unsigned short>(copy.size()));
  }

  std::vector<std::string> fired;
  std::vector<Json::Value> values;
};

}  // namespace qvtest
