#pragma once
// A hidden window over a world of the real scenes, for checks on drawn pixels and on input
// that comes through SDL's event queue. Skips when no window can be opened (no display):
// run under `xvfb-run -a -s "-screen 0 1280x720x24"` for the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "platform/window/UiLayout.h"
#include "platform/window/Window.h"
#include "scenes/Scenes.h"

namespace ws::test {

// A drawn frame: RGBA rows from the top; At takes UI coordinates (bottom left).
struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;

  std::array<int, 3> At(int x, int y) const {
    size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  static bool Near(std::array<int, 3> p, Color c, int tol) {
    const float want[3] = {c.r * 255, c.g * 255, c.b * 255};
    for (int k = 0; k < 3; ++k)
      if (std::abs(static_cast<float>(p[static_cast<size_t>(k)]) - want[k]) > static_cast<float>(tol)) return false;
    return true;
  }
  int Count(const ScreenRect& r, const std::function<bool(std::array<int, 3>)>& pred) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.y + r.height)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.x + r.width)); ++x)
        if (pred(At(x, y))) ++n;
    return n;
  }
  int CountNear(const ScreenRect& r, Color c, int tol = 6) const {
    return Count(r, [&](std::array<int, 3> p) { return Near(p, c, tol); });
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    window_ = Window::Open(o, why);
    if (!window_) GTEST_SKIP() << "no window can be opened here: " << why;
    WorldOptions wo;
    wo.store = std::make_unique<MemoryStore>();
    world_ = std::make_unique<World>(std::move(wo));
    RegisterScenes(*world_);
  }
  void TearDown() override {
    world_.reset();
    window_.reset();
  }

  World& world() { return *world_; }
  Window& window() { return *window_; }

  // Frames as the windowed runner makes them: events in, one step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->PumpEvents(*world_);
      world_->Step();
    }
  }
  Frame Draw() {
    window_->Draw(*world_);
    Frame f;
    f.pixels = window_->ReadPixels(f.width, f.height);
    return f;
  }
  GameObject& At(const std::string& path) {
    GameObject* o = world_->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Shown(const std::string& path) {
    GameObject* o = world_->Find(path);
    return o && o->activeInHierarchy();
  }
  ScreenRect RectOf(const GameObject& o) {
    ScreenRect r;
    EXPECT_TRUE(FindUiRect(*world_, o, window_->width(), window_->height(), r)) << o.name << " is not laid out";
    return r;
  }
  // Is the object (or one of its children) what a press at p lands on?
  bool OnTop(const GameObject& o, Vector2 p) {
    GameObject* hit = UiPointer::HitTest(LayoutUi(*world_, window_->width(), window_->height()), p);
    for (; hit; hit = hit->parent())
      if (hit == &o) return true;
    return false;
  }
  static Vector2 Centre(const ScreenRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  // SDL events as the desktop sends them, in window coordinates (top left).
  void PushMouse(Uint32 type, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(p.x), y = window_->height() - 1 - static_cast<int>(p.y);
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window_->sdlWindow());
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // A finger at P, in window pixels from the bottom left (SDL's are fractions from the top left).
  void PushFinger(Uint32 type, SDL_FingerID id, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / static_cast<float>(window_->width());
    e.tfinger.y = 1 - p.y / static_cast<float>(window_->height());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<World> world_;
};

}  // namespace ws::test
