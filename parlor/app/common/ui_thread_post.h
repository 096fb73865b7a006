// Hands work from worker threads to the lobby's UI thread: a worker posts a job, and the job runs
// on the thread that built the poster when that thread's message loop dispatches the poster's
// hidden window. Widgets change only on the UI thread this way; the face and download workers
// report through it.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/net/qv_wnd.h"

class CUiThreadPost {
 public:
  // Jobs waiting beyond this many are dropped when they may be (progress reports).
  static constexpr size_t kMaxWaitingJobs = 1024;

  // Builds the hidden window on the calling thread, which becomes the thread the jobs run on.
  CUiThreadPost();
  // Jobs still waiting are dropped.
  ~CUiThreadPost();
  CUiThreadPost(const CUiThreadPost&) = delete;
  CUiThreadPost& operator=(const CUiThreadPost&) = delete;

  // From any thread. A droppable job is dropped when kMaxWaitingJobs wait; others always queue.
  // False when the job was dropped.
  bool Post(std::function<void()> job, bool droppable = false);
  // Runs the waiting jobs now, on the calling thread (the UI thread); the number run.
  int RunWaiting();
  size_t WaitingCount();

 private:
  NEngine::TResult OnWindowMessage(const NEngine::WndMsgEvent& event);

  std::mutex m_Lock;
  std::deque<std::function<void()>> m_Jobs;
  // Set while a wake-up message is on its way, so a burst of jobs posts one message.
  bool m_bWakePending = false;
  NEngine::CQVWnd m_Window;
};
