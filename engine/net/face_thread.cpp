/*
 * Runs one worker thread that downloads users' face pictures one at a time and reports each result
 * to the host's IFaceDownSink. The host calls ModifyFacePath before AppendFaceTask, which refuses
 * tasks while either path is unset. AppendFaceTask only appends to the locked queue; RepetitionRun
 * copies the head and downloads it outside the lock, then removes it. When the queue is empty the
 * worker sleeps on an auto-reset event, so queued tasks wait until ResumeService or CloseService
 * signals it. The sink pointer is atomic, so the host may replace it while the worker runs.
 */
#include "engine/net/face_thread.h"

#include <cstdio>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/sync.h"

// The event is auto-reset and starts unsignalled; if it cannot be created, the worker ends the
// first time it finds the queue empty.
CFaceThread::CFaceThread() : m_pFaceSink(nullptr), m_hWakeEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CFaceThread::~CFaceThread() {
  // CloseService runs first because it clears the run flag and signals the event; without it, a
  // worker asleep on the event would never return, and the infinite StopThread would hang. The
  // handle is closed only after the thread has stopped using it.
  CloseService();
  StopThread(INFINITE);
  if (m_hWakeEvent != nullptr) CloseHandle(m_hWakeEvent);
}

bool CFaceThread::StartServiceA() {
  StartThead();
  return true;
}

bool CFaceThread::CloseService() {
  // The flag is cleared before the wake-up, so the woken worker sees it at the top of its loop and
  // returns.
  m_bRun = false;
  if (m_hWakeEvent != nullptr) SetEvent(m_hWakeEvent);
  CClientThread::ResumeThread();
  return true;
}

bool CFaceThread::ResumeService() {
  if (m_hWakeEvent != nullptr) SetEvent(m_hWakeEvent);
  CClientThread::ResumeThread();
  return false;
}

bool CFaceThread::SuspendService() {
  if (IsRuning()) SuspendThread();
  return true;
}

bool CFaceThread::SetServiceSink(IUnknownEx* host) {
  IFaceDownSink* sink = nullptr;
  // A failed query, or a null host, stores null and so drops any earlier sink.
  if (host != nullptr) sink = static_cast<IFaceDownSink*>(host->QueryInterface(IID_IFaceDownSink, kInterfaceVersion));
  m_pFaceSink = sink;
  return sink != nullptr;
}

bool CFaceThread::ModifyFacePath(const char* urlPrefix, const char* folder) {
  if (urlPrefix == nullptr || *urlPrefix == '\0' || folder == nullptr || *folder == '\0') return false;
  m_strUrlPrefix = urlPrefix;
  // The folder is joined as given, so it needs its own trailing separator: "C:\app\" becomes
  // "C:\app\face\".
  m_strFacePath = BaseString(folder) + "face\\";
  return true;
}

bool CFaceThread::AppendFaceTask(unsigned short key1, unsigned short key2, DWORD id, unsigned char index) {
  if (key1 == 0xFFFF || key2 == 0xFFFF || id == 0xFFFFFFFF) return false;
  if (m_strUrlPrefix.empty() || m_strFacePath.empty()) return false;
  char name[32];
  // For example, id 1234 with index 2 gives "1234_2.png", which is used for both the URL and the
  // local file.
  std::snprintf(name, sizeof name, "%d_%d.png", static_cast<int>(id), static_cast<int>(index));
  tagFaceTask task{key1, key2, m_strUrlPrefix + name, m_strFacePath + name};
  CThreadSafe guard(&m_QueueLock);
  if (m_FaceTasks.GetCount() >= kMaxWaitingTasks) return false;
  m_FaceTasks.Add(std::move(task));
  return true;
}

bool CFaceThread::RepetitionRun() {
  while (m_bRun) {
    tagFaceTask task{};
    bool have = false;
    {
      CThreadSafe guard(&m_QueueLock);
      if (m_FaceTasks.GetCount() > 0) {
        // The head is copied and left in the queue. The lock covers only the copy, so
        // AppendFaceTask is not blocked while a picture downloads.
        task = m_FaceTasks.GetAt(0);
        have = true;
      }
    }
    if (!have) {
      // Waiting fails, or ends the thread, when the handle is missing or the wait returns anything
      // but a signal.
      if (m_hWakeEvent == nullptr || WaitForSingleObject(m_hWakeEvent, INFINITE) != WAIT_OBJECT_0) return false;
      continue;
    }
    m_DownLoad.AssemParameter(task.strUrl.c_str(), task.strLocal.c_str());
    m_DownLoad.OnFunction();
    // The sink is read once per task, so the report goes to a single host even if SetServiceSink
    // runs meanwhile.
    IFaceDownSink* sink = m_pFaceSink;
    if (m_DownLoad.GainStatus()) {
      if (sink) sink->OnFaceDownload(task.wKey1, task.wKey2, task.strLocal.c_str());
      m_DownLoad.LiquidFile();
    } else {
      m_DownLoad.LiquidFile();
      if (sink) sink->OnFaceDownloadFail(task.strLocal.c_str());
    }
    CThreadSafe guard(&m_QueueLock);
    // Index 0 is still the task just handled: only this thread removes entries, and AppendFaceTask
    // only adds at the end.
    m_FaceTasks.RemoveAt(0);
  }
  return false;
}
