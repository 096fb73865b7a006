// The test bed's stand-in for the match-hall program, the Tourney.exe of the lobby's tests: it
// records the command line the lobby started it with and, when asked, registers on the lobby's
// local link as the match hall does.
//
// QV_TOURNEY_RECORD names a file to which the command line (GetCommandLineA, byte for byte) is
// appended. With QV_TOURNEY_REGISTER=1 it then connects to the link named by values 9 (address)
// and 3 (port) of the command line's JSON array, sends "Register" ["Start", value 16], appends
// "registered" or "refused" to the record and ends; it waits 15 seconds at most.
//
// Exit codes: 0 recorded (and registered when asked); 3 no link; 4 refused or timed out; 2 the
// command line is not the lobby's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <json/value.h>

#include "engine/events/event_names.h"
#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"
#include "platform/winsock/winsock.h"

namespace {

enum Exit { kDone = 0, kBadCommandLine = 2, kNoLink = 3, kRefused = 4 };

void Record(const std::string& text) {
  const char* path = std::getenv("QV_TOURNEY_RECORD");
  if (!path || !*path) return;
  if (FILE* file = std::fopen(path, "ab")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}

class Registration {
 public:
  Registration() {
    socket_.HookEvent(NEngine::SOCKET_CONNECT, NEngine::TCallBack(&Registration::OnConnect, this));
    socket_.HookEvent(NEngine::SOCKET_CLOSE, NEngine::TCallBack(&Registration::OnClose, this));
    socket_.HookEvent("RegisterResult", NEngine::TCallBack(&Registration::OnResult, this));
  }

  int Run(const char* host, unsigned short port, const std::string& token) {
    token_ = token;
    if (!socket_.ConnectMesh(host, port)) return kNoLink;
    const UINT_PTR guard = SetTimer(nullptr, 0, 15000, nullptr);
    MSG msg;
    while (result_ < 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == guard) result_ = kRefused;
      DispatchMessageA(&msg);
    }
    KillTimer(nullptr, guard);
    return result_;
  }

 private:
  NEngine::TResult OnConnect(const NEngine::SocketEvent&) {
    if (socket_.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
      result_ = kNoLink;
      return NEngine::TR_HANDLED;
    }
    Json::Value args(Json::arrayValue);
    args.append("Start");
    args.append(token_);
    socket_.CallJsonFunc("Register", args);
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnClose(const NEngine::SocketEvent&) {
    if (result_ < 0) result_ = kRefused;
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnResult(const NEngine::SocketEvent&) {
    result_ = kDone;
    return NEngine::TR_HANDLED;
  }

  NEngine::CExpandSocket socket_{"大厅连接"};
  std::string token_;
  int result_ = -1;
};

}  // namespace

int main() {
  const std::string commandLine = GetCommandLineA();
  Record(commandLine);
  const char* wanted = std::getenv("QV_TOURNEY_REGISTER");
  if (!wanted || std::strcmp(wanted, "1") != 0) return kDone;
  const size_t slash = commandLine.find('/');
  Json::Value values;
  if (slash == std::string::npos ||
      !NEngine::ParseJsonText(commandLine.data() + slash + 1, commandLine.size() - slash - 1, values) ||
      !values.isArray() || values.size() != 29 || !values[3].isIntegral() || !values[9].isIntegral() ||
      !values[16].isString()) {
    Record("bad command line\n");
    return kBadCommandLine;
  }
  in_addr address;
  address.s_addr = values[9].asUInt();
  const char* host = inet_ntoa(address);
  Registration registration;
  const int result = registration.Run(host ? host : "", static_cast<unsigned short>(values[3].asUInt()), values[16].asString());
  Record(result == kDone ? "registered\n" : "refused\n");
  return result;
}
