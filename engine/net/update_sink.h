// What the download worker reports to its host, on the worker's thread: the start of each file
// and its progress, failures, the end of the queue and cancellation. The lobby implements it.
#pragma once

#include "engine/net/unknown_ex.h"

// {B387CEA1-33C0-4397-B303-4F1BAB1CB55F}
constexpr GUID IID_IUpdateSink = {0xB387CEA1, 0x33C0, 0x4397, {0xB3, 0x03, 0x4F, 0x1B, 0xAB, 0x1C, 0xB5, 0x5F}};

class IUpdateSink : public IUnknownEx {
 public:
  // status 1: progress of a file (content length, bytes so far); 2: a file transfer failed
  // (both counts 0xFFFFFFFF); 3: the queue ran empty or an archive was unpacked, and 6: the work
  // was cancelled (both counts 0xFFFF). 4 and 5 are the host's own.
  virtual bool OnUpdateProgress(DWORD total, DWORD done, unsigned char status) = 0;
  // kind 1: a file transfer has opened its URL and created its file; item is the file's name.
  virtual bool OnUpdateStart(const char* item, unsigned char kind) = 0;

 protected:
  ~IUpdateSink() = default;
};
