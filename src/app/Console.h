#pragma once
// The developer console: one command a line, one answer line each.
#include <functional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/window/UiPointer.h"

namespace ws {

class Console {
 public:
  explicit Console(World& world) : world_(world) {}

  // Runs one command line and returns its answer line (without a newline). Control bytes in
  // an answer are written as escapes (\n, \t, \x01), so an answer is always one line.
  std::string Execute(const std::string& line);
  bool quit() const { return quit_; }

  // Runs before every frame the console steps (the runner answers the consent dialog here,
  // as its own frame loop does).
  std::function<void()> before_frame;

  // Splits a command line into words; "double quotes" keep spaces inside a word.
  static std::vector<std::string> Split(const std::string& line);
  // An argument as the console reads it: true/false, an int, a float, else a string.
  static Arg ParseArg(const std::string& word);
  // The text with control bytes written as \n, \t, \r or \xNN.
  static std::string Escape(const std::string& text);

  static constexpr const char* kHelp =
      "commands: step N | wait S | scene | load SCENE | tree [--transforms] [PATH] | find TYPE | active PATH | "
      "activate PATH | deactivate PATH | text PATH | press PATH | slide PATH VALUE | "
      "teleport PATH X Y Z | send PATH NAME [ARG] | get PATH TYPE.FIELD | set PATH TYPE.FIELD JSON "
      "(PATH - for class-wide fields) | add PATH TYPE [JSON] | remove PATH [TYPE] | "
      "touch down|move|up FINGER X Y | pref KEY | timescale | gui [LABEL] | quit";

 private:
  std::string Run(const std::string& line);
  std::string Get(const std::vector<std::string>& w);
  std::string Set(const std::vector<std::string>& w, const std::string& json);
  // The field TYPE.FIELD of the object at PATH, or the class-wide one when PATH is "-".
  const Field* Locate(const std::string& path, const std::string& type_field, Behaviour*& owner,
                      std::string& error) const;
  GameObject* Resolve(const std::string& path, std::string& error) const;
  std::string Add(const std::vector<std::string>& w, const std::string& json);
  std::string Remove(const std::vector<std::string>& w);
  std::string Touch(const std::vector<std::string>& w);
  void StepFrame();
  World& world_;
  // Presses of `touch` on the interface, as a window's fingers make them.
  UiPointer pointer_;
  bool quit_ = false;
};

}  // namespace ws
