// libcurl's functions as the WinINet subset calls them: opened when the first URL is requested,
// so that a program making no request never loads libcurl and the thirty-odd libraries it needs.
#pragma once

#include <curl/curl.h>

namespace qvwin::detail {

// The members drop curl's "curl_" prefix: curl's headers turn calls spelled curl_easy_setopt(...)
// and curl_easy_getinfo(...) into type-checking macros, which a member of that name would meet.
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_pause) easy_pause;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// libcurl, loaded and globally initialised on the first call from any thread; null when it cannot
// be loaded or initialised (the reason is written to the standard error once).
const CurlLibrary* LoadedCurl();

}  // namespace qvwin::detail
