// Login's download worker: fetches one file over HTTP on its own thread and reports progress
// and the end to a sink.
//
// The body goes to a temporary file beside the target ("<path>.part"), which replaces the target
// only when the answer was 200 and the body complete: as long as Content-Length said, or, without
// a usable Content-Length, everything up to the end of the answer. A body larger than
// kMaxBodyBytes is refused. A failed download leaves the target as it was and no temporary
// file. OnDownFinish reports the status and index set by SetFinishInfo whatever the outcome;
// GetLastOutcome tells the outcome. One download runs at a time: a start waits for the worker
// of the previous one to end.
#pragma once

#include "login/core/service_thread.h"
#include "platform/win32/kernel/types.h"

class IDownInfoSink {
 public:
  virtual ~IDownInfoSink() = default;
  virtual void OnDownProgress(DWORD done, DWORD expected) = 0;
  virtual void OnDownFinish(int status, BYTE index) = 0;
};

class CDownloadSink : public CServiceThread {
 public:
  static constexpr DWORD kPieceBytes = 1024;
  static constexpr DWORD kMaxBodyBytes = 1024u * 1024 * 1024;

  // How the last pass ended.
  enum EmOutcome {
    DOWN_NONE,          // no pass ran yet
    DOWN_DONE,          // the file is in place
    DOWN_NO_CONNECTION, // no answer from the server
    DOWN_BAD_STATUS,    // an answer other than 200
    DOWN_FILE_ERROR,    // the file could not be created, written or put in place
    DOWN_CUT_OFF,       // the body ended before its announced length, or its read failed
    DOWN_TOO_LARGE,     // the body is larger than kMaxBodyBytes
  };

  CDownloadSink() = default;
  ~CDownloadSink() override;

  virtual bool SetSink(IDownInfoSink* sink);
  // Copies both texts and starts the worker; false for a null text, a text that does not fit
  // MAX_PATH, or a worker that does not start.
  virtual bool StartDownload(const char* address, const char* localPath);
  virtual bool SetFinishInfo(int status, BYTE index);

  EmOutcome GetLastOutcome() const { return m_eOutcome; }

 protected:
  bool OnThreadRun() override;
  void OnThreadConclude() override;

 private:
  EmOutcome Download();

  IDownInfoSink* m_pSink = nullptr;
  DWORD m_dwDone = 0;
  DWORD m_dwExpected = 0;
  int m_nFinishStatus = 0;
  BYTE m_cFinishIndex = 0;
  EmOutcome m_eOutcome = DOWN_NONE;

  // The one download of the process: written by StartDownload before the worker starts.
  static char s_szAddress[MAX_PATH];
  static char s_szLocalPath[MAX_PATH];
};
