#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context. Each frame the runner
// pumps its events into the world's input (keys, the "Horizontal"/"Vertical" axes from WASD
// and the arrows, "Mouse X"/"Mouse Y" while the right button is held, the left button as
// Mouse0 when it is not on the UI, presses on the UI's widgets, fingers as touches and a held
// mouse button as finger 0), steps the world, then draws it: the 3D shapes, the canvases and
// the debug buttons. Nothing of the game lives here: it only draws what the world holds.
//   std::string why;
//   auto window = Window::Open({}, why);   // null (with why) when there is no display
//   while (window->PumpEvents(world)) { world.Step(); window->Draw(world); window->Present(); }
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/InputFeed.h"
#include "platform/window/UiPointer.h"

struct SDL_Window;
union SDL_Event;

namespace ws {

class World;
class SceneRenderer;
class UiRenderer;

struct WindowOptions {
  std::string title = "Wavestrike";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool hidden = false;  // tests and screenshots need not show it
};

class Window {
 public:
  // Whether a display may be there to open a window on; `why` says what is missing.
  static bool DisplayAvailable(std::string& why);
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Feeds the events since the last call into the world's input; false once the player has
  // closed the window.
  bool PumpEvents(World& world);
  // Handles one event as PumpEvents would (tests inject events through SDL_PushEvent too).
  void HandleEvent(World& world, const SDL_Event& e);
  void Draw(World& world);
  void Present();

  // The frame just drawn (before Present), RGBA8 rows from the top.
  std::vector<unsigned char> ReadPixels(int& width, int& height) const;
  bool SaveScreenshot(const std::string& path, std::string& error) const;

  int width() const { return width_; }    // drawable pixels
  int height() const { return height_; }
  int shapesDrawn() const { return shapes_drawn_; }
  UiPointer& pointer() { return pointer_; }
  SDL_Window* sdlWindow() const { return window_; }

  // Told of every input step the window feeds the world, in order (a recording listens here).
  std::function<void(const InputEvent&)> onInput;
  // A replay's window: it shows the world and feeds none of the player's input (only closing
  // it counts), so the recorded input alone moves the game.
  bool watchOnly = false;

 private:
  Window() = default;
  void UpdateSize(World& world);
  void DrawDebugGui(World& world);
  bool Feed(World& world, const InputEvent& e);
  int Finger(long long sdl_finger, bool begin);
  Vector2 MousePoint(int x, int y) const;

  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  bool imgui_ = false;
  int width_ = 0, height_ = 0;
  int window_w_ = 0, window_h_ = 0;  // in window coordinates (HiDPI: fewer than pixels)
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  UiPointer pointer_;
  bool mouse_on_ui_ = false;  // the held left button went down on the UI
  bool quit_ = false;
  float look_x_ = 0, look_y_ = 0;
  std::vector<std::pair<long long, int>> fingers_;  // SDL finger id -> touch finger id
  int shapes_drawn_ = 0;
};

}  // namespace ws
