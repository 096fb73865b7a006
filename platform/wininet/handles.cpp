/*
 * Hands out HINTERNET values for WinINet objects: each handle is a key into one process-wide map
 * that holds a shared reference to its object. Handles count up by 4 from 0xCC0004. A lookup
 * returns a shared reference, so an object that one thread closes and removes stays alive for a
 * caller still using it. A session remembers its requests weakly; when it closes, it closes them
 * and removes their handles.
 */
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/wininet/internet_object.h"
#include "platform/wininet/url_request.h"

namespace qvwin::detail {
namespace {

// Far more than a program keeps open; a leak shows up as a failure instead of growth.
constexpr size_t kMaxHandles = 65536;

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<InternetObject>> objects;
  uintptr_t next = 0xCC0000;
};

// Built on first use and never destroyed: handles may be closed during static destruction.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

}  // namespace

HINTERNET AddInternetHandle(std::shared_ptr<InternetObject> object) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // At the cap, creation fails with ERROR_INTERNET_OUT_OF_HANDLES and the object passed in is
  // dropped.
  if (table.objects.size() >= kMaxHandles) {
    SetLastError(ERROR_INTERNET_OUT_OF_HANDLES);
    return nullptr;
  }
  table.next += 4;
  table.objects.emplace(table.next, std::move(object));
  return reinterpret_cast<HINTERNET>(table.next);
}

std::shared_ptr<InternetObject> LookupInternetHandle(HINTERNET handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second;
}

// Silent on an unknown handle; a caller that needs an error sets one itself, as
// InternetCloseHandle does.
std::shared_ptr<InternetObject> RemoveInternetHandle(HINTERNET handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.objects.end()) return nullptr;
  std::shared_ptr<InternetObject> object = std::move(found->second);
  table.objects.erase(found);
  return object;
}

void InternetSession::Close() {
  InternetObject::Close();
  std::vector<std::weak_ptr<UrlRequest>> requests;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The list is taken out under lock_ and worked through after release, because closing a
    // request and removing its handle take other locks.
    requests.swap(requests_);
  }
  for (const std::weak_ptr<UrlRequest>& weak : requests) {
    std::shared_ptr<UrlRequest> request = weak.lock();
    if (!request) continue;
    request->Close();
    // Once the handle is removed, a later InternetCloseHandle on it fails with
    // ERROR_INVALID_HANDLE.
    if (HINTERNET handle = request->handle()) RemoveInternetHandle(handle);
  }
}

bool InternetSession::Adopt(const std::shared_ptr<UrlRequest>& request) {
  std::lock_guard<std::mutex> guard(lock_);
  // closed() is tested under lock_, the lock Close takes to empty the list. A refused request
  // therefore never joins a list that nobody will close.
  if (closed()) return false;
  // Expired entries are pruned on each adoption, so the list grows only with requests still alive.
  requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                 [](const std::weak_ptr<UrlRequest>& weak) { return weak.expired(); }),
                  requests_.end());
  requests_.push_back(request);
  return true;
}

}  // namespace qvwin::detail

BOOL InternetCloseHandle(HINTERNET internet) {
  // The handle is removed before the close, so a second InternetCloseHandle on it fails instead of
  // closing again.
  std::shared_ptr<qvwin::detail::InternetObject> object = qvwin::detail::RemoveInternetHandle(internet);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Close();
  return TRUE;
}
