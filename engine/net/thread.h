// A thread with a Windows message queue. Its body is a message loop that ends on the thread
// message 9936, or the hooked callback when one is set. The texture loaders derive from it.
#pragma once

#include <atomic>

#include "engine/events/event_set.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CThread {
 public:
  // The thread message that ends the loop.
  static constexpr UINT kQuitMessage = 9936;

  CThread();
  virtual ~CThread();
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  virtual bool PostThreadMsg(UINT message, WPARAM wParam, LPARAM lParam);
  virtual int PostQuit();
  virtual int Run();
  virtual void OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Starts the thread and returns once it runs and can take thread messages.
  bool Start();

  // When it holds a functor, the thread body is this callback instead of the message loop.
  CEventSet::TCallBack m_CallBack;

 protected:
  std::atomic<BYTE> m_bRunning;
  HANDLE m_hThread;
  DWORD m_dwThreadId;
  HANDLE m_hStartEvent;

 private:
  static DWORD WINAPI ThreadProc(LPVOID parameter);
};

}  // namespace NEngine
