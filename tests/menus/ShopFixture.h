#pragma once
// A small world for the weapon shop's behaviours: a main camera and panels that write down the
// named messages they hear, and the trace kept as a list.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws::test {

class ShopEars : public Behaviour {
 public:
  std::vector<std::string> heard;
  void Click() { heard.push_back("Click"); }
  void SetPrevPanel(ObjectRef panel) { heard.push_back("set_prev_panel:" + (panel ? panel->name : std::string("none"))); }
  void StartLoading(std::string scene) { heard.push_back("start_loading:" + scene); }
  void SwitchNext() { heard.push_back("SwitchNext"); }
  void ScreenChange() { heard.push_back("screen_change"); }
  size_t Count(const std::string& what) const { return std::count(heard.begin(), heard.end(), what); }
  static void Register(Ops<ShopEars>& ops) {
    ops.add("Click", &ShopEars::Click)
        .add("set_prev_panel", &ShopEars::SetPrevPanel)
        .add("start_loading", &ShopEars::StartLoading)
        .add("SwitchNext", &ShopEars::SwitchNext)
        .add("screen_change", &ShopEars::ScreenChange);
  }
};

// A store whose disk refuses every write from the moment `broken` is set.
class BreakableStore : public MemoryStore {
 public:
  bool broken = false;

 protected:
  std::string Persist(const std::vector<PrefWrite>&) override { return broken ? "disk full" : ""; }
};

inline WorldOptions WithStore(BreakableStore*& out) {
  WorldOptions o;
  auto store = std::make_unique<BreakableStore>();
  out = store.get();
  o.store = std::move(store);
  return o;
}

struct ShopWorld {
  BreakableStore* store = nullptr;
  World world{WithStore(store)};
  TraceCollector trace;
  ShopEars* camera = nullptr;

  ShopWorld() {
    world.traceSink = &trace;
    GameObject& cam = world.CreateObject("Main Camera");
    cam.set_tag("MainCamera");
    camera = &cam.AddComponent<ShopEars>();
  }

  std::vector<nlohmann::ordered_json> Events(const std::string& name) const { return trace.Named(name); }

  // An object with ears, built inactive unless told otherwise.
  ShopEars& Panel(const std::string& name, bool active = false) {
    GameObject& o = world.CreateObject(name);
    auto& ears = o.AddComponent<ShopEars>();
    o.SetActive(active);
    return ears;
  }

  size_t Warnings() const { return const_cast<World&>(world).log().Count(LogLevel::Warning); }
};

}  // namespace ws::test
