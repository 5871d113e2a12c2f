#pragma once
// libcurl, opened the first time the game makes a request rather than by the loader at every
// start: libcurl and the thirty libraries behind it (TLS, HTTP/2, Kerberos, LDAP, ...) cost
// a run that never goes online, a headless or offline one, about a third of its start-up.
// Opening it also sets up its global state, once per process, on the calling thread (the
// game's main thread, before any worker runs).
//   std::string why;
//   const CurlLibrary* curl = CurlLibrary::Get(why);   // null, with why, when it cannot open
//   CURL* e = curl->easy_init();
#include <string>

#include <curl/curl.h>

namespace ws {

struct CurlLibrary {
  // The library itself, its name from the build (the one the game was built against).
  static const CurlLibrary* Get(std::string& error);

  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_reset) easy_reset = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

}  // namespace ws
