// One HTTP transfer through the system's Internet API, synchronous on the calling thread: into a
// local file, with progress reports to an IUpdateSink, or into memory.
//
// A file transfer never leaves a bad file behind: the body goes to "<local path>.part", and only
// an answer with status 200 whose body is exactly its Content-Length replaces the local file;
// otherwise the old file stays and the partial one is removed. An announced length of exactly
// 1308 bytes is the update server's error answer and fails the transfer, so a genuine file of
// 1308 bytes cannot be fetched. Bodies are bounded (kMaxFileBody, kMaxMemoryBody).
#pragma once

#include <atomic>

#include "engine/base/base_string.h"
#include "engine/net/update_sink.h"
#include "platform/wininet/wininet.h"

class CDownload {
 public:
  // Larger announced bodies are refused before anything is written or allocated.
  static constexpr DWORD kMaxFileBody = 512u * 1024 * 1024;
  static constexpr DWORD kMaxMemoryBody = 16u * 1024 * 1024;

  CDownload();
  // Not virtual: the transfer object is embedded in its workers and never deleted through a
  // base pointer.
  ~CDownload();
  // The memory buffer is owned, so a copy would free it twice.
  CDownload(const CDownload&) = delete;
  CDownload& operator=(const CDownload&) = delete;

  // Clears the status, runs the file transfer and stores its result in the status; false.
  virtual bool OnFunction();
  // Empties URL and local path, frees the memory buffer, clears memory mode; true.
  virtual bool LiquidFile();
  virtual bool GainStatus();
  // IUpdateSink::OnUpdateProgress(0xFFFF, 0xFFFF, status) when a sink is set; true.
  virtual bool OnFinishStatus(unsigned char status);
  // A null local path selects memory mode; an empty one changes neither path nor mode. True when
  // the stored URL is not empty.
  virtual bool AssemParameter(const char* url, const char* localPath);

  // Opens the Internet handle; "Internet连接错误." on failure.
  bool ToloadInternet();
  // The transfer into the local file. A transfer cancelled by TerminatUpdate stops after its
  // current block, removes its partial file, leaves the local file as it was and returns false
  // without a failure report.
  bool InternetOpFile();
  // The transfer into memory: the buffer (owned here until LiquidFile or destruction) holds
  // exactly the content length's bytes. No sink is called.
  bool InternetOpFile(void** buffer);
  // Cancels the transfer in progress after its current block; safe from any thread. True.
  bool TerminatUpdate();
  // The item name for IUpdateSink::OnUpdateStart: the file name of `path`, cut to fit the
  // 128-byte buffer without splitting a character. False for a null buffer.
  bool NumerationChar(char* buffer, BaseString& path);

 private:
  friend class CDownThread;
  friend class CFaceThread;

  void CloseInternet();
  // Moves the finished part file over the local file, keeping the old one if that fails.
  bool ReplaceLocalFile(const BaseString& partPath);
  // The failure path of a file transfer: the failure report (status 2), false.
  bool FailFileTransfer();

  // Written by TerminatUpdate on another thread; read by the transfer after every block.
  std::atomic<bool> m_bStatus;
  bool m_bMemory;
  void* m_pBuffer;
  HINTERNET m_hInternet;
  // Set by the owning worker from the host's thread, read on the worker's.
  std::atomic<IUpdateSink*> m_pUpdateSink;
  BaseString m_strUrl;
  BaseString m_strLocal;
};
