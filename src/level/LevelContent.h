#pragma once
// The level content a designer edits (content/levels.json): the guns and the enemy soldier,
// the tutorial positions, the maps of start and spawn points, and for every level its wave
// table and distance band. Everything is checked when it is read; each problem is reported
// with the file, the level and the field, and only the levels it touches refuse to start.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"
#include "platform/Math.h"

namespace ws {

struct PointData {
  Vector3 position;
  float yaw = 0;  // degrees about the vertical axis
};

struct WeaponData {
  std::string name;
  bool owned = false;
  float damage = 0;
  float fire_rate = 0;  // shots per second
  float range = 0;
};

struct EnemyData {
  float health = 100;
  float walk_speed = 3;
  float hearing_range = 40;
  float shooting_range = 30;
  float attack_range = 10;
  float damage = 4;
  float fire_interval = 1;
  float accuracy = 0.5f;
  float death_seconds = 0.5f;
  float corpse_seconds = 5;
};

// A box of cover on a map: centred at `center`, `size` metres along its own axes, turned
// `yaw` degrees about the vertical.
struct BoxData {
  Vector3 center;
  Vector3 size{1, 1, 1};
  float yaw = 0;
  Color color{0.55f, 0.47f, 0.36f, 1};
};

// The flat ground of a map: `width` (x) by `depth` (z) metres, its top at height 0, centred
// on the origin.
struct GroundData {
  float width = 60;
  float depth = 60;
  Color color{0.36f, 0.47f, 0.29f, 1};
};

struct LevelData {
  int number = 0;
  std::string map;
  float min_dist = 0;
  float max_dist = 0;  // 0: no outer limit
  std::vector<int> waves;
  int enemies_in_level = 0;  // the one-wave flow's count
  EnemyData enemy;           // the file's soldier with this level's changes
  std::vector<PointData> points;
  GroundData ground;        // the map's
  std::vector<BoxData> cover;
};

struct LevelContent {
  std::string file;
  std::vector<WeaponData> weapons;
  EnemyData enemy;
  PointData tutorial_player;
  PointData tutorial_enemy;
  std::vector<LevelData> levels;  // by level number; entry 0 is never played
  int level_count = 0;
  std::vector<std::string> errors;  // every problem found, in file order

  // The level, when it can be played; otherwise why not (never empty then).
  const LevelData* Level(int number) const;
  std::vector<std::string> ErrorsFor(int number) const;
  bool AnyPlayable() const;

  // Filled by the loader: problems that spoil every level, and those of one level.
  std::vector<std::string> file_errors;
  std::vector<std::pair<int, std::string>> level_errors;
};

// Reads and checks the content. The default file is levels.json in the content folder. Level
// numbers run from 1 to 10,000; neither function throws, whatever the text.
LevelContent LoadLevelContent(const std::string& path = {});
LevelContent ParseLevelContent(std::string_view text, const std::string& file_name);

// The content a world plays from: read once, on first use, from `path` (the default file when
// empty), unless a test or tool hands in content of its own. Every error is logged once.
using LevelContentSource = ContentSource<LevelContent, LoadLevelContent>;

}  // namespace ws
