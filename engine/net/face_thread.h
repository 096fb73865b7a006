// The face worker: fetches users' face pictures one after the other and reports each to the
// host's IFaceDownSink on the worker's thread. It sleeps while its queue is empty until the host
// wakes it with ResumeService.
#pragma once

#include "engine/base/base_string.h"
#include "engine/net/client_thread.h"
#include "engine/net/download.h"
#include "engine/net/face_down_sink.h"
#include "engine/net/task_array.h"
#include "engine/net/thread_lock.h"
#include "engine/net/unknown_ex.h"

struct tagFaceTask {
  unsigned short wKey1;
  unsigned short wKey2;
  BaseString strUrl;
  BaseString strLocal;
};

class CFaceThread : public CClientThread {
 public:
  // The queue is fed from server data; tasks beyond this many waiting are refused.
  static constexpr int kMaxWaitingTasks = 1024;

  CFaceThread();
  // Ends a worker the owner left running (it finishes its current picture first).
  ~CFaceThread() override;

  // StartThead; true.
  virtual bool StartServiceA();
  // Asks the worker to end and wakes it (also from a suspension), without waiting; true.
  virtual bool CloseService();
  // Wakes a sleeping or suspended worker; false, as the service has always answered.
  virtual bool ResumeService();
  // Suspends a running worker (it stops at its next wait or between blocks); true.
  virtual bool SuspendService();
  // The host's IFaceDownSink (or none); true when one was obtained.
  virtual bool SetServiceSink(IUnknownEx* host);
  // False when either text is empty; otherwise the prefix and "<folder>face\"; true.
  virtual bool ModifyFacePath(const char* urlPrefix, const char* folder);
  // Queues "<prefix><id>_<index>.png" into "<face folder><id>_<index>.png" for the keys; does
  // not wake the worker. False for key 0xFFFF, id 0xFFFFFFFF, unset paths or a full queue.
  virtual bool AppendFaceTask(unsigned short key1, unsigned short key2, DWORD id, unsigned char index);

 private:
  bool RepetitionRun() override;

  BaseString m_strUrlPrefix;
  BaseString m_strFacePath;
  CDownload m_DownLoad;
  std::atomic<IFaceDownSink*> m_pFaceSink;
  CTaskArray<tagFaceTask> m_FaceTasks;

  // Guards the queue.
  CThreadLock m_QueueLock;
  // Auto-reset: a wake-up given while the worker is on its way to sleep is kept for it.
  HANDLE m_hWakeEvent;
};
