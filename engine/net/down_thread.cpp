#include "engine/net/down_thread.h"

#include <cstring>
#include <vector>

#include "engine/net/archive_unpack.h"
#include "engine/net/update_sink.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/types.h"

CDownThread::CDownThread() : m_bWorkerActive(false), m_nQueueGeneration(0) {}

CDownThread::~CDownThread() {
  {
    CThreadSafe guard(&m_QueueLock);
    LiquidDBDatum(true);
    m_DownLoad.TerminatUpdate();
    m_bRun = false;
  }
  StopThread(INFINITE);
  m_DownLoad.LiquidFile();
}

bool CDownThread::SetService(IUnknownEx* host) {
  IUpdateSink* sink = nullptr;
  if (host != nullptr) sink = static_cast<IUpdateSink*>(host->QueryInterface(IID_IUpdateSink, kInterfaceVersion));
  m_DownLoad.m_pUpdateSink = sink;
  return sink != nullptr;
}

bool CDownThread::OnDownload(const char* url, const char* localPath) {
  bool start = false;
  {
    CThreadSafe guard(&m_QueueLock);
    if (m_TaskArray.GetCount() >= kMaxWaitingTasks) return true;
    m_TaskArray.Add(tagDownloadTask{BaseString(url), BaseString(localPath)});
    if (!m_bWorkerActive) {
      m_bWorkerActive = true;
      start = true;
    }
  }
  if (start) {
    // A worker that has already decided to end is let finish first, then a new one takes over.
    StopThread(INFINITE);
    if (!StartThead()) {
      CThreadSafe guard(&m_QueueLock);
      m_bWorkerActive = false;  // the task waits for the next OnDownload
    }
  }
  return true;
}

bool CDownThread::OnDownload(const char* url, void** buffer) {
  CThreadSafe transfer(&m_TransferLock);
  m_DownLoad.AssemParameter(url, nullptr);
  return m_DownLoad.InternetOpFile(buffer);
}

bool CDownThread::OnTranslate(const char* archive, const char* gameName) {
  if (archive == nullptr) return false;
  std::vector<BaseString> components;
  bool folder = false;
  bool plainName = gameName != nullptr &&
                   detail::SafeEntryComponents(gameName, std::strlen(gameName), &components, &folder) &&
                   components.size() == 1 && !folder;
  if (plainName) {
    char directory[MAX_PATH] = {0};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
    if (length > 0 && length < MAX_PATH) {
      BaseString target = BaseString(directory) + "\\games\\" + components[0];
      detail::UnpackZipArchive(archive, target);
    }
  }
  m_DownLoad.OnFinishStatus(3);
  return true;
}

bool CDownThread::EndService(DWORD milliseconds) {
  bool unlimited = milliseconds == INFINITE;
  {
    CThreadSafe guard(&m_QueueLock);
    LiquidDBDatum(true);
    m_DownLoad.TerminatUpdate();
    // Cleared together with the queue, so the worker cannot see an empty queue with the flag
    // still set and report a finished queue after the cancellation.
    if (unlimited) m_bRun = false;
  }
  if (unlimited) m_DownLoad.OnFinishStatus(6);
  StopThread(milliseconds);
  return true;
}

bool CDownThread::LiquidDBDatum(bool all) {
  if (m_TaskArray.GetCount() > 0) {
    if (all) m_TaskArray.RemoveAll();
    else m_TaskArray.RemoveAt(0);
    ++m_nQueueGeneration;
  }
  return true;
}

bool CDownThread::RunFirstTask() {
  CThreadSafe transfer(&m_TransferLock);
  unsigned generation = 0;
  {
    CThreadSafe guard(&m_QueueLock);
    if (m_TaskArray.GetCount() == 0) return false;
    tagDownloadTask& task = m_TaskArray.GetAt(0);
    generation = m_nQueueGeneration;
    m_DownLoad.AssemParameter(task.strUrl.c_str(), task.strLocal.c_str());
    // The transfer's status is cleared here, under the queue lock, rather than at its start: a
    // cancellation that comes after this task was taken then reaches the transfer.
    m_DownLoad.m_bStatus = false;
  }
  m_DownLoad.m_bStatus = m_DownLoad.InternetOpFile();
  m_DownLoad.LiquidFile();
  {
    CThreadSafe guard(&m_QueueLock);
    if (generation == m_nQueueGeneration) m_TaskArray.RemoveAt(0);
  }
  return true;
}

bool CDownThread::RepetitionRun() {
  for (;;) {
    while (RunFirstTask()) {
    }
    bool finished = false;
    {
      CThreadSafe guard(&m_QueueLock);
      finished = m_TaskArray.GetCount() == 0 && m_bRun;
    }
    if (finished) m_DownLoad.OnFinishStatus(3);
    {
      // Tasks queued meanwhile (the sink may queue more) are still this worker's.
      CThreadSafe guard(&m_QueueLock);
      if (m_TaskArray.GetCount() == 0) {
        m_bWorkerActive = false;
        return false;
      }
    }
  }
}
