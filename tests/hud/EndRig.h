#pragma once
// A level interface at its end: the InGameGUI on the "ingamegui" object with every panel and
// label of its level-end side as plain objects, a camera and a loading panel that note the
// messages they receive, and the trace kept.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/InGameGUI.h"
#include "hud/MakeCrossHairRed.h"
#include "level/GameManager.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "startup/SavedKeys.h"

namespace ws::test {

// Notes the named messages the game sends out of the interface, with their argument.
class Inbox : public Behaviour {
 public:
  std::vector<std::string> heard;
  ObjectRef last_object;

  void Click() { heard.push_back("Click"); }
  void play_click_sound() { heard.push_back("play_click_sound"); }
  void start_loading(std::string scene) { heard.push_back("start_loading:" + scene); }
  void set_prev_panel(ObjectRef panel) {
    last_object = panel;
    heard.push_back("set_prev_panel");
  }
  void buy_remove_ads() { heard.push_back("buy_remove_ads"); }
  static void Register(Ops<Inbox>& ops) {
    ops.add("Click", &Inbox::Click)
        .add("play_click_sound", &Inbox::play_click_sound)
        .add("start_loading", &Inbox::start_loading)
        .add("set_prev_panel", &Inbox::set_prev_panel)
        .add("buy_remove_ads", &Inbox::buy_remove_ads);
  }
};

// A store on a disk that refuses chosen keys, the way a full or failing disk would.
class RefusingStore : public SettingsStore {
 public:
  std::shared_ptr<std::set<std::string>> refused = std::make_shared<std::set<std::string>>();
  bool KeepsChanges() const override { return true; }

 protected:
  std::string Persist(const std::vector<PrefWrite>& writes) override {
    for (auto& w : writes)
      if (refused->count(w.key)) return "disk full writing " + w.key;
    return {};
  }
};

inline WorldOptions WithStore(std::unique_ptr<SettingsStore> store) {
  WorldOptions o;
  o.store = std::move(store);
  return o;
}

struct EndRig {
  TraceCollector trace;  // outlives the world, which may trace as it goes
  World world;
  GameObject* gui_obj = nullptr;
  InGameGUI* gui = nullptr;
  Inbox* camera = nullptr;
  Inbox* loading = nullptr;
  Inbox* store = nullptr;
  Text *coins = nullptr, *kills = nullptr, *doubled_coins = nullptr;
  Image* auto_shoot = nullptr;
  MakeCrossHairRed* aim = nullptr;
  std::shared_ptr<const Sprite> on_sprite = std::make_shared<Sprite>(Sprite{"auto_on", nullptr});
  std::shared_ptr<const Sprite> off_sprite = std::make_shared<Sprite>(Sprite{"auto_off", nullptr});

  // `level` is the level being played; `gifts` the levels whose gift panel is set, out of a
  // list of `gift_slots` entries.
  explicit EndRig(int level = 3, std::vector<int> gifts = {}, size_t gift_slots = 0,
                  std::unique_ptr<SettingsStore> saves = nullptr)
      : world(WithStore(std::move(saves))) {
    world.traceSink = &trace;
    GameManager::level_no = level;
    world.prefs().SetInt(keys::kAutoShoot, 1);  // the player plays with auto-shoot on
    world.BeginBuild();
    auto& cam = world.CreateObject("Main Camera");
    cam.set_tag("MainCamera");
    camera = &cam.AddComponent<Inbox>();
    gui_obj = &world.CreateObject("InGameGUI");
    gui_obj->set_tag("ingamegui");
    gui_obj->AddComponent<Canvas>();
    gui = &gui_obj->AddComponent<InGameGUI>();
    gui->level_no = level;
    gui->InGameCanvas = *gui_obj;
    for (auto [field, name, shown] : {
             std::tuple{&gui->Weapons, "Weapons", true}, {&gui->GamePlayCanvas, "GamePlayCanvas", true},
             {&gui->GamePLayUiCanvas, "GamePLayUiCanvas", true}, {&gui->ingame_penel, "ingame_penel", true},
             {&gui->pause_panel, "pause_panel", false}, {&gui->scrath_panel, "scrath_panel", true},
             {&gui->Radar, "Radar", true}, {&gui->level_success_panel, "level_success_panel", false},
             {&gui->level_fail_panel, "level_fail_panel", false}, {&gui->ArmourUpgradedPanel, "ArmourUpgradedPanel", false},
             {&gui->want_to_rate, "want_to_rate", false}, {&gui->rate_us_panel, "rate_us_panel", false},
             {&gui->share_us_panel, "share_us_panel", true}, {&gui->share_added_coins, "share_added_coins", false},
             {&gui->doubled_panel, "doubled_panel", false}, {&gui->reward_panel, "reward_panel", false},
             {&gui->not_enough_panel, "not_enough_panel", false}}) {
      auto& o = world.CreateObject(name, gui_obj);
      o.SetActive(shown);
      *field = o;
    }
    auto& store_obj = world.CreateObject("store_panel");
    store = &store_obj.AddComponent<Inbox>();
    store_obj.SetActive(false);
    gui->store_panel = store_obj;
    auto& loading_obj = world.CreateObject("LoadingPanel");
    loading = &loading_obj.AddComponent<Inbox>();
    loading_obj.SetActive(false);
    gui->loading_obj = loading_obj;
    coins = &world.CreateObject("Coins", gui_obj).AddComponent<Text>();
    kills = &world.CreateObject("Kills", gui_obj).AddComponent<Text>();
    doubled_coins = &world.CreateObject("DoubledCoins", gui_obj).AddComponent<Text>();
    gui->game_end_total_coins = coins;
    gui->game_end_enimies_killed_count = kills;
    gui->double_coins_text = doubled_coins;
    auto_shoot = &world.CreateObject("AutoShoot", gui_obj).AddComponent<Image>();
    auto_shoot->sprite = on_sprite;
    gui->AutoShootImage = auto_shoot;
    gui->OnAutoShootSprite = on_sprite;
    gui->OffAutoShootSprite = off_sprite;
    aim = &world.CreateObject("Player").AddComponent<MakeCrossHairRed>();
    gui->AutoSHootScript = aim;
    gui->GiftWeaponPanel.resize(gift_slots);
    for (int n : gifts) {
      auto& panel = world.CreateObject("Gift" + std::to_string(n), gui_obj);
      panel.SetActive(false);
      gui->GiftWeaponPanel.at(n) = panel;
    }
    world.EndBuild();
  }

  SettingsStore& prefs() { return world.prefs(); }
  GameObject* obj(const ObjectRef& r) const { return r.get(); }
  bool shown(const ObjectRef& r) const { return r.get() && r.get()->activeSelf(); }

  // The result arrives and its screen comes up a second later.
  void End(bool won) {
    gui->game_is_ended(won);
    world.StepSeconds(1.0);
  }

  std::vector<nlohmann::ordered_json> Events(const std::string& name) const { return trace.Named(name); }
};

}  // namespace ws::test
