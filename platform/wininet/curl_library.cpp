#include "platform/wininet/curl_library.h"

#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/win32/kernel/processes/system_library.h"
#include "platform/wininet/wininet.h"

namespace qvwin::detail {

namespace {

CurlLibrary curl{};  // function pointers only: trivially destroyed

// Maps libcurl and the libraries it needs, and fills the table; false when it cannot be opened.
bool MappedCurl() {
  // Never destroyed: a thread may still be opening it while the program ends.
  static SystemLibrary& library = *new SystemLibrary(
      "libcurl.so.4",
      {
          {"curl_global_init", &curl.global_init},
          {"curl_easy_init", &curl.easy_init},
          {"curl_easy_setopt", &curl.easy_setopt},
          {"curl_easy_getinfo", &curl.easy_getinfo},
          {"curl_easy_pause", &curl.easy_pause},
          {"curl_easy_cleanup", &curl.easy_cleanup},
          {"curl_multi_init", &curl.multi_init},
          {"curl_multi_add_handle", &curl.multi_add_handle},
          {"curl_multi_remove_handle", &curl.multi_remove_handle},
          {"curl_multi_perform", &curl.multi_perform},
          {"curl_multi_poll", &curl.multi_poll},
          {"curl_multi_wakeup", &curl.multi_wakeup},
          {"curl_multi_info_read", &curl.multi_info_read},
          {"curl_multi_cleanup", &curl.multi_cleanup},
          {"curl_slist_append", &curl.slist_append},
          {"curl_slist_free_all", &curl.slist_free_all},
      },
      "URL requests fail");
  static std::once_flag once;
  static bool mapped = false;  // trivially destroyed, as the once flag is
  std::call_once(once, [] { mapped = library.Load(); });
  return mapped;
}

}  // namespace

const CurlLibrary* LoadedCurl() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    if (!MappedCurl()) return;
    const CURLcode initialised = curl.global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
      std::fprintf(stderr, "qvplatform: libcurl could not be initialised (%d); URL requests fail\n",
                   static_cast<int>(initialised));
      return;
    }
    ready = true;
  });
  return ready ? &curl : nullptr;
}

}  // namespace qvwin::detail

void PrepareInternetInBackground() {
  // Detached, and it only maps the libraries: a program that ends meanwhile waits at its exit for
  // the loader's lock, no longer. libcurl's global set-up (OpenSSL's among it, a millisecond or
  // two) waits for the first request: run here, a program ending meanwhile tore OpenSSL down
  // under it and crashed on its way out.
  std::thread([] { qvwin::detail::MappedCurl(); }).detach();
}
