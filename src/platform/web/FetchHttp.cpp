#include "platform/web/FetchHttp.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <fmt/format.h>

namespace ws {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool FetchableScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

constexpr unsigned short kDone = 4;  // the record's readyState once the browser is done with it

// Ends a download the browser may still hold, without its callbacks. emscripten_fetch_close on
// its own reports a download still out through onerror at once, then frees the record while
// the browser's request goes on writing into it: the request is stopped first, its handlers
// gone, and the record marked done, so that closing only frees it.
void Abandon(emscripten_fetch_t* f) {
  EM_ASM(
      {
        var x = Fetch.xhrs[$0 - 1];
        if (x) {
          x.onload = x.onerror = x.ontimeout = x.onprogress = x.onreadystatechange = null;
          x.abort();
        }
      },
      f->id);
  f->readyState = kDone;
  emscripten_fetch_close(f);
}

}  // namespace

struct FetchHttp::Shared {
  struct Out {
    uint64_t id;
    std::string url;
    size_t maxBytes;
    Clock::time_point start;
    std::weak_ptr<Shared> owner;
    emscripten_fetch_t* fetch = nullptr;
  };
  std::vector<std::pair<uint64_t, HttpResponse>> finished;
  std::unordered_map<uint64_t, Out*> out;  // downloads the browser still holds

  static void Done(emscripten_fetch_t* f) {
    auto* o = static_cast<Out*>(f->userData);
    if (auto self = o->owner.lock()) {
      HttpResponse r;
      r.url = o->url;
      r.ms = MsSince(o->start);
      r.status = f->status;
      if (f->status == 0) {
        r.isNetworkError = true;
        r.error = "no answer (refused, timed out, or withheld by the browser: another site must send CORS headers)";
      } else if (static_cast<uint64_t>(f->numBytes) > o->maxBytes) {
        TooLong(r, o->maxBytes);
      } else {
        r.body.assign(f->data, static_cast<size_t>(f->numBytes));
        if (f->status >= 400) {
          r.isHttpError = true;
          r.error = fmt::format("HTTP status {}", f->status);
        }
      }
      self->finished.emplace_back(o->id, std::move(r));
      self->out.erase(o->id);
    }
    f->readyState = kDone;  // a timeout comes here before the record says so
    emscripten_fetch_close(f);
    delete o;
  }

  // While the body comes: one that says or turns out to be longer than the limit is stopped
  // there, not read whole into memory first.
  static void Progress(emscripten_fetch_t* f) {
    auto* o = static_cast<Out*>(f->userData);
    if (std::max(f->totalBytes, f->dataOffset + f->numBytes) <= o->maxBytes) return;
    if (auto self = o->owner.lock()) {
      HttpResponse r;
      r.url = o->url;
      r.ms = MsSince(o->start);
      r.status = f->status;
      TooLong(r, o->maxBytes);
      self->finished.emplace_back(o->id, std::move(r));
      self->out.erase(o->id);
    }
    Abandon(f);
    delete o;
  }

  static void TooLong(HttpResponse& r, size_t maxBytes) {
    r.isNetworkError = true;
    r.error = fmt::format("the answer is longer than the limit of {} bytes", maxBytes);
  }
};

FetchHttp::FetchHttp() : shared_(std::make_shared<Shared>()) {}

FetchHttp::~FetchHttp() {
  for (auto& [id, o] : shared_->out) {
    Abandon(o->fetch);  // its callbacks do not come
    delete o;
  }
}

uint64_t FetchHttp::Get(const std::string& url, HttpCallback done, HttpOptions options) {
  const uint64_t id = next_id_++;
  TraceHttpRequest(onTrace, url);
  callbacks_.emplace(id, std::move(done));
  const Clock::time_point start = Clock::now();
  if (!FetchableScheme(url)) {
    HttpResponse r;
    r.url = url;
    r.isNetworkError = true;
    r.error = "only http and https addresses are fetched";
    shared_->finished.emplace_back(id, std::move(r));
    return id;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs);
  auto* o = new Shared::Out{id, url, options.maxBytes, start, shared_};
  attr.userData = o;
  attr.onsuccess = &Shared::Done;
  attr.onerror = &Shared::Done;
  attr.onprogress = &Shared::Progress;
  shared_->out.emplace(id, o);
  o->fetch = emscripten_fetch(&attr, url.c_str());
  return id;
}

void FetchHttp::Cancel(uint64_t id) {
  if (callbacks_.erase(id) == 0) return;
  auto it = shared_->out.find(id);
  if (it == shared_->out.end()) return;
  Abandon(it->second->fetch);
  delete it->second;
  shared_->out.erase(it);
}

void FetchHttp::Deliver() {
  if (shared_->finished.empty()) return;
  std::vector<std::pair<uint64_t, HttpResponse>> due;
  due.swap(shared_->finished);
  // A callback may start or cancel other requests: each one is taken out before it runs.
  for (auto& [id, r] : due) {
    auto it = callbacks_.find(id);
    if (it == callbacks_.end()) continue;  // cancelled
    HttpCallback done = std::move(it->second);
    callbacks_.erase(it);
    TraceHttpDone(onTrace, r);
    if (done) done(r);
  }
}

}  // namespace ws
