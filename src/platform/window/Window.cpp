/*
 * Turns SDL events into InputEvents for the world, and draws the world's shapes, UI and debug
 * buttons into one GL window. Every InputEvent goes through Feed, which applies it to the world
 * and then tells onInput, so a listener hears the same sequence the world got. watchOnly is tested
 * where events are made, not in Feed, so a new caller of Feed must test it too. A frame runs
 * PumpEvents, Draw, then Present. UpdateSize keeps the window size and the drawable size that all
 * pointer positions are scaled by.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/DebugGui.h"
#include "platform/window/Gl.h"
#include "platform/window/GlProgram.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/UiRenderer.h"

namespace ws {

namespace {

// Scancodes name a key's place on the keyboard, not its letter, so WASD stays in one spot on every
// layout. The two ranges are mapped by offset and need KeyCode's letters and Alpha1 to Alpha9 to
// stay consecutive: SDL_SCANCODE_C is 2 past A and gives KeyCode::A + 2.
KeyCode KeyFor(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  switch (s) {
    // SDL puts 0 after 9, so it falls outside the range above and needs its own case.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// SDL counts left, middle, right as 1, 2, 3, while the world gets left 0, right 1, middle 2. Other
// buttons give -1, which HandleEvent drops.
int ButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

bool Window::DisplayAvailable(std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)why;
  return true;  // the page's canvas
#endif
  // A variable that is set but empty counts as not set.
  auto set = [](const char* v) {
    const char* s = std::getenv(v);
    return s && *s;
  };
  // A driver named outright (offscreen, kmsdrm, ...) is SDL's to judge.
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return true;
  why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  if (!DisplayAvailable(error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL cannot open the display: ") + SDL_GetError();
    return nullptr;
  }
  // From here on an early return destroys the Window, whose destructor undoes the
  // SDL_InitSubSystem above; the return before this point has nothing to undo.
  std::unique_ptr<Window> w(new Window());
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // SDL reads these attributes while it makes the window and the context, so they must all be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  int width = o.width, height = o.height;
#ifdef __EMSCRIPTEN__
  // The canvas fills the page; SDL follows the page's size (and turns) from here on.
  width = EM_ASM_INT({ return window.innerWidth; });
  height = EM_ASM_INT({ return window.innerHeight; });
#endif
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    error = std::string("SDL cannot make a window: ") + SDL_GetError();
    return nullptr;
  }
  w->gl_ = SDL_GL_CreateContext(w->window_);
  if (!w->gl_) {
    error = std::string("no OpenGL 3.3 core (or WebGL 2) context: ") + SDL_GetError();
    return nullptr;
  }
  // The renderers opened below make GL objects, which needs a current context.
  SDL_GL_MakeCurrent(w->window_, w->gl_);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // Touches come as touches; SDL's copies of them as mouse events are ignored below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  w->scene_ = std::make_unique<SceneRenderer>();
  w->ui_ = std::make_unique<UiRenderer>();
  if (!w->scene_->Open(error) || !w->ui_->Open(error)) return nullptr;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(w->window_, w->gl_);
  ImGui_ImplOpenGL3_Init(kGlslVersion);
  // Set only once both backends are up: the destructor shuts them down by this flag, and a
  // renderer that fails above leaves it false.
  w->imgui_ = true;

  // Gives width() and height() real values before the first PumpEvents. No Screen event goes out
  // here, as there is no world yet; UpdateSize sends it.
  SDL_GetWindowSize(w->window_, &w->window_w_, &w->window_h_);
  SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);
  return w;
}

// Tears down in reverse order. The context is made current first because the ImGui backend and the
// renderers delete GL objects. Each handle is tested, since Open may have stopped halfway.
Window::~Window() {
  if (gl_ && window_) SDL_GL_MakeCurrent(window_, gl_);
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  // Reset by hand: left to the members' own destruction, the renderers would go after this body,
  // when the GL context is already deleted.
  ui_.reset();
  scene_.reset();
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Runs at the start of PumpEvents and Draw and on a size event. The Screen event is fed only when
// the world's size differs from the window's, so a steady window adds nothing to a recording.
void Window::UpdateSize(World& world) {
  SDL_GetWindowSize(window_, &window_w_, &window_h_);
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // The game's screen is the drawable area, so the camera's rays meet what is drawn.
  if (!watchOnly && (world.app().screenWidth != width_ || world.app().screenHeight != height_)) {
    InputEvent e{.kind = InputEvent::Kind::Screen};
    e.w = width_;
    e.h = height_;
    Feed(world, e);
  }
}

// Returns what ApplyInputEvent reports; for a left press HandleEvent reads it as "the UI took it".
// onInput hears the event either way.
bool Window::Feed(World& world, const InputEvent& e) {
  const bool taken = ApplyInputEvent(world, pointer_, e);
  if (onInput) onInput(e);
  return taken;
}

// Aims at the middle of the window pixel and flips y. With a window 100 high and a drawable 200
// high, sy is 2: y = 0 gives 200 - 0.5 * 2 = 199 and y = 99 gives 1. A window of size 0 scales by
// 1 instead of dividing by zero.
Vector2 Window::MousePoint(int x, int y) const {
  // Window coordinates, top left, to drawable pixels, bottom left.
  float sx = window_w_ > 0 ? static_cast<float>(width_) / static_cast<float>(window_w_) : 1;
  float sy = window_h_ > 0 ? static_cast<float>(height_) / static_cast<float>(window_h_) : 1;
  return {static_cast<float>(x) * sx + 0.5f * sx, static_cast<float>(height_) - (static_cast<float>(y) + 0.5f) * sy};
}

// The lowest finger id not in use; the mouse holds 0 while its button is down.
int Window::Finger(long long sdl_finger, bool begin) {
  for (auto& [f, id] : fingers_)
    if (f == sdl_finger) return id;
  // A move or lift of a finger whose press was not seen gets no id, and the caller drops it.
  if (!begin) return -1;
  int id = 0;
  // With fingers holding 0 and 2, a new one gets 1. Id 0 is also passed over while the mouse's
  // press is on the UI or its left button is down, since mouse drags are fed as touch 0.
  auto used = [&](int n) {
    if (n == 0 && mouse_on_ui_) return true;
    return std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == n; });
  };
  while (used(id) || (id == 0 && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))) ++id;
  fingers_.emplace_back(sdl_finger, id);
  return id;
}

void Window::HandleEvent(World& world, const SDL_Event& e) {
  using K = InputEvent::Kind;
  // Pointer events also carry the drawable size their point was measured in; the other kinds leave
  // it out.
  auto feed = [&](K kind, int id = 0, bool down = false, Vector2 p = {}) {
    InputEvent ev{.kind = kind, .id = id, .down = down, .p = p};
    if (kind == K::PointerDown || kind == K::PointerMove || kind == K::PointerUp || kind == K::Hover) {
      ev.w = width_;
      ev.h = height_;
    }
    return Feed(world, ev);
  };
  auto key = [](KeyCode k) { return static_cast<int>(k); };
  // Returns before ImGui sees the event too, so the debug buttons do not react in a replay's
  // window.
  if (watchOnly) {
    if (e.type == SDL_QUIT) quit_ = true;
    return;
  }
  if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
  const bool imgui_mouse = imgui_ && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize(world);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has the focus would stay down for ever.
        for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) feed(K::Key, k, false);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system repeats a held key's down event; only the first one is a press.
      if (e.key.repeat) break;
      KeyCode k = KeyFor(e.key.keysym.scancode);
      feed(K::Key, key(k), e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Vector2 p = MousePoint(e.motion.x, e.motion.y);
      feed(K::MousePosition, 0, false, p);
      // Several motions can arrive in one frame, so they add up until PumpEvents clears them.
      // SDL's y grows downwards, hence the minus: yrel of 3 and then 4 leaves look_y_ at -7.
      if (e.motion.state & SDL_BUTTON_RMASK) {
        look_x_ += static_cast<float>(e.motion.xrel);
        look_y_ -= static_cast<float>(e.motion.yrel);
      }
      // A drag with the left button moves both touch 0 and pointer 0; without the button the
      // pointer only hovers.
      if (e.motion.state & SDL_BUTTON_LMASK) {
        feed(K::TouchMove, 0, false, p);
        feed(K::PointerMove, 0, false, p);
      } else {
        feed(K::Hover, 0, false, p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = ButtonIndex(e.button.button);
      if (b < 0) break;
      Vector2 p = MousePoint(e.button.x, e.button.y);
      feed(K::MousePosition, 0, false, p);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The right and middle buttons never press widgets or count as touches.
      if (b != 0) {
        feed(K::MouseButton, b, down);
        break;
      }
      if (down) {
        // Only a press is held back for ImGui. The release below is fed regardless, so nothing
        // stays down if the mouse moves onto a debug button in between.
        if (imgui_mouse) break;
        // PointerDown must go first: its result decides whether the game sees Mouse0 go down.
        // Finger reads the flag as well, to keep id 0 for the mouse.
        mouse_on_ui_ = feed(K::PointerDown, 0, false, p);
        feed(K::TouchBegin, 0, false, p);  // the zoom slider and the stick read touches
        if (!mouse_on_ui_) feed(K::MouseButton, 0, true);
      } else {
        // All three ends are sent wherever the press went, and the flag is cleared last, once the
        // press is over.
        feed(K::PointerUp, 0, false, p);
        feed(K::TouchEnd, 0);
        feed(K::MouseButton, 0, false);
        mouse_on_ui_ = false;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives fingers as fractions of the window from the top left. On a drawable 800 high, y
      // = 0.25 becomes 0.75 * 800 = 600 from the bottom.
      Vector2 p{e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_)};
      int id = Finger(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      // Pointer ids of fingers sit above the mouse's, so the two never share a press.
      const int pointer = 100 + id;
      if (e.type == SDL_FINGERDOWN) {
        feed(K::TouchBegin, id, false, p);
        feed(K::PointerDown, pointer, false, p);
      } else if (e.type == SDL_FINGERMOTION) {
        feed(K::TouchMove, id, false, p);
        feed(K::PointerMove, pointer, false, p);
      } else {
        feed(K::TouchEnd, id);
        feed(K::PointerUp, pointer, false, p);
        // The id is freed only after its last events have gone out, so the next finger to land can
        // take it.
        std::erase_if(fingers_, [&](auto& f) { return f.second == id; });
      }
      break;
    }
    default: break;
  }
}

// The size is refreshed first so the events' points scale by the current one. The look sums
// restart at zero to cover this call only, and the axes come last because they read the keys the
// events have just changed.
bool Window::PumpEvents(World& world) {
  UpdateSize(world);
  look_x_ = look_y_ = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(world, e);
  Input& in = world.input();
  // Either key counts as 1 and both together still as 1. Opposite keys cancel: D and A held give 1
  // - 1 = 0.
  auto held = [&](KeyCode a, KeyCode b) { return in.GetKey(a) || in.GetKey(b) ? 1.0f : 0.0f; };
  // Fed only when they change, so a recording holds a line per change, not per frame.
  auto axis = [&](const char* name, float v) {
    if (watchOnly || in.GetAxis(name) == v) return;
    InputEvent e{.kind = InputEvent::Kind::Axis};
    e.name = name;
    e.value = v;
    Feed(world, e);
  };
  axis("Horizontal", held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow));
  axis("Vertical", held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
  // When the mouse stops the sum is 0 again, so the axis is fed back to 0 rather than keeping its
  // last motion.
  axis("Mouse X", look_x_);
  axis("Mouse Y", look_y_);
  return !quit_;
}

// Runs a whole ImGui frame even when the world has no DebugGui, so the ImGui state HandleEvent
// reads stays current.
void Window::DrawDebugGui(World& world) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (DebugGui* gui = world.FindService<DebugGui>()) {
    // Each recorded button in a small window of its own at its rect (top-left pixels), so
    // the rest of the screen stays the game's.
    const auto drawn = gui->drawn();
    // The rects are in drawable pixels and ImGui works in window coordinates: at a scale of 2, a
    // button 200 wide is laid out 100 wide.
    float sx = window_w_ > 0 ? static_cast<float>(width_) / static_cast<float>(window_w_) : 1;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    // ImGui's default minimum size would make windows of small buttons larger than their rects.
    // The three pushes here must match PopStyleVar(3) below.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    for (size_t i = 0; i < drawn.size(); ++i) {
      const auto& d = drawn[i];
      // Sized outright: a window that sizes itself would stay hidden for its first frame.
      ImVec2 size(std::max(d.rect.width / sx, 1.0f), std::max(d.rect.height / sx, 1.0f));
      ImGui::SetNextWindowPos(ImVec2(d.rect.x / sx, d.rect.y / sx));
      ImGui::SetNextWindowSize(size);
      ImGui::SetNextWindowBgAlpha(0);
      // ImGui tells windows and widgets apart by name and does not show what follows "##". The
      // index keeps two buttons with the same label apart.
      std::string name = "##debug" + std::to_string(i);
      ImGui::Begin(name.c_str(), nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoFocusOnAppearing);
      std::string label = d.label + "##" + std::to_string(i);
      if (ImGui::Button(label.c_str(), size) && !watchOnly) {
        InputEvent e{.kind = InputEvent::Kind::GuiPress};
        // The event carries the plain label, without the index added for ImGui.
        e.name = d.label;
        Feed(world, e);
      }
      ImGui::End();
    }
    ImGui::PopStyleVar(3);
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Later steps paint over earlier ones: the 3D shapes, then the canvases, then the debug buttons.
void Window::Draw(World& world) {
  UpdateSize(world);
  SDL_GL_MakeCurrent(window_, gl_);
  shapes_drawn_ = scene_->Draw(world, width_, height_);
  auto nodes = LayoutUi(world, width_, height_, pointer_.scaler);
  ui_->Draw(nodes, width_, height_, pointer_.state(), world.frameCount());
  DrawDebugGui(world);
}

// Swapping leaves the back buffer's contents undefined, so ReadPixels and SaveScreenshot belong
// between Draw and this call.
void Window::Present() { SDL_GL_SwapWindow(window_); }

std::vector<unsigned char> Window::ReadPixels(int& w, int& h) const {
  w = width_;
  h = height_;
  std::vector<unsigned char> bottom_up(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  // GL's first row is the bottom one; pictures start at the top.
  std::vector<unsigned char> out(bottom_up.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // Row y is copied from row h - 1 - y: with h = 3, the top row of the result is GL's row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // the frame is opaque
  return out;
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) const {
  int w = 0, h = 0;
  auto pixels = ReadPixels(w, h);
  // The size is tested before the PNG is written, so an empty drawable fails with the same error
  // as a file that cannot be written. w * 4 is the length of a row in bytes.
  if (w <= 0 || h <= 0 || !stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
    error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

}  // namespace ws
