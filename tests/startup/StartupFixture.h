#pragma once
// Small start-up worlds: the first scene's behaviour with just the objects it reaches, and a
// recorder that stands in for behaviours of other subsystems (button sound, ad manager).
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/ads/AdNetworkRecorder.h"
#include "platform/World.h"
#include "platform/TraceJson.h"
#include "platform/ui/Widgets.h"
#include "startup/fake_loading.h"
#include "startup/preloadingscene.h"

namespace ws::test {

// Notes every named message it receives, in order.
class Recorder : public Behaviour {
 public:
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
  void click() { heard->push_back("Click"); }
  void init_ads() { heard->push_back("InitializeAds"); }
  void hide_banner() { heard->push_back("HideBanner"); }
  size_t count(const std::string& what) const {
    size_t n = 0;
    for (auto& h : *heard) n += h == what;
    return n;
  }
  static void Register(Ops<Recorder>& ops) {
    ops.add("Click", &Recorder::click)
        .add("InitializeAds", &Recorder::init_ads)
        .add("HideBanner", &Recorder::hide_banner);
  }
};

// Every setting_written event of a world's trace, in order.
struct WriteLog {
  struct Write {
    std::string key;
    std::string type;
    nlohmann::ordered_json value;
  };
  std::vector<Write> writes;
  JsonTraceSink sink{[this](const nlohmann::ordered_json& e) {
    if (e.value("event", "") == "setting_written")
      writes.push_back({e["key"].get<std::string>(), e["type"].get<std::string>(), e["value"]});
  }};
  void Attach(World& w) { w.traceSink = &sink; }
};

struct FirstRigOptions {
  bool with_ads_obj = true;
  bool ads_manager = false;  // the ads object answers "InitializeAds"
  float bar_seconds = 5.0f;
  std::function<void(preloadingscene&)> configure;  // field values the scene would set
};

// preloadingscene with its dialog, a start-up panel carrying fake_loading, a camera and the
// ads object; "main_menu" is registered as an empty scene.
struct FirstRig {
  World& world;
  preloadingscene* first = nullptr;
  fake_loading* bar = nullptr;
  Image* fill = nullptr;
  GameObject* dialog = nullptr;
  GameObject* panel = nullptr;
  Recorder* camera = nullptr;
  Recorder* ads = nullptr;
  std::shared_ptr<AdNetworkRecorder> net = std::make_shared<AdNetworkRecorder>();

  explicit FirstRig(World& w, FirstRigOptions o = {}) : world(w) {
    world.set_service<AdNetwork>(net);
    world.RegisterScene("main_menu", 1, [](World& wl) { wl.CreateObject("Menu"); });
    world.BeginBuild();
    auto& cam = world.CreateObject("Main Camera");
    cam.set_tag("MainCamera");
    camera = &cam.AddComponent<Recorder>();
    GameObject* ads_obj = nullptr;
    if (o.with_ads_obj) {
      ads_obj = &world.CreateObject("Ads");
      ads_obj->set_tag("ads_obj");
      if (o.ads_manager) ads = &ads_obj->AddComponent<Recorder>();
    }
    dialog = &world.CreateObject("Dialog");
    dialog->SetActive(false);
    panel = &world.CreateObject("Panel");
    fill = &world.CreateObject("Bar", panel).AddComponent<Image>();
    bar = &panel->AddComponent<fake_loading>();
    bar->timeToLoad = o.bar_seconds;
    bar->buttonToLoad = fill;
    panel->SetActive(false);
    first = &world.CreateObject("Preloader").AddComponent<preloadingscene>();
    first->ads_obj = ads_obj;
    first->dialog = dialog;
    first->loading_panel = panel;
    bar->preloadingscene_script = first;
    world.EndBuild();
    if (o.configure) o.configure(*first);  // after creation, before the start step
  }

  bool in_menu() const { return world.ActiveScene().name == "main_menu"; }
};

}  // namespace ws::test
