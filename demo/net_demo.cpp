/*
 * Talks to up to two local test-bed servers in turn, each exchange ending with a quit message that
 * stops a plain message loop. The hall conversation hooks its socket's events when built, and then
 * each reply sends the next call: connect, onConnect, onConnectResult, getMailList,
 * mailListResult, after which it closes the socket and quits. A failed connect or a closing server
 * also quits. The download hooks its finish event, runs the loop, then reports the file's size on
 * disk.
 */
#include "demo/net_demo.h"

#include "demo/demo_support.h"

#include <cstdio>
#include <string>

#include "engine/events/event_names.h"
#include "engine/net/expand_socket.h"
#include "engine/net/http_download.h"
#include "platform/windows.h"

namespace demo {
namespace {

using NEngine::TResult;

// Follows one conversation with the hall stand-in and ends the loop when it is over.
class HallConversation {
 public:
  explicit HallConversation(NEngine::CExpandSocket& socket) : socket_(socket) {
    // Hooks are set before ConnectMesh is called, so the connect event is already caught.
    Hook(NEngine::SOCKET_CONNECT, &HallConversation::OnConnect);
    Hook(NEngine::SOCKET_CLOSE, &HallConversation::OnClose);
    Hook("onConnectResult", &HallConversation::OnConnectResult);
    Hook("mailListResult", &HallConversation::OnMailList);
  }

 private:
  void Hook(const BaseString& name, TResult (HallConversation::*member)(const NEngine::SocketEvent&)) {
    socket_.HookEvent(name, NEngine::TCallBack(member, this));
  }

  TResult OnConnect(const NEngine::SocketEvent&) {
    // The connect event is also handled for a failed attempt, so the state is checked before
    // calling the server.
    if (socket_.GetConnectState() != NEngine::SOCKET_STATE_CONNECTED) {
      std::printf("hall: could not connect\n");
      PostQuitMessage(0);
      return NEngine::TR_HANDLED;
    }
    std::printf("hall: connected, calling onConnect(\"demo\", 1)\n");
    socket_.Call("%s%s%d%", "onConnect", "demo", 1);
    return NEngine::TR_HANDLED;
  }

  TResult OnConnectResult(const NEngine::SocketEvent& event) {
    // The reply's args hold a number first and a text second.
    std::printf("hall: onConnectResult %d \"%s\"\n", event.m_Value["args"][0].asInt(),
                ForConsole(event.m_Value["args"][1].asString()).c_str());
    std::printf("hall: calling getMailList()\n");
    socket_.Call("%s%", "getMailList");
    return NEngine::TR_HANDLED;
  }

  TResult OnMailList(const NEngine::SocketEvent& event) {
    // Each mail is an array read as number, sender and text.
    const Json::Value& mails = event.m_Value["args"];
    std::printf("hall: mailListResult with %u mails\n", mails.size());
    for (const Json::Value& mail : mails) {
      std::printf("  #%d from %s: %s\n", mail[0].asInt(), ForConsole(mail[1].asString()).c_str(),
                  ForConsole(mail[2].asString()).c_str());
    }
    // The socket is closed before the quit so the loop ends after the last reply.
    socket_.CloseSocket();
    PostQuitMessage(0);
    return NEngine::TR_HANDLED;
  }

  TResult OnClose(const NEngine::SocketEvent&) {
    std::printf("hall: the server closed the connection\n");
    PostQuitMessage(0);
    return NEngine::TR_HANDLED;
  }

  // Only a reference: the socket must outlive the conversation, as in RunNetworkDemo, where the
  // socket is declared first.
  NEngine::CExpandSocket& socket_;
};

class DownloadReport {
 public:
  TResult OnFinish(const NEngine::CEventArgs&) {
    finished = true;
    PostQuitMessage(0);
    return NEngine::TR_HANDLED;
  }
  bool finished = false;
};

void RunUntilQuit() {
  MSG msg;
  // GetMessageA returns 0 on WM_QUIT and -1 on failure; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

void RunNetworkDemo(unsigned short framedPort, unsigned short httpPort) {
  if (framedPort != 0) {
    NEngine::CExpandSocket socket("大厅连接", true);
    HallConversation conversation(socket);
    // The loop runs only after a successful ConnectMesh; otherwise no handler would post the quit
    // that ends it.
    if (socket.ConnectMesh("127.0.0.1", framedPort)) RunUntilQuit();
  }
  if (httpPort != 0) {
    NEngine::CHttpDownload download;
    DownloadReport report;
    download.HookEvent(NEngine::CHttpDownload::EVT_FINISH, NEngine::TCallBack(&DownloadReport::OnFinish, &report));
    const std::string url = "http://127.0.0.1:" + std::to_string(httpPort) + "/Games.xml";
    // Creates the target folder; when it already exists the call fails and nothing changes.
    CreateDirectoryA("Games", nullptr);
    if (download.BeginDownload(url.c_str(), "Games\\Games.xml")) RunUntilQuit();
    // The size stays 0 when the file cannot be opened, and it is read whether or not the download
    // reported finishing.
    DWORD size = 0;
    HANDLE file = CreateFileA("Games\\Games.xml", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      size = GetFileSize(file, nullptr);
      CloseHandle(file);
    }
    std::printf("download: %s -> Games\\Games.xml %s, %u bytes\n", url.c_str(),
                report.finished ? "finished" : "failed", size);
  }
}

}  // namespace demo
