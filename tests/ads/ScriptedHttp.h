#pragma once
// A test's HTTP: every GET is answered at the next Deliver with what the test put in
// `answer` (or fails as a network error when it holds nothing).
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Http.h"

namespace ws::test {

class ScriptedHttp : public Http {
 public:
  std::optional<HttpResponse> answer;
  std::vector<std::string> urls;
  std::vector<HttpOptions> options;

  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions o = {}) override {
    urls.push_back(url);
    options.push_back(o);
    pending_.push_back({next_, url, std::move(done)});
    return next_++;
  }
  void Cancel(uint64_t id) override { std::erase_if(pending_, [id](const Pending& p) { return p.id == id; }); }
  void Deliver() override {
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
      HttpResponse r;
      if (answer) {
        r = *answer;
      } else {
        r.isNetworkError = true;
        r.error = "Could not connect";
      }
      r.url = p.url;
      p.done(r);
    }
  }

  static HttpResponse Body(std::string body, long status = 200) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.isHttpError = status >= 400;
    return r;
  }

 private:
  struct Pending {
    uint64_t id;
    std::string url;
    HttpCallback done;
  };
  std::vector<Pending> pending_;
  uint64_t next_ = 1;
};

}  // namespace ws::test
