#pragma once
// What a designer tunes of the in-level interface (content/hud.json): how much a medic kit
// heals, the air strike's jet, and which levels run against the clock. Every value is checked
// when read; a problem is reported with the file, the entry and the field, only that value or
// entry is dropped, and the game plays on with the defaults below.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"

namespace ws {

struct JetData {
  float speed = 30;           // scene units per second
  float strike_radius = 12;   // enemies this close to the target are hit
  float strike_damage = 250;  // hit points taken from each of them
  float seconds = 3;          // the jet flies on this long after its strike
};

struct HudContent {
  std::string file;
  float medic_kit_heal = 50;  // health restored by one kit, out of the player's full 100
  JetData jet;
  std::vector<float> countdown_seconds;  // by level number; 0: no time limit
  std::vector<std::string> errors;       // every problem found, in file order

  // Seconds on the clock when `level` starts; 0 for a level without a limit.
  float Countdown(int level) const;
};

HudContent ParseHudContent(std::string_view text, const std::string& file_name);
// Reads and checks the file; the default is hud.json in the content folder.
HudContent LoadHudContent(const std::string& path = {});

// The content a world plays with: read once, on first use, unless a test hands in its own.
// Every error is logged once.
using HudContentSource = ContentSource<HudContent, LoadHudContent>;

}  // namespace ws
