// What the face worker reports to its host, on the worker's thread. The lobby's table grid
// implements it; since the worker must not touch the grid's widgets, the grid hands the result
// over to its own thread.
#pragma once

#include "engine/net/unknown_ex.h"

// {10979E8E-B170-4C0F-AF98-3BAD9C4F3148}
constexpr GUID IID_IFaceDownSink = {0x10979E8E, 0xB170, 0x4C0F, {0xAF, 0x98, 0x3B, 0xAD, 0x9C, 0x4F, 0x31, 0x48}};

class IFaceDownSink : public IUnknownEx {
 public:
  // The picture is on disk at localPath; the keys are those of the face task.
  virtual bool OnFaceDownload(unsigned short key1, unsigned short key2, const char* localPath) = 0;
  virtual bool OnFaceDownloadFail(const char* localPath) = 0;

 protected:
  ~IFaceDownSink() = default;
};
