#pragma once
// Small worlds for the stores: a listener that stands in for the objects the stores talk to
// (loading panel, ads object, main camera), and the trace of a run.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws::test {

// Notes every named message it receives, with its argument when it has one.
class Listener : public Behaviour {
 public:
  std::vector<std::string> heard;
  ObjectRef last_object;
  void start_loading(std::string scene) { heard.push_back("start_loading " + scene); }
  void start_loading_loaded() { heard.push_back("start_loading_loaded"); }
  void click() { heard.push_back("Click"); }
  void callback(ObjectRef o) {
    heard.push_back("get_callback_gameobject");
    last_object = o;
  }
  void pack1() { heard.push_back("buy_cash_pack_1"); }
  void pack2() { heard.push_back("buy_cash_pack_2"); }
  void pack3() { heard.push_back("buy_cash_pack_3"); }
  void pack4() { heard.push_back("buy_cash_pack_4"); }
  void pack5() { heard.push_back("buy_cash_pack_5"); }
  void remove_ads() { heard.push_back("buy_remove_ads"); }
  void values() { heard.push_back("get_values_of_coins"); }
  static void Register(Ops<Listener>& ops) {
    ops.add("start_loading", &Listener::start_loading)
        .add("start_loading_loaded", &Listener::start_loading_loaded)
        .add("Click", &Listener::click)
        .add("get_callback_gameobject", &Listener::callback)
        .add("buy_cash_pack_1", &Listener::pack1)
        .add("buy_cash_pack_2", &Listener::pack2)
        .add("buy_cash_pack_3", &Listener::pack3)
        .add("buy_cash_pack_4", &Listener::pack4)
        .add("buy_cash_pack_5", &Listener::pack5)
        .add("buy_remove_ads", &Listener::remove_ads)
        .add("get_values_of_coins", &Listener::values);
  }
};

struct Trace : TraceCollector {
  void Attach(World& w) { w.traceSink = this; }
};

inline Listener& ListeningObject(World& world, const std::string& name, const std::string& tag = {}) {
  GameObject& o = world.CreateObject(name);
  if (!tag.empty()) o.set_tag(tag);
  return o.AddComponent<Listener>();
}

}  // namespace ws::test
