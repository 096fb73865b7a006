// What HINTERNET handles name, and the table behind them (internal to the WinINet subset).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/kernel/handles.h"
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

// How long an open may take to connect, and how long a transfer may go without a byte from the
// server, in milliseconds; and the connect retries asked for (kept: a refused connection is not
// tried again).
struct InternetTimeouts {
  DWORD connectMs = 60000;
  DWORD receiveMs = 60000;
  DWORD connectRetries = 5;
};

// The time-outs a new session starts with, and InternetSetOptionA's change of them (null handle
// or session); false with the last error set for what it does not take.
InternetTimeouts DefaultTimeouts();
bool SetTimeoutOption(InternetTimeouts* timeouts, DWORD option, const void* buffer, DWORD length);

// The result of InternetOpenA.
class InternetSession : public InternetObject {
 public:
  InternetSession(std::string agent, DWORD accessType, std::string proxy)
      : agent_(std::move(agent)), accessType_(accessType), proxy_(std::move(proxy)), timeouts_(DefaultTimeouts()) {}

  // Also closes the session's requests and drops their handles, as WinINet does.
  void Close() override;
  // Registers a request being opened on this session, so that closing the session closes it
  // too; false when the session is closed already.
  bool Adopt(const std::shared_ptr<UrlRequest>& request);

  const std::string& agent() const { return agent_; }
  DWORD accessType() const { return accessType_; }
  const std::string& proxy() const { return proxy_; }
  InternetTimeouts timeouts() const {
    std::lock_guard<std::mutex> guard(lock_);
    return timeouts_;
  }
  bool SetOption(DWORD option, const void* buffer, DWORD length) {
    std::lock_guard<std::mutex> guard(lock_);
    return SetTimeoutOption(&timeouts_, option, buffer, length);
  }

 private:
  std::string agent_;
  DWORD accessType_;
  std::string proxy_;
  mutable std::mutex lock_;  // guards the time-outs and the requests
  InternetTimeouts timeouts_;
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
