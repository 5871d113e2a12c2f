#pragma once
// The replay file of `play --record` / `play --replay`: JSON lines.
//   line 1  {"replay":1,"version":"0.9.0"}          the file's format and the game's version
//   line 2  {"kind":"start", ...}                    the options, the saves at open, the site
//   then    {"frame":N,"kind":"input"|"http"|"clock"|"console"|"trace"|"link"|"log", ...}
//           ("trace": an event the device traced, such as the sound card opening; "link":
//           whether a link's handler started; "log": a line the desktop's link handler caused;
//           "decoder": the window's picture decoder took over; "picture": a decode handed over)
//   last    {"kind":"end","frames":N}                the frames the run stepped
// Every line after the first two is something from outside the world, with the frame at which
// the world took it. A file of another format or game version is refused.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/window/InputFeed.h"

namespace ws {

struct HttpResponse;

class ReplayFile {
 public:
  static constexpr int kFormat = 1;
  using Json = nlohmann::ordered_json;

  // ---- writing
  // Creates the file and writes the first line; false, with `error` naming the file, when it cannot.
  bool Create(const std::string& path, const std::string& version, std::string& error);
  // One line; each is flushed as it goes, so a run that dies leaves what it took.
  void Write(const Json& line);
  void Add(long frame, const char* kind, Json fields);
  bool writing() const { return out_ != nullptr; }
  ~ReplayFile();

  // ---- reading
  // Reads a whole file; false with `error` ("FILE line N: ...", or the two versions) when it
  // is not a replay of this game's version.
  bool Load(const std::string& path, const std::string& version, std::string& error);
  const Json& start() const { return start_; }
  // The lines after the start, in order (the end line left out).
  const std::vector<Json>& events() const { return events_; }
  // The frames the recorded run stepped; -1 when the file has no end line.
  long endFrames() const { return end_frames_; }
  // The exit status the recorded run ended with (0 without an end line).
  int endExitCode() const { return end_exit_code_; }

  // ---- the lines' fields
  static Json InputToJson(const InputEvent& e);
  static bool InputFromJson(const Json& j, InputEvent& e);
  static Json ResponseToJson(const HttpResponse& r);
  static HttpResponse ResponseFromJson(const Json& j);
  // Bytes as base64 text, and back (false on text that is not base64).
  static std::string ToBase64(const std::string& bytes);
  static bool FromBase64(const std::string& text, std::string& bytes);

 private:
  std::FILE* out_ = nullptr;
  std::string path_;
  Json start_;
  std::vector<Json> events_;
  long end_frames_ = -1;
  int end_exit_code_ = 0;
};

}  // namespace ws
