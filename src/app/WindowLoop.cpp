#include "app/WindowLoop.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/render/OnScreen.h"
#include "platform/window/Window.h"

namespace ws {

int RunWindowLoop(World& world, Window& window, const WindowLoopOptions& o, std::ostream& err) {
  MarkOnScreen(world);
  if (!o.linkOpener.empty()) world.app().linkOpener = std::make_shared<XdgLinkOpener>(o.linkOpener);
  // The opener's handlers are checked once a frame, so a link nothing could open is warned about.
  const std::shared_ptr<LinkOpener> links = world.app().linkOpener;
  const long limit = o.frames.value_or(o.screenshot.empty() ? -1 : 1);
  const bool lockstep = !o.screenshot.empty();
  const double step = world.frameSeconds();
  double owed = 0;  // real seconds not yet stepped
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  long steps = 0;
  auto one_step = [&] {
    if (o.beforeStep && !o.beforeStep()) return false;
    world.Step();
    if (o.afterStep) o.afterStep();
    ++steps;
    return !(o.finished && o.finished());
  };
  auto save = [&] {
    std::string error;
    if (window.SaveScreenshot(o.screenshot, error)) return 0;
    err << "wavestrike: " << error << "\n";
    return 1;
  };
  if (limit == 0 && !o.screenshot.empty()) {  // frame 0: the scene as it was built
    window.PumpEvents(world);
    window.Draw(world);
    return save();
  }
  while (limit < 0 || steps < limit) {
    if (!window.PumpEvents(world)) return 0;
    if (links) links->Poll(world.log());
    bool go_on = true;
    if (lockstep) {
      go_on = one_step();
    } else {
      // The logic keeps its fixed step whatever the display's rate: as many steps as the
      // real time owes (at most a few, so a stall does not turn into a burst).
      Clock::time_point now = Clock::now();
      owed += std::chrono::duration<double>(now - last).count();
      last = now;
      if (owed > 5 * step) owed = 5 * step;
      if (owed < step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      while (go_on && owed >= step && (limit < 0 || steps < limit)) {
        owed -= step;
        go_on = one_step();
      }
    }
    window.Draw(world);
    if (!o.screenshot.empty() && (!go_on || steps == limit)) return save();
    window.Present();
    if (!go_on) break;
  }
  return 0;
}

}  // namespace ws
