#pragma once
// The HTTP client of a recorded run: the real client does the work, and every answer is
// written to the replay file with the frame it was handed to the game at and the number of
// its request (the run's requests counted from 1 in the order the game made them).
#include <memory>

#include "platform/net/Http.h"

namespace ws {

class ReplayFile;
class World;

class RecordingHttp : public Http {
 public:
  RecordingHttp(std::shared_ptr<Http> inner, World& world, ReplayFile& file)
      : inner_(std::move(inner)), world_(world), file_(file) {}

  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void Cancel(uint64_t id) override { inner_->Cancel(id); }
  void Deliver() override { inner_->Deliver(); }

 private:
  std::shared_ptr<Http> inner_;
  World& world_;
  ReplayFile& file_;
  uint64_t requests_ = 0;
};

}  // namespace ws
