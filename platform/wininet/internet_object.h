// What HINTERNET handles name, and the table behind them (internal to the WinINet subset).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/wininet/wininet.h"

namespace qvwin::detail {

class InternetObject {
 public:
  virtual ~InternetObject() = default;
  // Called once when the handle is closed, possibly from another thread than the one using the
  // object: it must only flag the object and wake its user, never wait for it.
  virtual void Close() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  std::atomic<bool> closed_{false};
};

class UrlRequest;  // url_request.h

// The result of InternetOpenA.
class InternetSession : public InternetObject {
 public:
  InternetSession(std::string agent, DWORD accessType, std::string proxy)
      : agent_(std::move(agent)), accessType_(accessType), proxy_(std::move(proxy)) {}

  // Also closes the session's requests and drops their handles, as WinINet does.
  void Close() override;
  // Registers a request being opened on this session, so that closing the session closes it
  // too; false when the session is closed already.
  bool Adopt(const std::shared_ptr<UrlRequest>& request);

  const std::string& agent() const { return agent_; }
  DWORD accessType() const { return accessType_; }
  const std::string& proxy() const { return proxy_; }

  // INTERNET_OPTION_CONNECT_TIMEOUT and INTERNET_OPTION_CONNECT_RETRIES of the session.
  DWORD connectTimeoutMs() const { return connectTimeoutMs_; }
  void set_connectTimeoutMs(DWORD ms) { connectTimeoutMs_ = ms; }
  DWORD connectRetries() const { return connectRetries_; }
  void set_connectRetries(DWORD retries) { connectRetries_ = retries; }

 private:
  std::string agent_;
  DWORD accessType_;
  std::string proxy_;
  std::atomic<DWORD> connectTimeoutMs_{60000};
  std::atomic<DWORD> connectRetries_{5};
  std::mutex lock_;
  std::vector<std::weak_ptr<UrlRequest>> requests_;
};

// Registers an object and returns its new handle; handle values are never reused, so a stale
// handle is refused rather than naming another object.
HINTERNET AddInternetHandle(std::shared_ptr<InternetObject> object);
// The object behind a handle, or null with ERROR_INVALID_HANDLE; a handle of another kind gives
// null with ERROR_INTERNET_INCORRECT_HANDLE_TYPE.
template <typename T>
std::shared_ptr<T> LookupInternetHandleAs(HINTERNET handle);
std::shared_ptr<InternetObject> LookupInternetHandle(HINTERNET handle);
// Removes a handle from the table; the object is closed by the caller.
std::shared_ptr<InternetObject> RemoveInternetHandle(HINTERNET handle);

template <typename T>
std::shared_ptr<T> LookupInternetHandleAs(HINTERNET handle) {
  std::shared_ptr<InternetObject> object = LookupInternetHandle(handle);
  if (!object) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  return typed;
}

}  // namespace qvwin::detail
