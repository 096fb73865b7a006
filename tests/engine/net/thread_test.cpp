/*
 * Checks CThread's message loop. Start runs a thread whose loop gives thread messages posted with
 * PostThreadMsg to OnThreadMessage and dispatches window messages to the thread's windows.
 * PostQuit ends the loop without any WM_QUIT. When m_CallBack is bound, it runs as the thread's
 * body instead, and its result becomes the thread's exit code.
 */
#include "engine/net/thread.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/net/qv_wnd.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/messages.h"

namespace {

using NEngine::CThread;
using NEngine::TResult;

// Private message numbers above WM_USER that drive the script below.
constexpr UINT kPlain = WM_USER + 1;
constexpr UINT kMakeWindow = WM_USER + 2;
constexpr UINT kToWindow = WM_USER + 3;
constexpr UINT kDropWindowAndQuit = WM_USER + 4;

// Runs a small script on its own thread: a window of the thread is made, receives a posted
// message through the loop, and is dropped again before the thread quits.
class ScriptedThread : public CThread {
 public:
  // Blocks until the thread has exited; the recorded vectors are read only after this.
  void Join() { WaitForSingleObject(m_hThread, INFINITE); }

  // kMakeWindow creates a window on this thread, binds it and posts kToWindow to it. The window
  // callback then posts kDropWindowAndQuit, which deletes the window on this same thread before
  // the loop is told to quit.
  void OnThreadMessage(UINT message, WPARAM, LPARAM) override {
    threadMessages.push_back(message);
    if (message == kMakeWindow) {
      window = new NEngine::CQVWnd;
      window->CreateWnd();
      window->m_CallBack = NEngine::CEventSet::TCallBack(&ScriptedThread::OnWindowMessage, this);
      PostMessageA(window->m_hWnd, kToWindow, 0, 0);
    } else if (message == kDropWindowAndQuit) {
      delete window;
      window = nullptr;
      PostQuit();
    }
  }

  TResult OnWindowMessage(const NEngine::WndMsgEvent& event) {
    if (event.m_uMsg != kToWindow) return NEngine::TR_UNHANDLED;  // creation and destruction
    windowMessages.push_back(event.m_uMsg);
    PostThreadMsg(kDropWindowAndQuit, 0, 0);
    return NEngine::TR_HANDLED;
  }

  std::vector<UINT> threadMessages;
  std::vector<UINT> windowMessages;
  NEngine::CQVWnd* window = nullptr;
};

TEST(CThread, QuitMessageEndsTheLoopWithoutWmQuit) {
  ScriptedThread thread;
  ASSERT_TRUE(thread.Start());
  thread.PostThreadMsg(kPlain, 0, 0);
  EXPECT_TRUE(thread.PostQuit());
  thread.Join();
  // Only kPlain is recorded: the quit message ends the loop and never reaches OnThreadMessage.
  EXPECT_EQ(thread.threadMessages, std::vector<UINT>{kPlain});
}

TEST(CThread, ThreadMessagesGoToOnThreadMessageAndWindowMessagesAreDispatched) {
  ScriptedThread thread;
  ASSERT_TRUE(thread.Start());
  thread.PostThreadMsg(kPlain, 0, 0);
  thread.PostThreadMsg(kMakeWindow, 0, 0);
  thread.Join();
  // kDropWindowAndQuit came back through OnThreadMessage, while kToWindow went to the window and
  // reached only OnWindowMessage.
  EXPECT_EQ(thread.threadMessages, (std::vector<UINT>{kPlain, kMakeWindow, kDropWindowAndQuit}));
  EXPECT_EQ(thread.windowMessages, std::vector<UINT>{kToWindow});
}

TEST(CThread, DestructorEndsARunningLoop) {
  auto* thread = new ScriptedThread;
  ASSERT_TRUE(thread->Start());
  delete thread;  // posts the quit message and waits
  SUCCEED();
}

class Body {
 public:
  // Thread body: it notes which thread object ran it and returns 7, which must come back as the
  // exit code.
  TResult Run(const NEngine::CObjectEvent<CThread>& event) {
    sender = event.m_pObject;
    return static_cast<TResult>(7);
  }
  CThread* sender = nullptr;
};

class ExitCodeThread : public CThread {
 public:
  // Waits for the thread to exit first, since GetExitCodeThread reports STILL_ACTIVE while a
  // thread runs.
  DWORD ExitCode() {
    WaitForSingleObject(m_hThread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(m_hThread, &code);
    return code;
  }
};

TEST(CThread, CallbackIsTheBodyAndItsResultTheExitCode) {
  Body body;
  ExitCodeThread thread;
  thread.m_CallBack = NEngine::CEventSet::TCallBack(&Body::Run, &body);
  ASSERT_TRUE(thread.Start());
  EXPECT_EQ(thread.ExitCode(), 7u);
  EXPECT_EQ(body.sender, &thread);
}

}  // namespace
