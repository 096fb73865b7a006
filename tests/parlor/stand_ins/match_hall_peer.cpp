// Plays the match-hall program's end of the lobby's local link, as a second process:
//
//   match_hall_peer <port> <step>...
//
// It connects to 127.0.0.1:<port> on an Engine connection, as the match hall does, and runs the
// steps in order:
//   register[:token]   send "Register" ["Start"(, token)]
//   unregister:<id>    send "UnRegister" [{"hallClose": 1, "itemSerial": 900000000001,
//                      "matchID": id, "routeIP": "127.0.0.1", "servPort": 7100}]
//   exit:<serial>      send "ExitCircus" [{"itemSerial": serial}]
//   open:<kind>        send "OpenIndexUml" [{"openindex": kind}]
//   expect:<func>      wait for a message of that name from the lobby
//   expect-close       wait until the lobby closes the link
// Every message received is printed as "recv <func> <args>" on standard output.
//
// Exit codes: 42 when every step was done; 3 the connection failed; 4 timed out (15 s); 5 the
// lobby closed the link before the steps were done; 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/events/event_names.h"
#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"

namespace {

using NEngine::CExpandSocket;
using NEngine::SocketEvent;
using NEngine::TResult;

enum Exit { kPassed = 42, kUsage = 2, kNoConnection = 3, kTimedOut = 4, kClosedEarly = 5 };

const char* const kFromLobby[] = {"RegisterResult", "CloseCircus", "sendMsg", "UpdateUserInfo", "timeFresh"};

class Peer {
 public:
  Peer(std::vector<std::string> steps) : steps_(std::move(steps)) {
    socket_.HookEvent(NEngine::SOCKET_CONNECT, NEngine::TCallBack(&Peer::OnConnect, this));
    socket_.HookEvent(NEngine::SOCKET_CLOSE, NEngine::TCallBack(&Peer::OnClose, this));
    for (const char* name : kFromLobby) socket_.HookEvent(name, NEngine::TCallBack(&Peer::OnMessage, this));
  }

  int Run(unsigned short port) {
    if (!socket_.ConnectMesh("127.0.0.1", port)) return kNoConnection;
    const UINT_PTR guard = SetTimer(nullptr, 0, 15000, nullptr);
    MSG msg;
    while (result_ == 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == guard) result_ = kTimedOut;
      DispatchMessageA(&msg);
    }
    KillTimer(nullptr, guard);
    return result_;
  }

 private:
  TResult OnConnect(const SocketEvent&) {
    if (socket_.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
      result_ = kNoConnection;
      return NEngine::TR_HANDLED;
    }
    Next();
    return NEngine::TR_HANDLED;
  }
  TResult OnClose(const SocketEvent&) {
    if (waiting_ == "close") {
      waiting_.clear();
      Next();
    } else if (result_ == 0) {
      result_ = kClosedEarly;
    }
    return NEngine::TR_HANDLED;
  }
  TResult OnMessage(const SocketEvent& event) {
    const std::string func = event.m_Value["func"].asString();
    std::printf("recv %s %s", func.c_str(), NEngine::WriteCompactJson(event.m_Value["args"]).c_str());
    std::fflush(stdout);
    if (func == waiting_) {
      waiting_.clear();
      Next();
    }
    return NEngine::TR_HANDLED;
  }

  // Runs steps until one waits for the lobby.
  void Next() {
    while (waiting_.empty() && next_ < steps_.size()) {
      const std::string step = steps_[next_++];
      const size_t colon = step.find(':');
      const std::string verb = step.substr(0, colon);
      const std::string value = colon == std::string::npos ? "" : step.substr(colon + 1);
      Json::Value args(Json::arrayValue);
      Json::Value record(Json::objectValue);
      if (verb == "register") {
        args.append("Start");
        if (!value.empty()) args.append(value);
        socket_.CallJsonFunc("Register", args);
      } else if (verb == "unregister") {
        record["hallClose"] = 1;
        record["itemSerial"] = Json::Int64(900000000001LL);
        record["matchID"] = std::atoi(value.c_str());
        record["routeIP"] = "127.0.0.1";
        record["servPort"] = 7100;
        args.append(record);
        socket_.CallJsonFunc("UnRegister", args);
      } else if (verb == "exit") {
        record["itemSerial"] = Json::Int64(std::atoll(value.c_str()));
        args.append(record);
        socket_.CallJsonFunc("ExitCircus", args);
      } else if (verb == "open") {
        record["openindex"] = std::atoi(value.c_str());
        args.append(record);
        socket_.CallJsonFunc("OpenIndexUml", args);
      } else if (verb == "expect") {
        waiting_ = value;
      } else if (verb == "expect-close") {
        waiting_ = "close";
      } else {
        std::fprintf(stderr, "match_hall_peer: unknown step %s\n", step.c_str());
        result_ = kUsage;
        return;
      }
    }
    if (waiting_.empty() && next_ >= steps_.size()) result_ = kPassed;
  }

  CExpandSocket socket_{"比赛->大厅通讯连接"};
  std::vector<std::string> steps_;
  size_t next_ = 0;
  std::string waiting_;
  int result_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: match_hall_peer <port> <step>...\n");
    return kUsage;
  }
  Peer peer(std::vector<std::string>(argv + 2, argv + argc));
  return peer.Run(static_cast<unsigned short>(std::atoi(argv[1])));
}
