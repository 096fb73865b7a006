// Login's unpacking worker: extracts an archive (gameinfo.zip) into the "data" folder of the
// current directory on its own thread, entry by entry through the zip-reader layer.
//
// Entries the layer refuses (names leaving the folder, damaged data) are passed over. After each
// entry OnParseProgress reports the entries handled of the total; OnParseFinish comes at the end
// whatever happened, also when the archive cannot be opened.
#pragma once

#include <list>

#include "login/core/service_thread.h"
#include "platform/win32/kernel/types.h"

class IParseSink {
 public:
  virtual ~IParseSink() = default;
  virtual void OnParseFinish() = 0;
  virtual void OnParseProgress(DWORD done, DWORD total) = 0;
};

// A resource record of the unpacking worker; nothing fills its list, which stays empty.
struct tagResurce {};

class CSoundParse : public CServiceThread {
 public:
  CSoundParse() = default;
  ~CSoundParse() override;

  // Sets the sink and clears the pending flag.
  void SetSink(IParseSink* sink);
  void SetPending(bool pending) { m_bPending = pending ? 1 : 0; }
  bool IsPending() const { return m_bPending != 0; }
  // Formats the archive path (printf rules; refused when it does not fit MAX_PATH) and starts the
  // worker; false when refused or the worker does not start.
  bool StartParse(const char* format, ...);

 protected:
  bool OnThreadRun() override;
  void OnThreadConclude() override;

 private:
  char m_szArchive[MAX_PATH] = {};
  BYTE m_bPending = 0;
  IParseSink* m_pSink = nullptr;
  std::list<tagResurce*> m_resources;
};
