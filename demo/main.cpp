// The suite's main job until the login program exists: starts the engine's services headless
// and prints what each of them did.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demo_support.h"
#include "demo/engine_demo.h"
#include "demo/gadgets_demo.h"
#include "demo/net_demo.h"
#include "engine/base/or_encrypt.h"
#include "engine/events/event_names.h"
#include "engine/events/event_set.h"
#include "engine/net/client_thread.h"
#include "engine/net/md5_64.h"
#include "engine/net/qv_wnd.h"
#include "engine/net/utility.h"
#include "engine/system/game_log.h"
#include "engine/system/process_info.h"
#include "platform/windows.h"

namespace {

using NEngine::TResult;

class Greeter {
 public:
  TResult OnGreet(const NEngine::CEventArgs& args) {
    std::printf("event: \"%s\" reached its callback\n", args.GetEventName().c_str());
    return NEngine::TR_HANDLED;
  }
};

class WorkerReport {
 public:
  // A manual-reset event, created unsignalled; OnRun sets it from the worker thread, and
  // ShowWorker waits on it.
  WorkerReport() : ran(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~WorkerReport() { CloseHandle(ran); }
  TResult OnRun(const NEngine::CEventArgs&) {
    workerThread = GetCurrentThreadId();
    SetEvent(ran);
    return NEngine::TR_HANDLED;
  }
  HANDLE ran;
  DWORD workerThread = 0;
};

// Counts the messages a hidden window receives.
class MessageCounter {
 public:
  TResult OnMessage(const NEngine::WndMsgEvent& event) {
    // Any other message is left unhandled for the window's default handling.
    if (event.m_uMsg != WM_USER + 1) return NEngine::TR_UNHANDLED;
    ++received;
    return NEngine::TR_HANDLED;
  }
  int received = 0;
};

void ShowEvents() {
  NEngine::CEventSet events;
  Greeter greeter;
  events.HookEvent("EVT_GREET", NEngine::TCallBack(&Greeter::OnGreet, &greeter));
  NEngine::CEventArgs args;
  // Fires one hooked name and one name nobody hooked, so the two printed results can be compared.
  TResult hooked = events.FireEvent("EVT_GREET", args);
  TResult unhooked = events.FireEvent("EVT_NOBODY", args);
  std::printf("events: hooked name returned %d, unhooked name returned %d\n", hooked, unhooked);
}

void ShowTextAndDigest() {
  BaseString gbk("中文文本");
  // length() counts bytes of the GBK string, not characters.
  std::printf("text: \"%s\" is %u GBK bytes\n", demo::ForConsole(gbk.c_str()).c_str(), static_cast<unsigned>(gbk.length()));
  MD5_64 digest(std::string("abc"));
  std::printf("digest: MD5_64(\"abc\") = %s\n", digest.toString().c_str());
  BaseString scrambled, plain;
  // Scrambles a string and decodes it again; the printed plain text should match the input.
  COREncrypt::OREncryptData(BaseString("http://127.0.0.1/"), scrambled);
  COREncrypt::ORDecodeData(scrambled, plain);
  std::printf("scrambler: %u hex digits decode back to \"%s\"\n", static_cast<unsigned>(scrambled.length()),
              plain.c_str());
}

void ShowLog() {
  NEngine::CGameLog log;
  // When the log file cannot be created the rest is skipped.
  if (!log.CreateLogLocal("演示日志.txt")) {
    std::printf("log: could not be opened\n");
    return;
  }
  log.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "演示程序启动, %d 个线程", GetCurProcessThreadCount());
  std::printf("log: wrote a line to %s\n", demo::ForConsole(log.GetLogPath().c_str()).c_str());
}

void ShowWorker() {
  CClientThread worker;
  WorkerReport report;
  worker.HookEvent(NEngine::EVT_ON_RUN, NEngine::TCallBack(&WorkerReport::OnRun, &report));
  bool started = worker.StartThead();
  // Waits only when the thread started, since otherwise OnRun never runs and the event is never
  // set.
  if (started) WaitForSingleObject(report.ran, INFINITE);  // its one pass, before the stop
  worker.StopThread(INFINITE);
  std::printf("worker: started %s, \"EVT_ON_RUN\" fired on thread %u (main thread %u)\n", started ? "yes" : "no",
              report.workerThread, GetCurrentThreadId());
}

void ShowMessageLoop() {
  NEngine::CQVWnd window;
  MessageCounter counter;
  if (!window.CreateWnd()) return;
  // The callback is set only after CreateWnd succeeds; without a window the whole step returns
  // silently.
  window.m_CallBack = NEngine::TCallBack(&MessageCounter::OnMessage, &counter);

  // A worker posts to the hidden window; a 10 ms thread timer ticks meanwhile.
  HANDLE poster = CreateThread(
      nullptr, 0,
      [](LPVOID target) -> DWORD {
        // Three posts with wParam 0, 1 and 2, all of which MessageCounter counts.
        for (int i = 0; i < 3; ++i) PostMessageA(static_cast<HWND>(target), WM_USER + 1, i, 0);
        return 0;
      },
      window.m_hWnd, 0, nullptr);
  // A thread timer with no window: its messages carry the returned id in wParam, which is what the
  // loop compares.
  UINT_PTR timer = SetTimer(nullptr, 11112, 10, nullptr);
  int ticks = 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Ends only on a tick once at least five ticks have passed and all three posts were counted;
    // that last WM_TIMER is not dispatched. GetMessageA returning 0 or -1 also ends the loop.
    if (msg.message == WM_TIMER && msg.wParam == timer && ++ticks >= 5 && counter.received == 3) break;
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, timer);
  // The poster is waited for before its handle is closed.
  WaitForSingleObject(poster, INFINITE);
  CloseHandle(poster);
  std::printf("message loop: %d posted messages from another thread reached the hidden window, %d timer ticks\n",
              counter.received, ticks);
}

}  // namespace

// Options: --framed PORT, --http PORT and --faces PORT name test-bed servers to talk to.
int main(int argc, char** argv) {
  unsigned short framedPort = 0, httpPort = 0, facePort = 0;
  // Options are read in pairs; a trailing option without a value is ignored, and a value atoi
  // cannot read gives 0, which leaves that server unused. Example: "--http 8080" sets httpPort to
  // 8080.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--framed") == 0) framedPort = static_cast<unsigned short>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--http") == 0) httpPort = static_cast<unsigned short>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--faces") == 0) facePort = static_cast<unsigned short>(std::atoi(argv[i + 1]));
  }
  std::printf("QV demo\n");
  std::printf("engine: %s\n", CUtility::GetFileVerStr("Engine.dll").c_str());
  ShowEvents();
  ShowTextAndDigest();
  ShowLog();
  ShowWorker();
  ShowMessageLoop();
  // A port of 0 skips that part of the network demo.
  demo::RunNetworkDemo(framedPort, httpPort);
  // The face server is named before the engine demo runs.
  if (facePort != 0) demo::UseFaceServer(facePort);
  demo::RunEngineDemo();
  std::printf("done\n");
  return 0;
}
