/*
 * Wraps each request's callback so that its answer is written down before the game sees it.
 */
#include "app/RecordingHttp.h"

#include "app/ReplayFile.h"
#include "platform/World.h"

namespace ws {

uint64_t RecordingHttp::Get(const std::string& url, HttpCallback done, HttpOptions options) {
  // Copied into the callback, since requests_ may have moved on when the answer comes.
  const uint64_t request = ++requests_;
  return inner_->Get(
      url,
      [this, request, done = std::move(done)](const HttpResponse& r) {
        ReplayFile::Json line = ReplayFile::ResponseToJson(r);
        line["request"] = request;
        file_.Add(world_.frameCount(), "http", std::move(line));
        if (done) done(r);
      },
      options);
}

}  // namespace ws
