/*
 * Loads libcurl at run time and fills a table of its functions. The first Get runs Open, which
 * looks up each symbol through Bind and then starts libcurl's global state. The outcome, good or
 * bad, stays in one static Opened that later calls read.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>


namespace ws {

namespace {

#ifndef WAVESTRIKE_LIBCURL
#define WAVESTRIKE_LIBCURL "libcurl.so.4"
#endif

struct Opened {
  CurlLibrary lib;
  std::string error;  // empty when lib is usable
};

template <typename F>
bool Bind(void* handle, const char* name, F& fn, std::string& error) {
  fn = reinterpret_cast<F>(dlsym(handle, name));
  // Only the first missing symbol is named; binding carries on, and Open checks the text after the
  // last Bind.
  if (!fn && error.empty()) error = std::string(WAVESTRIKE_LIBCURL " has no ") + name;
  return fn != nullptr;
}

Opened Open() {
  Opened o;
  // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
  // libcurl's symbols from resolving those of libraries loaded afterwards.
  void* h = dlopen(WAVESTRIKE_LIBCURL, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    o.error = std::string("cannot open " WAVESTRIKE_LIBCURL ": ") + (why ? why : "unknown error");
    return o;
  }
  CurlLibrary& l = o.lib;
  std::string& e = o.error;
  Bind(h, "curl_global_init", l.global_init, e);
  Bind(h, "curl_easy_init", l.easy_init, e);
  Bind(h, "curl_easy_setopt", l.easy_setopt, e);
  Bind(h, "curl_easy_getinfo", l.easy_getinfo, e);
  Bind(h, "curl_easy_reset", l.easy_reset, e);
  Bind(h, "curl_easy_cleanup", l.easy_cleanup, e);
  Bind(h, "curl_easy_strerror", l.easy_strerror, e);
  Bind(h, "curl_multi_init", l.multi_init, e);
  Bind(h, "curl_multi_add_handle", l.multi_add_handle, e);
  Bind(h, "curl_multi_remove_handle", l.multi_remove_handle, e);
  Bind(h, "curl_multi_perform", l.multi_perform, e);
  Bind(h, "curl_multi_info_read", l.multi_info_read, e);
  Bind(h, "curl_multi_poll", l.multi_poll, e);
  Bind(h, "curl_multi_wakeup", l.multi_wakeup, e);
  Bind(h, "curl_multi_cleanup", l.multi_cleanup, e);
  if (!e.empty()) return o;
  // Kept open to the process exit, like libcurl's global state, which is never cleaned.
  if (const CURLcode code = l.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    e = std::string("libcurl cannot start: ") + l.easy_strerror(code);
  return o;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  // Initialised once, even if threads race here; a failure is kept too, so later calls get the
  // same error without a retry.
  static const Opened opened = Open();
  if (!opened.error.empty()) {
    error = opened.error;
    return nullptr;
  }
  return &opened.lib;
}

}  // namespace ws
