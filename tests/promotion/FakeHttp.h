#pragma once
// A stand-in for the HTTP client: answers what the test has put at each address, at the next
// Deliver, as the real client does. Bodies longer than the request's limit fail as network
// errors after the status arrived, like the real client's size limit.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/Http.h"

namespace ws::test {

class FakeHttp : public Http {
 public:
  struct Answer {
    long status = 200;
    std::string body;
    bool unreachable = false;
  };
  std::map<std::string, Answer> routes;  // by full address; anything else is a 404
  std::vector<std::string> requested;
  bool offline = false;

  void Serve(const std::string& url, std::string body, long status = 200) { routes[url] = {status, std::move(body)}; }
  // Serves the files of a folder under a base address (the sample site).
  void ServeFile(const std::string& url, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    Serve(url, s.str());
  }
  size_t Count(const std::string& suffix) const {
    size_t n = 0;
    for (const auto& u : requested) n += u.size() >= suffix.size() && u.compare(u.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
  }

  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options) override {
    requested.push_back(url);
    pending_.push_back({next_, url, std::move(done), options});
    return next_++;
  }
  void Cancel(uint64_t id) override { std::erase_if(pending_, [id](const Pending& p) { return p.id == id; }); }
  void Deliver() override {
    std::vector<Pending> due;
    due.swap(pending_);
    for (auto& p : due) {
      HttpResponse r;
      r.url = p.url;
      auto it = routes.find(p.url);
      if (offline || (it != routes.end() && it->second.unreachable)) {
        r.isNetworkError = true;
        r.error = "could not connect";
      } else if (it == routes.end()) {
        r.status = 404;
        r.isHttpError = true;
        r.error = "HTTP 404";
      } else {
        r.status = it->second.status;
        if (it->second.body.size() > p.options.maxBytes) {
          r.isNetworkError = true;
          r.error = "the answer is over the size limit";
        } else {
          r.body = it->second.body;
          r.isHttpError = r.status >= 400;
          if (r.isHttpError) r.error = "HTTP " + std::to_string(r.status);
        }
      }
      if (p.done) p.done(r);
    }
  }

 private:
  struct Pending {
    uint64_t id;
    std::string url;
    HttpCallback done;
    HttpOptions options;
  };
  uint64_t next_ = 1;
  std::vector<Pending> pending_;
};

}  // namespace ws::test
