#pragma once
// The windowed frame loop of `wavestrike play`: events in, one fixed 1/60 s step of the
// world, the frame drawn. With a screenshot file the steps follow the drawn frames one to one
// (deterministic: frame N is the world after N steps) and the run ends after frame N.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace ws {

class World;
class Window;

struct WindowLoopOptions {
  std::optional<long> frames;  // stop after this many frames
  std::string screenshot;      // PNG of the last frame
  // Runs before each step (the consent answer, the bot); false ends the loop.
  std::function<bool()> beforeStep;
  std::function<bool()> finished;  // checked after each step
  std::function<void()> afterStep;  // the sound of that step goes out
  // The desktop's link handler (xdg-open), started with the link as its one argument for
  // rate, more games and house-ad taps; empty: links are kept, as headless runs keep them.
  std::string linkOpener;
};

int RunWindowLoop(World& world, Window& window, const WindowLoopOptions& options, std::ostream& err);

}  // namespace ws
