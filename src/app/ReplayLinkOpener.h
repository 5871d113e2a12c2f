#pragma once
// The link opener of a recorded window run and of its replay. Recording, it asks the real
// opener and writes each answer (`link`: the link, whether its handler started, the error)
// and each line the opener logs later about a handler that failed (`log`), with their frames.
// Replaying, it answers each link with the recorded answer, in order; the `log` lines are
// written again by the replay at their frames.
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/device/LinkOpener.h"

namespace ws {

class ReplayFile;
class World;

class ReplayLinkOpener : public LinkOpener {
 public:
  ReplayLinkOpener(std::shared_ptr<LinkOpener> real, World& world, ReplayFile& file)
      : real_(std::move(real)), world_(&world), file_(&file) {}
  explicit ReplayLinkOpener(std::deque<nlohmann::ordered_json> answers) : answers_(std::move(answers)) {}

  bool Open(const std::string& url, std::string& error) override;
  void Poll(Log& log) override;

 private:
  std::shared_ptr<LinkOpener> real_;
  World* world_ = nullptr;
  ReplayFile* file_ = nullptr;
  std::deque<nlohmann::ordered_json> answers_;
};

}  // namespace ws
