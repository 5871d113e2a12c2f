#include "app/web/PageHooks.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/Console.h"
#include "localization/Language_Changer_Manager.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/window/UiLayout.h"
#include "platform/window/Window.h"

namespace ws {

namespace {

World* g_page_world = nullptr;
Window* g_window = nullptr;
std::unique_ptr<Console> g_console;
std::string g_answer;  // the last answer, read by the page before the next call
std::string g_wanted, g_turn_words;  // what the page was last told

constexpr const char* kTurnSideways = "Turn your phone sideways to play";

// The words as written, not shaped: the page lays out right-to-left text itself.
std::string Words(const std::string& key) {
  if (Language_Changer_Manager* words = Language_Changer_Manager::Instance())
    if (auto it = words->key_text_dictionary.find(key); it != words->key_text_dictionary.end()) return it->second;
  return key;
}

}  // namespace

void SetPageWorld(World* world, Window* window) {
  g_page_world = world;
  g_window = window;
  g_console = world ? std::make_unique<Console>(*world) : nullptr;
}

bool PageHoldsGame(World& world) {
  const ScreenOrientation o = world.app().orientation;
  const bool sideways = o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
  std::string wanted = sideways ? "landscape" : "any";
  std::string words = sideways ? Words(kTurnSideways) : std::string();
  if (wanted != g_wanted || words != g_turn_words) {
    g_wanted = std::move(wanted);
    g_turn_words = std::move(words);
    EM_ASM({ if (Module.wantOrientation) Module.wantOrientation(UTF8ToString($0), UTF8ToString($1)); },
           g_wanted.c_str(), g_turn_words.c_str());
  }
  return EM_ASM_INT({ return Module.gameHeld ? 1 : 0; }) != 0;
}

}  // namespace ws

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ws_ui_rect(const char* path) {
  using namespace ws;
  g_answer.clear();
  if (!g_page_world || !g_window || !path) return g_answer.c_str();
  GameObject* o = g_page_world->Find(path);
  ScreenRect r;
  if (o && o->activeInHierarchy() && FindUiRect(*g_page_world, *o, g_window->width(), g_window->height(), r)) {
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
