/*
 * Builds the world the HUD tests run in and leaves it unstarted. The HudRig constructor opens the
 * build and Wake closes it, so a test can save settings, change fields or add objects in between
 * and have the interface find them when it starts. After that a test presses buttons or steps the
 * world, then reads the widgets through the rig's pointers, the messages through Ears and the
 * traced events through Events.
 */
#pragma once
// A small level interface: the interface object with its outcome, the HUD widgets it writes,
// the panels it switches, an item controller and a player, each wired by its field name, and
// ears on every object the interface sends named messages to.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "hud/InGameGUI.h"
#include "hud/MakeCrossHairRed.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/store_item_controller.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/kit/EnemyController.h"
#include "platform/ui/Widgets.h"

namespace ws::test {

// Writes down the named messages it receives, with their argument.
class Ears : public Behaviour {
 public:
  // Entries are kept in order of arrival, so a test can compare the whole list as well as count
  // one message.
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
  void note(std::string what) { heard->push_back(std::move(what)); }
  void Click() { note("Click"); }
  void AirStrikeSound() { note("play_request_air_strike"); }
  // An empty reference is written as "none", since there is no object to take a name from.
  void SetPrevPanel(ObjectRef panel) { note("set_prev_panel:" + (panel ? panel->name : std::string("none"))); }
  void StartLoading(std::string scene) { note("start_loading:" + scene); }
  // The method name differs from the message here; what is noted is the name it is registered
  // under below.
  void Reload() { note("start_loading_loaded"); }
  void DoNotMove(int finger) { note(fmt::format("do_not_move:{}", finger)); }
  void NowMove() { note("now_move"); }
  // Kept to one decimal so the text can be compared: 12.34 is noted as 12.3.
  void Zoom(float v) { note(fmt::format("fov_radial_slider_value:{:.1f}", v)); }
  void MedicKit() { note("use_medic_kit"); }
  // Ties each message name to its method. Messages are found by this text, so it must match the
  // sender's spelling exactly, while the C++ method names are free.
  static void Register(Ops<Ears>& ops) {
    ops.add("Click", &Ears::Click)
        .add("play_request_air_strike", &Ears::AirStrikeSound)
        .add("set_prev_panel", &Ears::SetPrevPanel)
        .add("start_loading", &Ears::StartLoading)
        .add("start_loading_loaded", &Ears::Reload)
        .add("do_not_move", &Ears::DoNotMove)
        .add("now_move", &Ears::NowMove)
        .add("fov_radial_slider_value", &Ears::Zoom)
        .add("use_medic_kit", &Ears::MedicKit);
  }
  // Matches whole entries, so an argument is part of what is counted: "do_not_move:2" is found,
  // "do_not_move" alone is not.
  size_t Count(const std::string& what) const { return std::count(heard->begin(), heard->end(), what); }
};

// The plain pointers lead to objects in world and are of use only as long as the rig lives.
struct HudRig {
  TraceCollector trace;  // before the world, which writes to it to the end
  World world;
  GameObject* gui_obj = nullptr;
  InGameGUI* gui = nullptr;
  GameManager* manager = nullptr;
  Ears* camera_ears = nullptr;
  Ears* loading_ears = nullptr;
  Ears* store_ears = nullptr;
  // Stays null, like player and aim, in a rig built without a player.
  Ears* player_ears = nullptr;
  GameObject* player = nullptr;
  GameObject *play_canvas = nullptr, *ui_canvas = nullptr, *item_panel = nullptr, *pause_panel = nullptr,
             *store_panel = nullptr, *loading = nullptr;
  Text *health = nullptr, *kills = nullptr, *head_shots = nullptr, *end_kills = nullptr, *clock = nullptr,
       *air_label = nullptr, *medic_label = nullptr;
  Image *bar = nullptr, *auto_image = nullptr;
  MakeCrossHairRed* aim = nullptr;
  EnemyWaveSystem* waves = nullptr;
  EnemyController* enemy = nullptr;
  store_item_controller* items = nullptr;

  // `countdown` seconds on the level clock (0: none). The rig is built and left asleep.
  explicit HudRig(float countdown = 0, bool with_player = true) {
    // Set before the first object is made, so events are caught from the start.
    world.traceSink = &trace;
    // Stays open when the constructor returns; Wake ends it.
    world.BeginBuild();
    gui_obj = &world.CreateObject("InGameGUI");
    gui_obj->set_tag("ingamegui");
    gui = &gui_obj->AddComponent<InGameGUI>();
    manager = &gui_obj->AddComponent<GameManager>();
    auto& cam = world.CreateObject("Main Camera");
    cam.set_tag("MainCamera");
    camera_ears = &cam.AddComponent<Ears>();

    // Makes a named object and returns its address; without a parent it stands at the top level.
    auto widget = [&](const char* name, GameObject* parent = nullptr) { return &world.CreateObject(name, parent); };
    play_canvas = widget("GamePlayCanvas", gui_obj);
    ui_canvas = widget("GamePLayUiCanvas", gui_obj);
    item_panel = widget("InGamePanel", gui_obj);
    pause_panel = widget("PausePanel", gui_obj);
    // The pause, store and loading panels start hidden, so a test that finds one shown knows the
    // interface switched it on.
    pause_panel->SetActive(false);
    store_panel = widget("StorePanel", gui_obj);
    store_panel->SetActive(false);
    store_ears = &store_panel->AddComponent<Ears>();
    loading = widget("LoadingPanel");
    loading->SetActive(false);
    loading_ears = &loading->AddComponent<Ears>();
    health = &widget("HealthValue", ui_canvas)->AddComponent<Text>();
    bar = &widget("HealthBar", ui_canvas)->AddComponent<Image>();
    kills = &widget("KillCount", ui_canvas)->AddComponent<Text>();
    head_shots = &widget("HeadShotCount", ui_canvas)->AddComponent<Text>();
    end_kills = &widget("EndKillCount", gui_obj)->AddComponent<Text>();
    clock = &widget("TimeRemain", ui_canvas)->AddComponent<Text>();
    auto_image = &widget("AutoShootButton", play_canvas)->AddComponent<Image>();
    air_label = &widget("AirCount", item_panel)->AddComponent<Text>();
    medic_label = &widget("MedicCount", item_panel)->AddComponent<Text>();

    // From here the interface gets the same objects the rig points to: it writes through its own
    // fields and the tests look through the rig's pointers.
    gui->GamePlayCanvas = *play_canvas;
    gui->GamePLayUiCanvas = *ui_canvas;
    gui->ingame_penel = *item_panel;
    gui->pause_panel = *pause_panel;
    gui->store_panel = *store_panel;
    gui->loading_obj = *loading;
    gui->health_value_count = health;
    gui->health_image = bar;
    gui->enemies_killed_count = kills;
    gui->head_shot_count_text = head_shots;
    gui->game_end_enimies_killed_count = end_kills;
    gui->time_remain_text = clock;
    // With 0 the level has no time limit and the clock is hidden; with 2 it reads 00:02 after
    // Wake.
    gui->time_remain = countdown;
    gui->AutoShootImage = auto_image;
    // The sprites carry no picture, only a name, which is how a test tells the two button states
    // apart.
    gui->OnAutoShootSprite = std::make_shared<Sprite>(Sprite{"on", nullptr});
    gui->OffAutoShootSprite = std::make_shared<Sprite>(Sprite{"off", nullptr});
    gui->air_strike_count = air_label;
    gui->medi_kit_count = medic_label;

    // One soldier in the current wave, so that pause has someone to stop.
    auto& wave_obj = world.CreateObject("WaveSystem");
    waves = &wave_obj.AddComponent<EnemyWaveSystem>();
    auto& soldier = world.CreateObject("Enemy");
    enemy = &soldier.AddComponent<EnemyController>();
    // Starts as true so that a pause has something to take away and a resume something to give
    // back.
    enemy->attackPermission = true;
    waves->EnemySpawned.push_back(soldier);
    gui->WaveSystem = waves;
    // The interface and the manager share one wave system, so both deal with the same soldier.
    manager->WaveSystem = waves;

    if (with_player) {
      player = &world.CreateObject("Player");
      player->set_tag("Player");
      player_ears = &player->AddComponent<Ears>();
      aim = &player->AddComponent<MakeCrossHairRed>();
      // Without a player this field stays empty, which is the case of a level with no aim check.
      gui->AutoSHootScript = aim;
    }
    auto& controller = world.CreateObject("StoreItemController");
    // The controller is not wired into the interface: InGameGUI has to find it on its own at
    // start-up.
    controller.set_tag("store_item_controller");
    items = &controller.AddComponent<store_item_controller>();
  }

  // Wakes the rig and runs its first frame, so every behaviour has started.
  void Wake() {
    // Saved settings and extra objects must be in place before this call, because start-up reads
    // them once the build ends.
    world.EndBuild();
    world.Step();
  }

  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    // Gives the events of one name as JSON, so a test can check how many there were and read their
    // fields by key.
    return trace.Named(name);
  }
};

}  // namespace ws::test
