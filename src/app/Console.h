#pragma once
// The developer console: one command a line, one answer line each.
#include <string>
#include <vector>

#include "platform/World.h"

namespace ws {

class Console {
 public:
  explicit Console(World& world) : world_(world) {}

  // Runs one command line and returns its answer line (without a newline).
  std::string Execute(const std::string& line);
  bool quit() const { return quit_; }

  // Splits a command line into words; "double quotes" keep spaces inside a word.
  static std::vector<std::string> Split(const std::string& line);
  // An argument as the console reads it: true/false, an int, a float, else a string.
  static Arg ParseArg(const std::string& word);

  static constexpr const char* kHelp =
      "commands: step N | wait S | scene | tree [PATH] | active PATH | text PATH | press PATH | "
      "send PATH NAME [ARG] | pref KEY | timescale | quit";

 private:
  GameObject* Resolve(const std::string& path, std::string& error) const;
  World& world_;
  bool quit_ = false;
};

}  // namespace ws
