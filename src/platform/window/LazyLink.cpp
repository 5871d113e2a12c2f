#include "platform/window/LazyLink.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const char* name, const char* library, const char* why) {
  std::fprintf(stderr, "wavestrike: %s %s in %s: %s\n", what, name, library, why ? why : "unknown error");
  std::fflush(stderr);
  std::_Exit(127);  // as the loader itself ends a program whose library is missing
}

}  // namespace

extern "C" void* ws_lazy_resolve(size_t index) {
  static std::mutex mu;
  static std::vector<const char*> opened;  // libraries whose functions are filled in
  std::lock_guard lock(mu);
  const ws::LazyFunction& f = ws_lazy_functions[index];
  // Another thread may have opened the library while this one waited.
  for (const char* o : opened)
    if (std::strcmp(o, f.library) == 0) return std::atomic_ref<void*>(ws_lazy_slots[index]).load();
  void* lib = dlopen(f.library, RTLD_NOW | RTLD_LOCAL);
  if (!lib) Fail("cannot open the library for", f.name, f.library, dlerror());
  for (size_t i = 0; i < ws_lazy_function_count; ++i) {
    const ws::LazyFunction& g = ws_lazy_functions[i];
    if (std::strcmp(g.library, f.library) != 0) continue;
    void* fn = dlsym(lib, g.name);
    if (!fn) Fail("no function", g.name, g.library, dlerror());
    std::atomic_ref<void*>(ws_lazy_slots[i]).store(fn);
  }
  opened.push_back(f.library);
  return std::atomic_ref<void*>(ws_lazy_slots[index]).load();
}
