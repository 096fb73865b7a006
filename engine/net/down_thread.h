// The download worker: a small queue of (URL, local path) tasks fetched one after the other on a
// worker thread, with progress reported to the host's IUpdateSink on that thread. It also
// unpacks a downloaded archive into a game's folder, on the calling thread.
#pragma once

#include "engine/base/base_string.h"
#include "engine/net/client_thread.h"
#include "engine/net/download.h"
#include "engine/net/task_array.h"
#include "engine/net/thread_lock.h"
#include "engine/net/unknown_ex.h"

struct tagDownloadTask {
  BaseString strUrl;
  BaseString strLocal;
};

class CDownThread : public CClientThread {
 public:
  // Tasks beyond this many waiting are dropped.
  static constexpr int kMaxWaitingTasks = 5;

  CDownThread();
  // Cancels and waits for a worker the owner left running, without reporting anything.
  ~CDownThread() override;

  // The host's IUpdateSink (or none); true when one was obtained.
  bool SetService(IUnknownEx* host);
  // Queues a file and makes sure a worker runs; drops it when 5 tasks wait. Always true.
  bool OnDownload(const char* url, const char* localPath);
  // A transfer into memory on the calling thread; the buffer belongs to the transfer object until
  // its next task.
  bool OnDownload(const char* url, void** buffer);
  // Unpacks the archive into games\<gameName>\ below the current directory, on the calling
  // thread, then reports status 3; false only for a null archive. A game name that is not a
  // plain folder name is refused (nothing unpacked, status 3 still reported).
  bool OnTranslate(const char* archive, const char* gameName);
  // Drops the waiting tasks and cancels the transfer in progress; with INFINITE also reports
  // status 6 on the calling thread. Then stops the worker, waiting up to the given time. True.
  bool EndService(DWORD milliseconds);

 private:
  bool RepetitionRun() override;
  // Removes all waiting tasks or the first one; the caller holds the queue lock. True.
  bool LiquidDBDatum(bool all);
  // Runs the first task, if any; false when the queue was empty.
  bool RunFirstTask();

  CDownload m_DownLoad;
  CTaskArray<tagDownloadTask> m_TaskArray;

  // Guards the queue and the fields below.
  CThreadLock m_QueueLock;
  // Held while the transfer object is in use, by the worker and by memory transfers.
  CThreadLock m_TransferLock;
  // A worker has been started and has not yet decided to end; tasks queued meanwhile are its.
  bool m_bWorkerActive;
  // Changes whenever tasks are removed other than by the worker, so the worker does not remove
  // a task that replaced the one it ran.
  unsigned m_nQueueGeneration;
};
