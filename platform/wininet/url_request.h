// One opened URL: a libcurl transfer driven on the thread that reads it (internal to the WinINet
// subset).
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wininet/curl_library.h"
#include "platform/wininet/internet_object.h"

namespace qvwin::detail {

class UrlRequest : public InternetObject {
 public:
  UrlRequest() = default;
  ~UrlRequest() override;
  UrlRequest(const UrlRequest&) = delete;
  UrlRequest& operator=(const UrlRequest&) = delete;

  // Flags the request and wakes a thread blocked in it; safe from any thread.
  void Close() override;

  // Prepares the transfer; false with the last error set.
  bool Start(const InternetSession& session, const char* url, const char* headers, DWORD headersLength, DWORD flags);
  // Drives the transfer until the headers of the final answer are in; false with the last error
  // set when the transfer fails first or the request is closed.
  bool WaitForHeaders();

  BOOL Read(void* buffer, DWORD size, DWORD* read);
  BOOL Query(DWORD infoLevel, void* buffer, DWORD* length, DWORD* index) const;

  void set_handle(HINTERNET handle) { handle_ = handle; }
  HINTERNET handle() const { return handle_; }

 private:
  struct Header {
    std::string name;
    std::string value;
  };

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  void HeaderLine(std::string line);
  // Lets curl work until ready() holds or the transfer ends; false when the request was closed.
  // Blocks in curl's poll, which Close wakes.
  bool Pump(const std::function<bool()>& ready);
  void CollectResult();
  size_t Buffered() const { return ahead_.size() - aheadPos_; }

  std::atomic<HINTERNET> handle_{nullptr};
  // One thread at a time drives the curl handles.
  std::mutex use_;
  const CurlLibrary* curl_ = nullptr;  // set once the transfer is being prepared
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* requestHeaders_ = nullptr;
  bool followRedirects_ = true;

  // Headers of the answer being received; frozen once headersDone_ is set, before the handle is
  // handed out, so queries read them without a lock.
  std::vector<Header> headers_;
  int status_ = 0;
  std::string statusText_;
  bool blockHasLocation_ = false;
  size_t headerBytes_ = 0;
  bool headersDone_ = false;

  // Body bytes received ahead of the reader.
  std::string ahead_;
  size_t aheadPos_ = 0;
  bool paused_ = false;

  // The receive time-out runs from the connect, then from the last byte the server sent.
  std::chrono::steady_clock::duration receiveTimeout_{};
  std::chrono::steady_clock::time_point lastHeard_{};
  bool connected_ = false;

  bool finished_ = false;
  DWORD failure_ = 0;     // the error the finished transfer reports, 0 for success
  DWORD ownFailure_ = 0;  // set by a callback that aborted the transfer
};

}  // namespace qvwin::detail
