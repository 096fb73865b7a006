// One HTTP/1.1 GET into a local file, on the creating thread's message loop, with no thread of
// its own: a socket that sends the request, keeps the header fields it needs and writes the body.
//
// The body goes to a temporary file beside the target ("<target>.qvpart"), which replaces the
// target only when the response had status 200 and exactly the announced Content-Length (any
// length when none was announced). Otherwise the target stays as it was, the content type reads
// empty and GetCurDLSize 0. GetCurDLSize counts the body bytes written so far while the download
// runs; "Downing" fires after each read that wrote some, "Finish" when the download ends either
// way. Header text is limited to 64 KiB and bodies to 64 MiB.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/base_string.h"
#include "engine/events/event_args.h"
#include "engine/net/tcp_socket.h"
#include "engine/system/file.h"

namespace NEngine {

class CHttpDownload : public CTcpSocket {
 public:
  static const BaseString EVT_FINISH;
  static const BaseString EVT_DOWNING;

  static const uint32_t kMaxHeaderText = 64u << 10;
  static const uint32_t kMaxBody = 64u << 20;

  CHttpDownload();
  ~CHttpDownload() override;

  bool BeginDownload(const char* url, const char* localPath);
  bool TerminatDownload();
  bool IsFinish() const { return m_bFinished; }
  BaseString GetNetPath() const { return m_Url.m_strUrl; }
  BaseString GetLocalPath() const { return m_strLocalPath; }
  BaseString GetFileType() const { return m_Response.m_strContentType; }
  int64_t GetFileSize() const { return m_Response.m_dwContentLength; }
  int64_t GetCurDLSize() const { return m_dwDownSize; }
  // The status code of the last response (0 when none was read).
  uint32_t GetStatus() const { return m_Response.m_dwStatus; }

  LONG OnSocketRead(UINT wParam, LONG lParam) override;
  LONG OnSocketClose(UINT wParam, LONG lParam) override;
  LONG OnSocketConnect(UINT wParam, LONG lParam) override;
  LONG OnSocketAccept(UINT wParam, LONG lParam) override;
  void OnCallSerTimeOut() override;
  void OnLinkTimeOut() override;
  virtual void OnFinish();
  virtual void OnDowning();

  // The request text for a path and host (exposed for tests).
  static std::string BuildRequest(const BaseString& path, const BaseString& host);

 private:
  struct UrlRecord {
    BaseString m_strUrl;
    BaseString m_strHost;
    unsigned short m_nPort = 80;
    BaseString m_strPath;
  };
  struct ResponseRecord {
    uint32_t m_dwStatus = 0;
    BaseString m_strHeader;
    BaseString m_strContentType;
    BaseString m_strLastModified;
    uint32_t m_dwContentLength = 0;
  };

  bool SplitUrl(const char* url);
  void ParseHeader(const std::string& header);
  bool HandleBody(const char* data, size_t length);
  void DiscardPart();

  bool m_bFinished;
  uint32_t m_dwDownSize;
  UrlRecord m_Url;
  ResponseRecord m_Response;
  BaseString m_strLocalPath;
  CFile m_File;

  std::map<std::string, std::string> m_Fields;
  std::string m_strHeaderText;
  bool m_bHeaderDone = false;
  bool m_bHasLength = false;
  bool m_bFailed = false;
  BaseString m_strPartPath;
};

}  // namespace NEngine
