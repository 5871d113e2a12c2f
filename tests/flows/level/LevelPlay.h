#pragma once
// Plays the real level scene with the bot until the level's result, as the headless runner
// does, and keeps the trace of the run.
#include <string>
#include <vector>

#include "app/Bot.h"
#include "level/GameManager.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace ws::test {

struct LevelRun {
  std::vector<nlohmann::ordered_json> trace;
  bool finished = false;
  bool won = false;
  std::string route;
  long frames = 0;

  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : trace)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
};

// Loads scene "1" for `level` in `world` (whose store holds the player's saves) and plays it
// with the bot, for at most `max_frames` frames.
inline LevelRun PlayLevel(World& world, int level, bool lose, long max_frames = 60L * 60 * 20) {
  LevelRun run;
  JsonTraceSink trace([&run](const nlohmann::ordered_json& e) {
    run.trace.push_back(e);
    if (e["event"] == "level_result") {
      run.finished = true;
      run.won = e["won"];
      run.route = e["route"];
    }
  });
  world.traceSink = &trace;
  if (!world.HasScene("1")) RegisterScenes(world);
  GameManager::level_no = level;
  world.LoadSceneNow("1");
  Bot bot(world, lose);
  while (!run.finished && run.frames < max_frames) {
    bot.Tick();
    world.Step();
    ++run.frames;
  }
  world.traceSink = nullptr;
  return run;
}

}  // namespace ws::test
