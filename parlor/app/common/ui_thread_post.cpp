/*
 * Runs jobs posted from any thread on the thread that owns a hidden window: Post queues a job and
 * wakes the window with one message, and the handler drains the queue through RunWaiting.
 */
#include "parlor/app/common/ui_thread_post.h"

#include <utility>

#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

namespace {

// The poster's own message on its hidden window.
constexpr UINT kRunJobsMessage = WM_USER + 0x2300;

}  // namespace

CUiThreadPost::CUiThreadPost() {
  m_Window.CreateWnd();
  m_Window.m_CallBack = NEngine::CEventSet::TCallBack(&CUiThreadPost::OnWindowMessage, this);
}

CUiThreadPost::~CUiThreadPost() {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Jobs.clear();
}

bool CUiThreadPost::Post(std::function<void()> job, bool droppable) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    // Only droppable jobs respect the limit; others are always queued.
    if (droppable && m_Jobs.size() >= kMaxWaitingJobs) return false;
    m_Jobs.push_back(std::move(job));
    // Only the post that finds no wake pending sends a message, so a burst of posts costs one
    // message.
    wake = !m_bWakePending;
    m_bWakePending = true;
  }
  if (wake && !PostMessageA(m_Window.m_hWnd, kRunJobsMessage, 0, 0)) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bWakePending = false;  // the next post tries again; RunWaiting still finds the job
  }
  return true;
}

int CUiThreadPost::RunWaiting() {
  int run = 0;
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard<std::mutex> guard(m_Lock);
      if (m_Jobs.empty()) {
        // Cleared under the lock while the queue is empty, so the next Post sends a new message.
        m_bWakePending = false;
        return run;
      }
      job = std::move(m_Jobs.front());
      m_Jobs.pop_front();
    }
    // The job runs outside the lock, so it may itself call Post.
    job();
    ++run;
  }
}

size_t CUiThreadPost::WaitingCount() {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_Jobs.size();
}

NEngine::TResult CUiThreadPost::OnWindowMessage(const NEngine::WndMsgEvent& event) {
  if (event.m_uMsg != kRunJobsMessage) return NEngine::TR_UNHANDLED;
  RunWaiting();
  return NEngine::TR_HANDLED;
}
