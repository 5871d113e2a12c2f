#include "app/Runner.h"

#include <csignal>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/Bot.h"
#include "app/Console.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/net/CurlHttp.h"
#include "platform/purchases/PurchaseStore.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"
#include "promotion/PromotionSite.h"
#include "scenes/FirstScene.h"
#include "scenes/Scenes.h"

namespace ws {

namespace {

constexpr long kAutoplayFrameCap = 60L * 60 * 30;  // half an hour of play without a result is a fault

volatile std::sig_atomic_t g_stop = 0;  // set by SIGINT/SIGTERM: end the frame loop cleanly
void OnSignal(int) { g_stop = 1; }

// Human lines for the events a player of the headless game wants to see.
std::string Describe(const nlohmann::ordered_json& e) {
  const std::string ev = e.value("event", "");
  if (ev == "scene_loaded") return fmt::format("scene {}", e.value("name", ""));
  if (ev == "wave_spawned")
    return fmt::format("wave {}: {} enemies", e.value("index", 0), e.value("enemies", 0));
  if (ev == "coins_paid")
    return fmt::format("+{} coins ({}): {} in all", e.value("amount", 0), e.value("reason", ""), e.value("total", 0));
  if (ev == "level_result")
    return fmt::format("level {}: {} ({})", e.value("level", 0), e.value("won", false) ? "won" : "lost",
                       e.value("route", ""));
  return {};
}

}  // namespace

void InstallCurlHttp(World& world) {
  auto http = std::make_shared<CurlHttp>();
  http->onTrace = [&world](std::string_view event, std::initializer_list<TraceField> fields) {
    world.Trace(event, fields);
  };
  world.set_service<Http>(std::move(http));  // the world's teardown stops the worker
}

std::unique_ptr<SettingsStore> OpenPlayerStore(const std::string& data_dir, Log& log) {
  return SqliteStore::Open(PlayerStorePath(data_dir), log);
}

int RunPlay(const PlayOptions& opt, std::istream& in, std::ostream& out, std::ostream& err) {
  if (!opt.headless)
    err << "wavestrike: this build has no window yet; playing headless (pass --headless to "
           "silence this)\n";

  Log open_log;
  open_log.sink = [&](const LogEntry& e) { err << LogLevelName(e.level) << ": " << e.text << "\n"; };
  WorldOptions wo;
  wo.seed = opt.seed;
  wo.store = opt.in_memory_store ? std::make_unique<MemoryStore>() : OpenPlayerStore(opt.data_dir, open_log);
  World world(std::move(wo));
  InstallPurchaseStore(world, std::make_shared<SimulatedPurchaseStore>(
                                  world, ParsePurchaseOutcome(opt.purchases).value_or(PurchaseOutcome::Approve)));

  std::ofstream events_file;
  std::ostream* events = nullptr;
  if (opt.events == "-") {
    events = &out;
  } else if (!opt.events.empty()) {
    events_file.open(opt.events, std::ios::trunc);
    if (!events_file) {
      err << "wavestrike: cannot write the event trace to " << opt.events << "\n";
      return 1;
    }
    events = &events_file;
  }
  // With the trace on standard output, the human lines move to the error stream.
  std::ostream& lines = events == &out ? err : out;
  bool result_seen = false;
  bool menu_seen = false;  // after the result: the bot has left the level through its screen
  bool refused = false;
  JsonTraceSink trace([&](const nlohmann::ordered_json& e) {
    if (events) *events << e.dump() << "\n";
    const std::string ev = e.value("event", "");
    result_seen |= ev == "level_result";
    menu_seen |= result_seen && ev == "scene_loaded" && e.value("name", "") == "main_menu";
    refused |= ev == "level_refused";
    if (!opt.console) {
      std::string h = Describe(e);
      if (!h.empty()) lines << h << "\n";
    }
  });
  world.traceSink = &trace;
  InstallCurlHttp(world);
  world.log().sink = [&](const LogEntry& e) {
    if (e.level != LogLevel::Debug || !opt.console) err << LogLevelName(e.level) << ": " << e.text << "\n";
  };

  if (!opt.levels.empty()) {
    // Read and checked before anything plays; its errors are logged here, once.
    auto& levels = world.service<LevelContentSource>();
    levels.path = opt.levels;
    if (!levels.Get(world.log()).AnyPlayable()) {
      err << "wavestrike: no level of " << opt.levels << " can be played (see the errors above)\n";
      return 1;
    }
  }

  if (!opt.site_url.empty()) {
    // The catalogue's paths are joined straight onto the site address.
    std::string site = opt.site_url;
    if (site.back() != '/') site += '/';
    world.set_service(std::make_shared<PromotionSite>(PromotionSite{site}));
  }

  RegisterScenes(world);
  if (opt.autoplay && !opt.console) {
    world.LoadSceneNow("main_menu");  // the bot enters the level from the menu
  } else if (opt.autoplay) {
    // No bot at the console: the tool is put straight into the level, as a level button would.
    GameManager::level_no = opt.level;
    world.LoadSceneNow("1");
  } else {
    world.LoadSceneNow("first");
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  g_stop = 0;

  // The consent dialog is answered before a frame, until it takes the answer, in either loop.
  bool answered = false;
  auto answer_consent = [&] {
    if (opt.consent && !answered) answered = AnswerConsent(world, *opt.consent);
  };

  if (opt.console) {
    Console console(world);
    console.before_frame = answer_consent;
    std::string line;
    while (!console.quit() && !g_stop && std::getline(in, line)) {
      out << console.Execute(line) << std::endl;
    }
    return 0;
  }

  if (opt.autoplay) {
    Bot bot(world, opt.lose, opt.level);
    long limit = opt.frames.value_or(kAutoplayFrameCap);
    for (long f = 0; f < limit && !menu_seen && !refused && !g_stop; ++f) {
      bot.Tick();
      world.Step();
    }
    if (events) events->flush();
    if (refused) {
      err << "wavestrike: level " << opt.level << " cannot be played (see the errors above)\n";
      return 1;
    }
    if (!result_seen) {
      err << "wavestrike: level " << opt.level << " had no result after " << world.frameCount()
          << " frames\n";
      return 1;
    }
    if (!menu_seen && !g_stop) {
      err << "wavestrike: level " << opt.level << " showed its result but did not return to the menu by frame "
          << world.frameCount() << "\n";
      return 1;
    }
    return 0;
  }

  long limit = opt.frames.value_or(-1);
  for (long f = 0; (limit < 0 || f < limit) && !g_stop; ++f) {
    answer_consent();
    world.Step();
  }
  if (events) events->flush();
  return 0;
}

}  // namespace ws
