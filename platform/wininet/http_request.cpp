// The connection road of the WinINet subset: InternetConnectA, HttpOpenRequestA,
// HttpSendRequestA and the session options.
#include <cstring>
#include <memory>
#include <string>

#include "platform/wininet/internet_object.h"
#include "platform/wininet/url_request.h"

namespace qvwin::detail {
namespace {

// A server named by InternetConnectA; requests opened on it are requests of its session.
class HttpConnection : public InternetObject {
 public:
  // Keeps the session so that requests opened here are adopted by it. The port is stored as given
  // and resolved per request.
  HttpConnection(std::shared_ptr<InternetSession> session, std::string server, INTERNET_PORT port)
      : session_(std::move(session)), server_(std::move(server)), port_(port) {}

  const std::shared_ptr<InternetSession>& session() const { return session_; }
  const std::string& server() const { return server_; }
  INTERNET_PORT port() const { return port_; }

 private:
  std::shared_ptr<InternetSession> session_;
  std::string server_;
  INTERNET_PORT port_;
};

// A request opened and not yet sent holds its URL; the send starts the transfer.
class HttpRequest : public UrlRequest {
 public:
  HttpRequest(std::shared_ptr<InternetSession> session, std::string url, DWORD flags)
      : session_(std::move(session)), url_(std::move(url)), flags_(flags) {}

  // One send per request: sent_ is set before Start, so even a failed start leaves the handle
  // refusing another send. Success needs both Start and WaitForHeaders to succeed.
  bool Send(const char* headers, DWORD headersLength) {
    if (sent_) {
      SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
      return false;
    }
    sent_ = true;
    return Start(*session_, url_.c_str(), headers, headersLength, flags_) && WaitForHeaders();
  }

 private:
  std::shared_ptr<InternetSession> session_;
  std::string url_;
  DWORD flags_;
  bool sent_ = false;
};

}  // namespace
}  // namespace qvwin::detail

using qvwin::detail::HttpConnection;
using qvwin::detail::HttpRequest;
using qvwin::detail::InternetSession;

HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT serverPort, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context) {
  (void)userName, (void)password, (void)flags, (void)context;
  auto session = qvwin::detail::LookupInternetHandleAs<InternetSession>(internet);
  if (!session) return nullptr;
  // Only the HTTP service is accepted; https is chosen later by INTERNET_FLAG_SECURE.
  if (service != INTERNET_SERVICE_HTTP) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // The server name is pasted into a URL, so characters that would end or split the authority are
  // refused. The user name and password are not used.
  if (serverName == nullptr || *serverName == '\0' || std::strpbrk(serverName, "/?#@ \t\r\n") != nullptr) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  return qvwin::detail::AddInternetHandle(std::make_shared<HttpConnection>(session, serverName, serverPort));
}

HINTERNET HttpOpenRequestA(HINTERNET connect, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context) {
  (void)version, (void)referrer, (void)acceptTypes, (void)context;
  auto connection = qvwin::detail::LookupInternetHandleAs<HttpConnection>(connect);
  if (!connection) return nullptr;
  // A null or empty verb means GET; anything other than exactly "GET", case included, is refused.
  if (verb != nullptr && *verb != '\0' && std::strcmp(verb, "GET") != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
  INTERNET_PORT port = connection->port();
  if (port == INTERNET_INVALID_PORT_NUMBER) port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  std::string object = objectName != nullptr && *objectName != '\0' ? objectName : "/";
  // An object name gets a leading slash: "index.html" becomes "/index.html".
  if (object[0] != '/') object.insert(object.begin(), '/');
  std::string url =
      std::string(secure ? "https://" : "http://") + connection->server() + ":" + std::to_string(port) + object;

  auto request = std::make_shared<HttpRequest>(connection->session(), url, flags);
  // Adoption fails once the session is closed, so no request outlives its session's close.
  if (!connection->session()->Adopt(request)) {
    SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
    return nullptr;
  }
  HINTERNET handle = qvwin::detail::AddInternetHandle(request);
  // The handle is recorded only when the table accepted the request, so the session's Close has a
  // real handle to remove. On failure the request is dropped and its weak entry expires.
  if (handle != nullptr) request->set_handle(handle);
  return handle;
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength) {
  auto object = qvwin::detail::LookupInternetHandleAs<HttpRequest>(request);
  if (!object) return FALSE;
  // A body is refused because only GET is sent.
  if (optional != nullptr && optionalLength > 0) {
    SetLastError(ERROR_NOT_SUPPORTED);  // GET carries no body
    return FALSE;
  }
  return object->Send(headers, headersLength) ? TRUE : FALSE;
}
