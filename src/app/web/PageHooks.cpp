#include "app/web/PageHooks.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/Console.h"
#include "platform/World.h"
#include "platform/window/UiLayout.h"
#include "platform/window/Window.h"

namespace ws {

namespace {

World* g_world = nullptr;
Window* g_window = nullptr;
std::unique_ptr<Console> g_console;
std::string g_answer;  // the last answer, read by the page before the next call

}  // namespace

void SetPageWorld(World* world, Window* window) {
  g_world = world;
  g_window = window;
  g_console = world ? std::make_unique<Console>(*world) : nullptr;
}

}  // namespace ws

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ws_ui_rect(const char* path) {
  using namespace ws;
  g_answer.clear();
  if (!g_world || !g_window || !path) return g_answer.c_str();
  GameObject* o = g_world->Find(path);
  ScreenRect r;
  if (o && o->activeInHierarchy() && FindUiRect(*g_world, *o, g_window->width(), g_window->height(), r)) {
    // The layout's y grows upwards from the bottom; the page's from the top.
    g_answer = fmt::format("{} {} {} {}", r.x, g_window->height() - r.y - r.height, r.width, r.height);
  }
  return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ws_console(const char* line) {
  using namespace ws;
  g_answer = g_console && line ? g_console->Execute(line) : std::string("error: the game is not playing yet");
  return g_answer.c_str();
}

}  // extern "C"
