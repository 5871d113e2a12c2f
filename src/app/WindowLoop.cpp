#include "app/WindowLoop.h"

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/stack.h>

#include "app/web/PageHooks.h"
#include "platform/web/BrowserLinkOpener.h"
#endif

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/render/OnScreen.h"
#include "platform/window/Window.h"

namespace ws {

namespace {

// The loop's state between display frames. The desktop calls Frame() in a loop; the browser
// once per animation frame.
class WindowFrames {
 public:
  WindowFrames(World& world, Window& window, const WindowLoopOptions& o, std::ostream& err)
      : world_(world), window_(window), o_(o), err_(err) {
    MarkOnScreen(world);
#ifdef __EMSCRIPTEN__
    if (!o.linkOpener.empty()) world.app().linkOpener = std::make_shared<BrowserLinkOpener>();  // a new tab
#else
    if (!o.linkOpener.empty()) world.app().linkOpener = std::make_shared<XdgLinkOpener>(o.linkOpener);
#endif
    // The opener's handlers are checked once a frame, so a link nothing could open is warned about.
    links_ = world.app().linkOpener;
    limit_ = o.frames.value_or(o.screenshot.empty() ? -1 : 1);
    lockstep_ = !o.screenshot.empty();
    step_ = world.frameSeconds();
    last_ = Clock::now();
  }

#ifdef __EMSCRIPTEN__
  // While the page holds the game (it asks for the phone to be turned) events still come in,
  // no time passes for the game, and none is owed once it goes on.
  void Hold() {
    window_.PumpEvents(world_);
    last_ = Clock::now();
    owed_ = 0;
  }
#endif

  // Frame 0 of a screenshot run: the scene as it was built. Empty when the loop runs.
  std::optional<int> First() {
    if (limit_ != 0 || o_.screenshot.empty()) return std::nullopt;
    window_.PumpEvents(world_);
    window_.Draw(world_);
    return Save();
  }

  // One display frame: the events, the steps the real time owes (one in lockstep), the
  // drawing. Empty while the loop goes on; the exit code when it ends. `idle` says that too
  // little time had passed for a step, so nothing was drawn.
  std::optional<int> Frame(bool& idle) {
    idle = false;
    if (limit_ >= 0 && steps_ >= limit_) return 0;
    if (!window_.PumpEvents(world_)) return 0;
    if (links_) links_->Poll(world_.log());
    bool go_on = true;
    if (lockstep_) {
      go_on = OneStep();
    } else {
      // The logic keeps its fixed step whatever the display's rate: as many steps as the
      // real time owes (at most a few, so a stall does not turn into a burst).
      Clock::time_point now = Clock::now();
      owed_ += std::chrono::duration<double>(now - last_).count();
      last_ = now;
      if (owed_ > 5 * step_) owed_ = 5 * step_;
      if (owed_ < step_) {
        idle = true;
        return std::nullopt;
      }
      while (go_on && owed_ >= step_ && (limit_ < 0 || steps_ < limit_)) {
        owed_ -= step_;
        go_on = OneStep();
      }
    }
    window_.Draw(world_);
    if (!o_.screenshot.empty() && (!go_on || steps_ == limit_)) return Save();
    window_.Present();
    if (!go_on) return 0;
    return std::nullopt;
  }

 private:
  using Clock = std::chrono::steady_clock;

  bool OneStep() {
    if (o_.beforeStep && !o_.beforeStep()) return false;
    world_.Step();
    if (o_.afterStep) o_.afterStep();
    ++steps_;
    return !(o_.finished && o_.finished());
  }
  int Save() {
    std::string error;
    if (window_.SaveScreenshot(o_.screenshot, error)) return 0;
    err_ << "wavestrike: " << error << "\n";
    return 1;
  }

  World& world_;
  Window& window_;
  const WindowLoopOptions& o_;
  std::ostream& err_;
  std::shared_ptr<LinkOpener> links_;
  long limit_ = -1;
  bool lockstep_ = false;
  double step_ = 0;
  double owed_ = 0;  // real seconds not yet stepped
  Clock::time_point last_;
  long steps_ = 0;
};

}  // namespace

#ifndef __EMSCRIPTEN__

int RunWindowLoop(World& world, Window& window, const WindowLoopOptions& o, std::ostream& err) {
  WindowFrames frames(world, window, o, err);
  if (auto rc = frames.First()) return *rc;
  for (;;) {
    bool idle = false;
    if (auto rc = frames.Frame(idle)) return *rc;
    if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

#else

namespace {

WindowFrames* g_frames = nullptr;
World* g_world = nullptr;

// Leaving main for the browser's loop unwinds the stack pointer to where main was called
// from, above the locals of RunPlay (the world, the trace, the bot), which stay in place for
// the frames. The page moves the stack pointer back below them as soon as main has left
// (Module.keepGameStack, right after callMain), so that nothing the browser calls into the
// game afterwards (a frame, an event, a test's hook) ever writes over them.
EM_JS(void, KeepStackBelow, (uintptr_t stack), {
  Module.keepGameStack = function() { stackRestore(stack); };
});

void EndInPage(int rc) {
  EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, rc);
}

}  // namespace

// The browser calls back once per animation frame. This never returns to its caller, which
// is left with its locals in place (the runtime stays alive); when the loop ends the page is
// told the exit code (Module.onGameExit), as a process would exit with it.
int RunWindowLoop(World& world, Window& window, const WindowLoopOptions& o, std::ostream& err) {
  g_frames = new WindowFrames(world, window, o, err);
  g_world = &world;
  SetPageWorld(&world, &window);
  if (auto rc = g_frames->First()) {
    EndInPage(*rc);
    return *rc;
  }
  // Some room below this function's own frame, aligned as the stack must be.
  KeepStackBelow((emscripten_stack_get_current() - 4096) & ~uintptr_t{15});
  emscripten_set_main_loop(
      [] {
        if (PageHoldsGame(*g_world)) {
          g_frames->Hold();
          return;
        }
        bool idle = false;
        if (auto rc = g_frames->Frame(idle)) {
          emscripten_cancel_main_loop();
          EndInPage(*rc);
        }
      },
      0, 0);
  emscripten_exit_with_live_runtime();
  return 0;  // not reached
}

#endif

}  // namespace ws
