/*
 * Get only stores the callback under a counted id; Deliver later matches recorded answers to those
 * ids, up to the world's current frame.
 */
#include "app/ReplayedHttp.h"

#include "platform/World.h"

namespace ws {

uint64_t ReplayedHttp::Get(const std::string& url, HttpCallback done, HttpOptions) {
  const uint64_t id = next_id_++;
  TraceHttpRequest(onTrace, url);
  callbacks_.emplace(id, std::make_pair(url, std::move(done)));
  return id;
}

void ReplayedHttp::Deliver() {
  const long frame = world_.frameCount();
  while (!answers_.empty() && answers_.front().frame <= frame) {
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    auto it = callbacks_.find(a.request);
    if (it == callbacks_.end()) continue;  // cancelled in this run
    // A different address is only logged: the recorded answer still goes to the callback.
    if (it->second.first != a.response.url)
      world_.log().Error("the replay went another way: request " + std::to_string(a.request) + " is " +
                         it->second.first + " here but was " + a.response.url + " when recorded");
    // Moved out and erased before the call, so a callback may itself use Get or Cancel.
    HttpCallback done = std::move(it->second.second);
    callbacks_.erase(it);
    const HttpResponse& r = a.response;
    TraceHttpDone(onTrace, r);
    if (done) done(r);
  }
}

}  // namespace ws
