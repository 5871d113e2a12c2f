#include "app/Runner.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/Bot.h"
#include "app/Console.h"
#include "app/SiteAddresses.h"
#include "app/SiteServer.h"
#include "app/RunLog.h"
#include "app/WindowLoop.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/ContentDir.h"
#include "platform/TraceJson.h"
#include "platform/device/Application.h"
#include "platform/World.h"
#include "platform/net/CurlHttp.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/config/RemoteConfig.h"
#include "platform/device/Application.h"
#include "platform/net/OfflineHttp.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/purchases/PurchaseStore.h"
#include "promotion/BuildSettings.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/Window.h"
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

BotSkill BotSkillOf(const PlayOptions& opt) {
  BotSkill skill = opt.bot;
  skill.seed = opt.seed;
  return skill;
}

}  // namespace

void InstallCurlHttp(World& world) {
  auto http = std::make_shared<CurlHttp>();
  http->onTrace = [&world](std::string_view event, std::initializer_list<TraceField> fields) {
    world.Trace(event, fields);
  };
  world.set_service<Http>(std::move(http));  // the world's teardown stops the worker
}

std::optional<long long> ParseDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap)) return std::nullopt;
  // Days from the civil date (the proleptic Gregorian calendar), counted from 1970-01-01.
  const int yy = m <= 2 ? y - 1 : y;
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long long>(era) * 146097 + doe - 719468;
}

void ApplyDeviceOptions(World& world, const PlayOptions& opt) {
  auto ads = std::make_shared<SimulatedAdNetwork>(world, ParseAdOutcome(opt.ads).value_or(AdOutcome::Fill));
  world.set_service<AdNetwork>(ads);
  Application& app = world.app();
  if (auto days = ParseDate(opt.date)) {
    // Noon of that day, running on from there with the real clock.
    const int64_t start = *days * 86400 + 12 * 3600;
    const int64_t real_start = app.UnixTime();
    app.utcOffsetMinutes = 0;
    app.clock = [start, real_start] {
      return start + (static_cast<int64_t>(std::time(nullptr)) - real_start);
    };
  }
  if (opt.offline) {
    // No reachability and no downloads either: an offline device cannot fetch anything.
    app.internetReachability = NetworkReachability::NotReachable;
    world.set_service<Http>(std::make_shared<OfflineHttp>());
  }
  world.service<RemoteConfig>().url = opt.config_url.empty() ? BuildSettings::Shipped().remote_config_url : opt.config_url;
}

std::unique_ptr<SettingsStore> OpenPlayerStore(const std::string& data_dir, Log& log) {
  return SqliteStore::Open(PlayerStorePath(data_dir), log);
}

int RunPlay(const PlayOptions& opt, std::istream& in, std::ostream& out, std::ostream& err) {
  if (!opt.content_dir.empty()) SetContentDir(opt.content_dir);
  // Outlives the world: lines logged while it is torn down still reach it.
  RunLog run_log(ParseLogLevel(opt.log_level).value_or(opt.debug_build ? LogLevel::Debug : LogLevel::Warning), err);
  SiteServer local_site;  // the game's own site when the build points at the local one; outlives the world
  Log open_log;
  open_log.sink = [&](const LogEntry& e) { run_log.Print(e); };
  WorldOptions wo;
  wo.seed = opt.seed;
  if (opt.in_memory_store) {
    wo.store = std::make_unique<MemoryStore>();
  } else {
    LogSource source("SettingsStore");
    wo.store = OpenPlayerStore(opt.data_dir, open_log);
  }
  World world(std::move(wo));
  run_log.Watch(world, !opt.in_memory_store);
  world.app().isDebugBuild = opt.debug_build;
  InstallPurchaseStore(world, std::make_shared<SimulatedPurchaseStore>(
                                  world, ParsePurchaseOutcome(opt.purchases).value_or(PurchaseOutcome::Approve)));

  TraceFile events;
  if (!opt.events.empty() && !events.Open(opt.events, out)) {
    err << "wavestrike: " << events.error() << "\n";
    return 1;
  }
  // With the trace on standard output, the human lines move to the error stream.
  std::ostream& lines = opt.events == "-" ? err : out;
  bool result_seen = false;
  bool menu_seen = false;  // after the result: the bot has left the level through its screen
  bool refused = false;
  JsonTraceSink trace([&](const nlohmann::ordered_json& e) {
    if (!opt.events.empty() && events.ok() && !events.Write(e)) run_log.TraceLost(events.error());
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
  if (const auto* store = dynamic_cast<const SqliteStore*>(&world.prefs())) {
    const SqliteStore::Opening& o = store->opening();
    world.Trace("store_opened", {{"path", store->path()},
                                 {"state", o.state},
                                 {"rows_rescued", static_cast<int>(o.rowsRescued)},
                                 {"rows_set_aside", static_cast<int>(o.rowsSetAside)},
                                 {"lost", o.lost.empty() ? TraceValue(nullptr) : TraceValue(o.lost)},
                                 {"moved_to", o.movedTo.empty() ? TraceValue(nullptr) : TraceValue(o.movedTo)}});
  } else if (!opt.in_memory_store) {
    world.Trace("store_opened", {{"path", PlayerStorePath(opt.data_dir)}, {"state", "unusable"}});
  }
  InstallCurlHttp(world);

  if (!opt.levels.empty()) {
    // Read and checked before anything plays; its errors are logged here, once.
    auto& levels = world.service<LevelContentSource>();
    levels.path = opt.levels;
    if (!levels.Get(world.log()).AnyPlayable()) {
      err << "wavestrike: no level of " << opt.levels << " can be played (see the errors above)\n";
      return run_log.Finish(1);
    }
  }

  ApplyDeviceOptions(world, opt);

  ChooseSiteAddresses(world, opt, local_site);
  RegisterScenes(world);
  if (opt.autoplay && !opt.console) {
    // The bot comes in as a player does, through the first scene (which starts the ad network),
    // and enters the level from the menu.
    world.LoadSceneNow("first");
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
  // Asked nothing, the bot declines.
  const std::optional<bool> consent = opt.consent ? opt.consent : opt.autoplay ? std::optional(false) : std::nullopt;
  bool answered = false;
  auto answer_consent = [&] {
    if (consent && !answered) answered = AnswerConsent(world, *consent);
  };

  // The window, unless asked not to or there is no display (then one line says so). The
  // console reads standard input line by line and stays headless.
  std::unique_ptr<Window> window;
  if (!opt.headless && !opt.console) {
    std::string why;
    WindowOptions wopt;
    wopt.hidden = !opt.screenshot.empty();
    window = Window::Open(wopt, why);
    if (!window && !opt.screenshot.empty()) {
      err << "wavestrike: no screenshot without a window: " << why << "\n";
      return run_log.Finish(1);
    }
    if (!window) err << "wavestrike: no window (" << why << "); playing headless\n";
  }
  if (window && opt.screenshot.empty()) {
    // A player's window never waits for a picture to decode; a screenshot run stays frame-exact.
    world.set_service(std::make_shared<PictureDecoder>(PictureDecoder::Handover::WhenReady));
  }
  if (window) {
    WindowLoopOptions wl;
    wl.frames = opt.frames;
    wl.screenshot = opt.screenshot;
    if (opt.screenshot.empty()) wl.linkOpener = opt.link_opener;  // a screenshot run opens nothing
    std::unique_ptr<Bot> bot;
    if (opt.autoplay) bot = std::make_unique<Bot>(world, opt.lose, opt.level, BotSkillOf(opt));
    wl.beforeStep = [&] {
      answer_consent();
      if (bot) bot->Tick();
      return !g_stop;
    };
    wl.finished = [&] { return opt.autoplay && (menu_seen || refused); };
    // Sound for a player at the window; a screenshot run stays silent. Closed before the window.
    std::unique_ptr<AudioOutput> audio;
    if (opt.screenshot.empty()) audio = AudioOutput::Open(world);
    wl.afterStep = [&] {
      if (audio) audio->Pump();
    };
    int rc = RunWindowLoop(world, *window, wl, err);
    return run_log.Finish(rc == 0 && refused && opt.autoplay ? 1 : rc);
  }

  if (opt.console) {
    Console console(world);
    console.before_frame = answer_consent;
    std::string line;
    while (!console.quit() && !g_stop && std::getline(in, line)) {
      out << console.Execute(line) << std::endl;
    }
    return run_log.Finish(0);
  }

  if (opt.autoplay) {
    Bot bot(world, opt.lose, opt.level, BotSkillOf(opt));
    long limit = opt.frames.value_or(kAutoplayFrameCap);
    for (long f = 0; f < limit && !menu_seen && !refused && !g_stop; ++f) {
      answer_consent();
      bot.Tick();
      world.Step();
    }
    if (refused) {
      err << "wavestrike: level " << opt.level << " cannot be played (see the errors above)\n";
      return run_log.Finish(1);
    }
    if (!result_seen) {
      err << "wavestrike: level " << opt.level << " had no result after " << world.frameCount()
          << " frames\n";
      return run_log.Finish(1);
    }
    if (!menu_seen && !g_stop) {
      err << "wavestrike: level " << opt.level << " showed its result but did not return to the menu by frame "
          << world.frameCount() << "\n";
      return run_log.Finish(1);
    }
    return run_log.Finish(0);
  }

  long limit = opt.frames.value_or(-1);
  for (long f = 0; (limit < 0 || f < limit) && !g_stop; ++f) {
    answer_consent();
    world.Step();
  }
  return run_log.Finish(0);
}

}  // namespace ws
