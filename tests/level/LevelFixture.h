#pragma once
// Small level worlds for the level-flow tests: just the objects the flow touches, wired the
// way the level scene wires them, with an enemy template made of the kit's parts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hud/InGameGUI.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/game_starter.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"

namespace ws::test {

// Counts the named messages an object receives, in the order they arrive.
class Listener : public Behaviour {
 public:
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
  std::function<void(const std::string&)> on_note;  // lets a test look at the world as it hears
  void note(const char* what) {
    heard->push_back(what);
    if (on_note) on_note(what);
  }
  void accomplish() { note("play_mission_accomplish_sound"); }
  void player_killed() { note("play_player_killed_sound"); }
  void won_line() { note("play_mission_accomplished"); }
  void fail_line() { note("play_generic_mission_fail"); }
  void head_shot_line() { note("play_head_shot"); }
  static void Register(Ops<Listener>& ops) {
    ops.add("play_mission_accomplish_sound", &Listener::accomplish)
        .add("play_player_killed_sound", &Listener::player_killed)
        .add("play_mission_accomplished", &Listener::won_line)
        .add("play_generic_mission_fail", &Listener::fail_line)
        .add("play_head_shot", &Listener::head_shot_line);
  }
};

inline Template EnemyTemplate() {
  return Template{"Enemy", [](GameObject& root) {
                    root.set_tag("Flesh");
                    root.AddComponent<EnemyController>();
                    root.AddComponent<EnemyDamage>();
                  }};
}

inline Vector3 Pos(const GameObject* o) { return o->transform().position(); }

// A level with its interface object, wave spawner, level start, player and spawn points.
// The level start is built disabled unless asked for, so a test can drive the spawner alone.
struct LevelRig {
  World world;
  GameObject* gui_obj = nullptr;
  InGameGUI* gui = nullptr;
  GameManager* manager = nullptr;
  GameObject* waves_obj = nullptr;
  EnemyWaveSystem* waves = nullptr;
  game_starter* starter = nullptr;
  GameObject* player = nullptr;
  GameObject* camera = nullptr;
  Listener* camera_ears = nullptr;
  std::vector<GameObject*> points;

  // The wave table and band are those of `level`; the other entries stay empty.
  LevelRig(const std::vector<Vector3>& spawn_points, LEVELS table, float min_dist, float max_dist,
           bool start_enabled = false, int level = 1) {
    GameManager::level_no = level;
    world.BeginBuild();
    gui_obj = &world.CreateObject("InGameGUI");
    gui_obj->set_tag("ingamegui");
    gui = &gui_obj->AddComponent<InGameGUI>();
    manager = &gui_obj->AddComponent<GameManager>();
    camera = &world.CreateObject("Camera");
    camera->set_tag("MainCamera");
    camera_ears = &camera->AddComponent<Listener>();
    player = &world.CreateObject("Player");
    player->set_tag("Player");
    auto& pts = world.CreateObject("SpawnPoints");
    for (size_t i = 0; i < spawn_points.size(); ++i) {
      auto& p = world.CreateObject("Point" + std::to_string(i), &pts);
      p.transform().set_position(spawn_points[i]);
      points.push_back(&p);
    }
    waves_obj = &world.CreateObject("WaveSystem");
    waves_obj->set_tag("wavesystem");
    waves = &waves_obj->AddComponent<EnemyWaveSystem>();
    auto& start = world.CreateObject("GameStarter");
    starter = &start.AddComponent<game_starter>();
    starter->set_enabled(start_enabled);

    for (auto* p : points) starter->SpawningPoints.push_back(*p);
    starter->WaveSystem = waves;
    starter->Player = *player;
    starter->ingameguiScript = gui;
    waves->EnemyToSpawn = EnemyTemplate();
    waves->StarterScript = starter;
    waves->GameManagerScript = manager;
    waves->Player = *player;
    size_t n = static_cast<size_t>(level) + 1;
    waves->MyLevels.resize(n);
    waves->MyLevels[level] = std::move(table);
    waves->MinDistEnemiesFromPlayer.assign(n, min_dist);
    waves->MaxDistEnemiesFromPlayer.assign(n, max_dist);
    manager->WaveSystem = waves;
  }

  void Wake() { world.EndBuild(); }

  std::vector<Vector3> EnemyPositions() const {
    std::vector<Vector3> out;
    for (auto& r : waves->EnemySpawned)
      if (auto* e = r.get()) out.push_back(Pos(e));
    return out;
  }
  EnemyController* Mind(size_t i) const {
    auto* e = waves->EnemySpawned.at(i).get();
    return e ? e->GetComponent<EnemyController>() : nullptr;
  }
};

inline LEVELS Table(std::initializer_list<int> sizes) {
  LEVELS l;
  for (int s : sizes) l.NumOfWaves.push_back(Waves{s});
  return l;
}

}  // namespace ws::test
