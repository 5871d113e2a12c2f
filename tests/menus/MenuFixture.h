#pragma once
// A small menu: main_menu_1 with every panel as a plain object, a main camera that counts the
// button sounds it is sent, and a trace of what the menu reports.
#include <string>
#include <vector>

#include "menus/main_menu_1.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws::test {

// Stands in for the effects player on the main camera: keeps the sounds asked for, in order.
struct SoundLog : Behaviour {
  std::vector<std::string> heard;
  void Click() { heard.push_back("Click"); }
  void LockButton() { heard.push_back("LockButton"); }
  static void Register(Ops<SoundLog>& ops) { ops.add("Click", &SoundLog::Click).add("LockButton", &SoundLog::LockButton); }
};

struct MenuRig {
  TraceCollector trace;  // outlives the world, which may trace while it goes
  std::vector<nlohmann::ordered_json>& events = trace.events;
  World w;
  SoundLog* sounds = nullptr;
  main_menu_1* menu = nullptr;
  GameObject* main = nullptr;
  GameObject* settings = nullptr;
  GameObject* levels = nullptr;
  GameObject* languages = nullptr;
  GameObject* rate = nullptr;
  GameObject* want_to_rate = nullptr;

  MenuRig() {
    w.traceSink = &trace;
  }
  // Builds the scene; saved keys set before this are what the menu starts from.
  void Build() {
    GameObject& cam = w.CreateObject("Main Camera");
    cam.set_tag("MainCamera");
    sounds = &cam.AddComponent<SoundLog>();
    main = &Panel("Main");
    settings = &Panel("Settings", false);
    levels = &Panel("Levels", false);
    languages = &Panel("Languages", false);
    rate = &Panel("RateUs", false);
    want_to_rate = &Panel("WantToRate", false);
    menu = &w.CreateObject("MenuLogic").AddComponent<main_menu_1>();
    menu->main_menu_panel = *main;
    menu->setting_menu_panel = *settings;
    menu->level_selection_panel = *levels;
    menu->languages_panel = *languages;
    menu->rate_us_panel = *rate;
    menu->want_to_rate = *want_to_rate;
    w.Step();
    sounds->heard.clear();
    events.clear();
  }
  GameObject& Panel(const char* name, bool shown = true) {
    GameObject& p = w.CreateObject(name);
    p.SetActive(shown);
    return p;
  }
  size_t Count(const std::string& event) const {
    size_t n = 0;
    for (auto& e : events) n += e.value("event", "") == event;
    return n;
  }
  std::string Shown() const {
    std::string s;
    for (GameObject* p : {main, settings, levels, languages, rate, want_to_rate})
      if (p->activeSelf()) s += (s.empty() ? "" : " ") + p->name;
    return s;
  }
};

}  // namespace ws::test
