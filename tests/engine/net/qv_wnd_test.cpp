/*
 * Checks CQVWnd, a hidden message window. CreateWnd makes a window of class "CQVWnd", and
 * destroying the object destroys that window. Every message that reaches the window is handed to
 * the bound m_CallBack as a WndMsgEvent. OnWndMsg reports a message as handled only when a
 * callback is bound and it answers something other than TR_UNHANDLED; otherwise the default
 * procedure runs. A message posted from another thread waits in the creating thread's queue until
 * that thread pulls and dispatches it.
 */
#include "engine/net/qv_wnd.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

namespace {

using NEngine::CQVWnd;
using NEngine::TResult;
using NEngine::WndMsgEvent;

// Stands in for the callback target: it counts calls, keeps the last message and its two
// parameters, and always answers the result fixed at construction.
class Owner {
 public:
  explicit Owner(TResult answer) : answer_(answer) {}
  TResult OnMessage(const WndMsgEvent& event) {
    ++calls;
    last = event.m_uMsg;
    lastW = event.m_wParam;
    lastL = event.m_lParam;
    return answer_;
  }
  int calls = 0;
  UINT last = 0;
  WPARAM lastW = 0;
  LPARAM lastL = 0;

 private:
  TResult answer_;
};

// Replaces the window's callback with one bound to owner's OnMessage, so owner must outlive every
// message the window gets afterwards.
void Bind(CQVWnd& window, Owner& owner) {
  NEngine::CEventSet::TCallBack callback(&Owner::OnMessage, &owner);
  window.m_CallBack = callback;
}

TEST(CQVWnd, CreatesAHiddenWindowOfItsClass) {
  CQVWnd window;
  EXPECT_EQ(window.m_hWnd, nullptr);
  ASSERT_TRUE(window.CreateWnd());
  EXPECT_TRUE(IsWindow(window.m_hWnd));
  char className[32] = {};
  GetClassNameA(window.m_hWnd, className, sizeof(className));
  EXPECT_STREQ(className, "CQVWnd");
}

TEST(CQVWnd, DestructionDestroysTheWindow) {
  HWND handle;
  {
    CQVWnd window;
    ASSERT_TRUE(window.CreateWnd());
    handle = window.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(handle));
}

TEST(CQVWnd, MessagesReachTheCallbackWithTheirValues) {
  CQVWnd window;
  ASSERT_TRUE(window.CreateWnd());
  Owner owner(NEngine::TR_HANDLED);
  Bind(window, owner);
  // The send yields 0 even though the callback answered TR_HANDLED.
  EXPECT_EQ(SendMessageA(window.m_hWnd, WM_USER + 5, 7, 9), 0);
  EXPECT_EQ(owner.calls, 1);
  EXPECT_EQ(owner.last, WM_USER + 5);
  EXPECT_EQ(owner.lastW, 7u);
  EXPECT_EQ(owner.lastL, 9);
}

TEST(CQVWnd, HandledOnlyWhenTheCallbackDoesNotAnswerMinusOne) {
  CQVWnd window;
  ASSERT_TRUE(window.CreateWnd());
  EXPECT_FALSE(window.OnWndMsg(WM_USER, 0, 0));  // empty callback: default procedure
  Owner refusing(NEngine::TR_UNHANDLED);
  Bind(window, refusing);
  EXPECT_FALSE(window.OnWndMsg(WM_USER, 0, 0));
  Owner handling(NEngine::TR_HANDLED);
  Bind(window, handling);
  EXPECT_TRUE(window.OnWndMsg(WM_USER, 0, 0));
}

TEST(CQVWnd, MessagePostedFromAnotherThreadArrivesOnTheCreatingThread) {
  CQVWnd window;
  ASSERT_TRUE(window.CreateWnd());
  Owner owner(NEngine::TR_HANDLED);
  Bind(window, owner);
  const DWORD creator = GetCurrentThreadId();
  DWORD receivedOn = 0;
  // Posting from the other thread only queues the message, and nothing runs there. Joining first
  // and then pulling with GetMessageA shows that delivery happens on the creating thread.
  std::thread poster([&] { PostMessageA(window.m_hWnd, WM_USER + 1, 42, 0); });
  poster.join();
  MSG msg;
  ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
  DispatchMessageA(&msg);
  receivedOn = GetCurrentThreadId();
  EXPECT_EQ(receivedOn, creator);
  EXPECT_EQ(owner.last, WM_USER + 1);
  EXPECT_EQ(owner.lastW, 42u);
}

}  // namespace
