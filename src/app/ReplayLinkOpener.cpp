#include "app/ReplayLinkOpener.h"

#include "app/ReplayFile.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace ws {

bool ReplayLinkOpener::Open(const std::string& url, std::string& error) {
  if (real_) {
    const bool started = real_->Open(url, error);
    file_->Add(world_->frameCount(), "link", ReplayFile::Json{{"url", url}, {"started", started}, {"error", error}});
    return started;
  }
  // A link the recording never opened did not start.
  if (answers_.empty()) {
    error = "the recording has no answer for this link";
    return false;
  }
  const ReplayFile::Json a = std::move(answers_.front());
  answers_.pop_front();
  error = a.value("error", "");
  return a.value("started", false);
}

void ReplayLinkOpener::Poll(Log& log) {
  if (!real_) return;
  // What the real opener says about its handlers goes to the run's log and into the file.
  Log heard;
  heard.sink = [&](const LogEntry& e) {
    file_->Add(world_->frameCount(), "log",
               ReplayFile::Json{{"level", LogLevelName(e.level)}, {"source", e.source}, {"text", e.text}});
    log.Write(e.level, e.source, e.text);
  };
  real_->Poll(heard);
}

}  // namespace ws
