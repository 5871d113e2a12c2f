#include "app/Runner.h"

#include <algorithm>
#include <csignal>
#include <chrono>
#include <deque>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "app/Bot.h"
#include "app/Console.h"
#include "app/RecordingHttp.h"
#include "app/ReplayFile.h"
#include "app/ReplayLinkOpener.h"
#include "app/ReplayedHttp.h"
#include "app/StartingSaves.h"
#include "app/SiteAddresses.h"
#include "app/SiteServer.h"
#include "app/RunLog.h"
#include "app/WindowLoop.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/ContentDir.h"
#include "platform/ContentFile.h"
#include "platform/TraceJson.h"
#include "platform/device/Application.h"
#include "platform/World.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/FetchHttp.h"
#else
#include "platform/net/CurlHttp.h"
#endif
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
#include "platform/window/InputFeed.h"
#include "platform/window/UiPointer.h"
#include "platform/window/Window.h"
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

BotSkill BotSkillOf(const PlayOptions& opt) {
  BotSkill skill = opt.bot;
  skill.seed = opt.seed;
  return skill;
}

using Json = ReplayFile::Json;

// What makes the run: every option but those of the replaying command line (the window, the
// trace file, the data folder, the link opener, the replay files themselves).
Json OptionsToJson(const PlayOptions& o) {
  return Json{{"seed", o.seed},
              {"frames", o.frames ? Json(*o.frames) : Json(nullptr)},
              {"console", o.console},
              {"autoplay", o.autoplay},
              {"level", o.level},
              {"lose", o.lose},
              {"bot", {{"aim_error", o.bot.aim_error}, {"reaction_frames", o.bot.reaction_frames}, {"walk", o.bot.walk}}},
              {"consent", o.consent ? Json(*o.consent) : Json(nullptr)},
              {"in_memory_store", o.in_memory_store},
              {"levels", o.levels},
              {"purchases", o.purchases},
              {"ads", o.ads},
              {"date", o.date},
              {"offline", o.offline},
              {"config_url", o.config_url},
              {"debug_build", o.debug_build},
              {"site_url", o.site_url},
              {"more_games_url", o.more_games_url},
              {"log_level", o.log_level},
              {"content_dir", o.content_dir}};
}

// The recorded options over the replaying command line's; throws a json error on a wrong type.
PlayOptions OptionsFromJson(const Json& j, const PlayOptions& given) {
  PlayOptions o = given;
  o.seed = j.at("seed").get<uint64_t>();
  o.frames = j.at("frames").is_null() ? std::nullopt : std::optional<long>(j.at("frames").get<long>());
  o.console = j.at("console").get<bool>();
  o.autoplay = j.at("autoplay").get<bool>();
  o.level = j.at("level").get<int>();
  o.lose = j.at("lose").get<bool>();
  o.bot.aim_error = j.at("bot").at("aim_error").get<float>();
  o.bot.reaction_frames = j.at("bot").at("reaction_frames").get<long>();
  o.bot.walk = j.at("bot").at("walk").get<std::string>();
  o.consent = j.at("consent").is_null() ? std::nullopt : std::optional<bool>(j.at("consent").get<bool>());
  o.in_memory_store = j.at("in_memory_store").get<bool>();
  o.levels = j.at("levels").get<std::string>();
  o.purchases = j.at("purchases").get<std::string>();
  o.ads = j.at("ads").get<std::string>();
  o.date = j.at("date").get<std::string>();
  o.offline = j.at("offline").get<bool>();
  o.config_url = j.at("config_url").get<std::string>();
  o.debug_build = j.at("debug_build").get<bool>();
  o.site_url = j.at("site_url").get<std::string>();
  o.more_games_url = j.at("more_games_url").get<std::string>();
  o.log_level = j.at("log_level").get<std::string>();
  if (given.content_dir.empty()) o.content_dir = j.at("content_dir").get<std::string>();
  return o;
}


// A flat JSON object of plain values as trace fields (the strings stay in `j`).
std::vector<TraceField> FieldsOf(const Json& j, std::initializer_list<std::string_view> skip) {
  std::vector<TraceField> fields;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (std::find(skip.begin(), skip.end(), k) != skip.end()) continue;
    const Json& v = it.value();
    if (v.is_null()) fields.push_back({k, nullptr});
    else if (v.is_boolean()) fields.push_back({k, v.get<bool>()});
    else if (v.is_number_unsigned()) fields.push_back({k, v.get<uint64_t>()});
    else if (v.is_number_integer()) fields.push_back({k, v.get<int64_t>()});
    else if (v.is_number()) fields.push_back({k, v.get<double>()});
    else if (v.is_string()) fields.push_back({k, std::string_view(v.get_ref<const std::string&>())});
  }
  return fields;
}

// The local time zone's offset now, in minutes: a recorded run keeps it fixed, so its replay
// reads the same local dates.
int LocalOffsetMinutes() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

namespace {

// The network's client as the world's HTTP service, its downloads traced into the world's trace.
template <class Client>
std::shared_ptr<Client> InstallHttp(World& world) {
  auto http = std::make_shared<Client>();
  http->onTrace = [&world](std::string_view event, std::initializer_list<TraceField> fields) {
    world.Trace(event, fields);
  };
  world.set_service<Http>(http);  // the world's teardown stops it
  return http;
}

// The page downloads through the browser's fetch, the desktop through libcurl.
#ifdef __EMSCRIPTEN__
using NetworkHttp = FetchHttp;
#else
using NetworkHttp = CurlHttp;
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
std::shared_ptr<CurlHttp> InstallCurlHttp(World& world) { return InstallHttp<CurlHttp>(world); }
#endif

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

int RunPlay(const PlayOptions& given, std::istream& in, std::ostream& out, std::ostream& err) {
  // A replay plays what its file says: the recorded options, saves, answers and input.
  ReplayFile replay;
  const bool replaying = !given.replay.empty();
  PlayOptions opt = given;
  if (replaying) {
    std::string error;
    if (!replay.Load(given.replay, WAVESTRIKE_VERSION, error)) {
      err << "wavestrike: " << error << "\n";
      return 1;
    }
    try {
      opt = OptionsFromJson(replay.start().at("options"), given);
      opt.screenshot.clear();
      opt.record.clear();
      const Json& saves = replay.start().value("saves", Json::object());
      StartingSaves probe(saves.value("rows", Json::object()), saves.value("keeps", false));
      const Json& site = replay.start().value("site", Json::object());
      for (const char* k : {"site_url", "more_games_url", "local_site", "dir", "config_url"})
        (void)site.value(k, std::string());
      (void)replay.start().value("utc_offset_minutes", 0);
      (void)replay.start().value("window", false);
      std::string levels;
      if (!ReplayFile::FromBase64(replay.start().value("levels_text", std::string()), levels))
        throw nlohmann::json::other_error::create(501, "the level table's text is not base64", nullptr);
    } catch (const nlohmann::json::exception& e) {
      err << "wavestrike: " << given.replay << " line 2: the run's start is not readable (" << e.what() << ")\n";
      return 1;
    }
  }
  ReplayFile record;
  if (!opt.record.empty()) {
    std::string error;
    if (!record.Create(opt.record, WAVESTRIKE_VERSION, error)) {
      err << "wavestrike: " << error << "\n";
      return 1;
    }
  }
  if (!opt.content_dir.empty()) SetContentDir(opt.content_dir);
  // Outlives the world: lines logged while it is torn down still reach it.
  RunLog run_log(ParseLogLevel(opt.log_level).value_or(opt.debug_build ? LogLevel::Debug : LogLevel::Warning), err);
  SiteServer local_site;  // the game's own site when the build points at the local one; outlives the world
  Log open_log;
  open_log.sink = [&](const LogEntry& e) { run_log.Print(e); };
  WorldOptions wo;
  wo.seed = opt.seed;
  if (replaying) {
    const Json& saves = replay.start().value("saves", Json::object());
    wo.store = std::make_unique<StartingSaves>(saves.value("rows", Json::object()), saves.value("keeps", false));
  } else if (opt.in_memory_store) {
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
  // While the device answers (the sound card opening), its events go into the recording too:
  // a replay traces them again at the same place.
  bool device_answering = false;
  JsonTraceSink trace([&](const nlohmann::ordered_json& e) {
    if (device_answering && record.writing()) record.Add(e.value("frame", 0L), "trace", Json{{"event", e}});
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
  Json store_opened;  // the store_opened event's fields, for the recording
  auto trace_store_opened = [&](Json fields) {
    world.Trace("store_opened", FieldsOf(fields, {}));
    store_opened = std::move(fields);
  };
  if (replaying) {
    const Json& saves = replay.start().value("saves", Json::object());
    if (saves.contains("opened") && saves["opened"].is_object()) trace_store_opened(saves["opened"]);
  } else if (const auto* store = dynamic_cast<const SqliteStore*>(&world.prefs())) {
    const SqliteStore::Opening& o = store->opening();
    trace_store_opened(Json{{"path", store->path()},
                            {"state", o.state},
                            {"rows_rescued", static_cast<int>(o.rowsRescued)},
                            {"rows_set_aside", static_cast<int>(o.rowsSetAside)},
                            {"lost", o.lost.empty() ? Json(nullptr) : Json(o.lost)},
                            {"moved_to", o.movedTo.empty() ? Json(nullptr) : Json(o.movedTo)}});
  } else if (!opt.in_memory_store) {
    trace_store_opened(Json{{"path", PlayerStorePath(opt.data_dir)}, {"state", "unusable"}});
  }
  std::shared_ptr<NetworkHttp> curl;
  if (!replaying) curl = InstallHttp<NetworkHttp>(world);

  // The level table named on the command line is outside the game: a recording keeps its text,
  // and a replay plays from that text (under the same name) rather than the file as it is now.
  std::optional<std::string> levels_text;
  if (!opt.levels.empty() && record.writing()) {
    std::string text, why;
    if (ReadFileText(opt.levels, kMaxContentFileBytes, text, why)) levels_text = std::move(text);
  }
  if (replaying && replay.start().contains("levels_text")) {
    std::string text;
    ReplayFile::FromBase64(replay.start().value("levels_text", std::string()), text);
    world.service<LevelContentSource>().Set(ParseLevelContent(text, opt.levels));
  }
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

  if (replaying) {
    // The addresses the recorded run used, its local site included (nothing is served now).
    const Json& site = replay.start().value("site", Json::object());
    PromotionSite ps;
    ps.siteUrl = site.value("site_url", "");
    ps.moreGamesUrl = site.value("more_games_url", "");
    ps.localSite = site.value("local_site", "");
    world.service<RemoteConfig>().url = site.value("config_url", world.service<RemoteConfig>().url);
    if (!ps.localSite.empty()) {
      LogSource source("PromotionSite");
      const std::string dir = site.value("dir", "");
      world.log().Info("serving the game's site " + dir + " at " + ps.localSite +
                       " (--offline, --site-url, --config-url or --more-games-url to not)");
      world.Trace("local_site", {{"url", ps.localSite}, {"dir", dir}});
    }
    world.set_service(std::make_shared<PromotionSite>(std::move(ps)));
  } else {
    ChooseSiteAddresses(world, opt, local_site);
  }

  if (record.writing()) {
    Json rows = Json::object();
    for (auto& [key, v] : world.prefs().List()) rows[key] = StartingSaves::Row(v);
    const PromotionSite& ps = world.service<PromotionSite>();
    Json start{{"kind", "start"},
               {"options", OptionsToJson(opt)},
               {"window", !opt.headless && !opt.console},
               {"saves", {{"rows", std::move(rows)}, {"keeps", world.prefs().KeepsChanges()}, {"opened", store_opened}}},
               {"site",
                {{"site_url", ps.siteUrl},
                 {"more_games_url", ps.moreGamesUrl},
                 {"local_site", ps.localSite},
                 {"dir", ps.localSite.empty() ? std::string() : local_site.root()},
                 {"config_url", world.service<RemoteConfig>().url}}},
               {"utc_offset_minutes", world.app().utcOffsetMinutes.value_or(LocalOffsetMinutes())}};
    if (levels_text) start["levels_text"] = ReplayFile::ToBase64(*levels_text);
    record.Write(start);
    if (curl) world.set_service<Http>(std::make_shared<RecordingHttp>(curl, world, record));
    // The clock: each reading that differs from the one before, with the number of the call.
    Application& app = world.app();
    app.utcOffsetMinutes = start["utc_offset_minutes"].get<int>();
    app.clock = [&world, &record, inner = app.clock, calls = uint64_t{0}, last = int64_t{-1}]() mutable {
      const int64_t t = inner ? inner() : static_cast<int64_t>(std::time(nullptr));
      ++calls;
      if (t != last) record.Add(world.frameCount(), "clock", Json{{"call", calls}, {"t", t}});
      last = t;
      return t;
    };
  }
  // A replay's answers and readings, each at the frame (or clock call) it was recorded at.
  std::deque<Json> input_lines, console_lines, link_answers;
  std::deque<std::pair<long, uint64_t>> pictures;  // the frame each decoded picture was handed over at
  if (replaying) {
    std::deque<ReplayedHttp::Answer> answers;
    std::vector<std::pair<uint64_t, int64_t>> readings;
    for (const Json& line : replay.events()) {
      const std::string kind = line["kind"].get<std::string>();
      const long frame = line["frame"].get<long>();
      if (kind == "http") answers.push_back({frame, line["request"].get<uint64_t>(), ReplayFile::ResponseFromJson(line)});
      else if (kind == "clock") readings.emplace_back(line["call"].get<uint64_t>(), line["t"].get<int64_t>());
      else if (kind == "input" || kind == "trace" || kind == "log" || kind == "decoder") input_lines.push_back(line);
      else if (kind == "picture") pictures.emplace_back(frame, line["id"].get<uint64_t>());
      else if (kind == "link") link_answers.push_back(line);
      else if (kind == "console") console_lines.push_back(line);
    }
    if (!opt.offline) {
      auto http = std::make_shared<ReplayedHttp>(world, std::move(answers));
      http->onTrace = [&world](std::string_view event, std::initializer_list<TraceField> fields) {
        world.Trace(event, fields);
      };
      world.set_service<Http>(std::move(http));
    }
    Application& app = world.app();
    // Only a window run's opener was recorded; a headless run keeps its links as it did then.
    if (!link_answers.empty()) app.linkOpener = std::make_shared<ReplayLinkOpener>(std::move(link_answers));
    app.utcOffsetMinutes = replay.start().value("utc_offset_minutes", 0);
    app.clock = [readings = std::move(readings), calls = uint64_t{0}, at = size_t{0}, now = int64_t{0}]() mutable {
      ++calls;
      while (at < readings.size() && readings[at].first <= calls) now = readings[at++].second;
      return now;
    };
  }
  // Ends the recording with the frames stepped and the run's exit status, then the run log.
  auto finish = [&](int rc) {
    if (record.writing()) record.Write(Json{{"kind", "end"}, {"frames", world.frameCount()}, {"exit_code", rc}});
    return run_log.Finish(rc);
  };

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
      return finish(1);
    }
    if (!window) err << "wavestrike: no window (" << why << "); playing headless\n";
  }
  // Nobody watching, or a frame-exact picture: each download's answer comes at the frame after
  // its request, whatever the machine's load. A player's window never waits on the network.
#ifndef __EMSCRIPTEN__  // a page cannot wait for the network within a frame
  if (curl) curl->lockstep = !window || !opt.screenshot.empty();
#endif
  if (window && replaying) window->watchOnly = true;
  if (window && record.writing()) {
    window->onInput = [&](const InputEvent& e) { record.Add(world.frameCount(), "input", ReplayFile::InputToJson(e)); };
  }
  if (window && opt.screenshot.empty() && !replaying) {
    // A player's window never waits for a picture to decode; a screenshot run stays frame-exact.
    auto decoder = std::make_shared<PictureDecoder>(PictureDecoder::Handover::WhenReady);
    if (record.writing()) {
      // When each picture was ready is the worker's timing: the frame of each hand-over is kept.
      record.Add(world.frameCount(), "decoder", Json::object());
      decoder->onHandedOver = [&world, &record](uint64_t id) {
        record.Add(world.frameCount(), "picture", Json{{"id", id}});
      };
    }
    world.set_service(std::move(decoder));
  }
  if (window && !replaying) {
    WindowLoopOptions wl;
    wl.frames = opt.frames;
    wl.screenshot = opt.screenshot;
    if (opt.screenshot.empty()) wl.linkOpener = opt.link_opener;  // a screenshot run opens nothing
    if (record.writing()) {
      // Whether each link's handler started is the desktop's answer: recorded with the rest.
      std::shared_ptr<LinkOpener> real = world.app().linkOpener;
      if (!wl.linkOpener.empty()) real = std::make_shared<XdgLinkOpener>(wl.linkOpener);
      world.app().linkOpener = std::make_shared<ReplayLinkOpener>(real, world, record);
      wl.linkOpener.clear();
    }
    std::unique_ptr<Bot> bot;
    if (opt.autoplay) bot = std::make_unique<Bot>(world, opt.lose, opt.level, BotSkillOf(opt));
    wl.beforeStep = [&] {
      if (opt.beforeFrame) opt.beforeFrame(world);
      answer_consent();
      if (bot) bot->Tick();
      return !g_stop;
    };
    wl.finished = [&] { return opt.autoplay && (menu_seen || refused); };
    // Sound for a player at the window; a screenshot run stays silent. Closed before the window.
    std::unique_ptr<AudioOutput> audio;
    device_answering = true;
    if (opt.screenshot.empty()) audio = AudioOutput::Open(world);
    device_answering = false;
    wl.afterStep = [&] {
      if (audio) audio->Pump();
    };
    int rc = RunWindowLoop(world, *window, wl, err);
    return finish(rc == 0 && refused && opt.autoplay ? 1 : rc);
  }

  if (opt.console) {
    Console console(world);
    console.before_frame = answer_consent;
    std::string line;
    while (!console.quit() && !g_stop) {
      if (replaying) {
        if (console_lines.empty()) break;
        line = console_lines.front()["line"].get<std::string>();
        console_lines.pop_front();
      } else if (!std::getline(in, line)) {
        break;
      }
      if (record.writing()) record.Add(world.frameCount(), "console", Json{{"line", line}});
      out << console.Execute(line) << std::endl;
    }
    return finish(0);
  }

  if (replaying && (replay.start().value("window", false) || replay.endFrames() >= 0)) {
    // The recorded frames again, each after the input the window had fed before it.
    UiPointer pointer;
    auto feed_input = [&] {
      while (!input_lines.empty() && input_lines.front()["frame"].get<long>() <= world.frameCount()) {
        const Json line = std::move(input_lines.front());
        input_lines.pop_front();
        if (line["kind"] == "log") {
          world.log().Write(ParseLogLevel(line.value("level", "")).value_or(LogLevel::Warning), line.value("source", ""),
                            line.value("text", ""));
          continue;
        }
        if (line["kind"] == "decoder") {
          // The window's decoder, which hands each picture over at the frame it did when recorded.
          auto decoder = std::make_shared<PictureDecoder>();
          decoder->scripted = [&world, &pictures] {
            std::vector<uint64_t> ids;
            while (!pictures.empty() && pictures.front().first <= world.frameCount()) {
              ids.push_back(pictures.front().second);
              pictures.pop_front();
            }
            return ids;
          };
          world.set_service(std::move(decoder));
          continue;
        }
        if (line["kind"] == "trace") {
          const Json& e = line["event"];
          world.Trace(e["event"].get<std::string>(), FieldsOf(e, {"event", "frame"}));
          continue;
        }
        InputEvent e;
        ReplayFile::InputFromJson(line, e);
        ApplyInputEvent(world, pointer, e);
      }
    };
    std::unique_ptr<Bot> bot;
    if (opt.autoplay) bot = std::make_unique<Bot>(world, opt.lose, opt.level, BotSkillOf(opt));
    const long frames = replay.endFrames() >= 0 ? replay.endFrames() : opt.frames.value_or(0);
    // In a window the frames go at the game's pace, to be watched; headless, at once.
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(world.frameSeconds()));
    auto next = std::chrono::steady_clock::now();
    while (world.frameCount() < frames && !g_stop) {
      if (window && !window->PumpEvents(world)) break;
      feed_input();
      answer_consent();
      if (bot) bot->Tick();
      world.Step();
      if (window) {
        window->Draw(world);
        window->Present();
        next += step;
        std::this_thread::sleep_until(next);
      }
    }
    feed_input();  // what came after the last step (a press traces at once)
    return run_log.Finish(replay.endExitCode());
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
      return finish(1);
    }
    if (!result_seen) {
      err << "wavestrike: level " << opt.level << " had no result after " << world.frameCount()
          << " frames\n";
      return finish(1);
    }
    if (!menu_seen && !g_stop) {
      err << "wavestrike: level " << opt.level << " showed its result but did not return to the menu by frame "
          << world.frameCount() << "\n";
      return finish(1);
    }
    return finish(0);
  }

  long limit = opt.frames.value_or(-1);
  for (long f = 0; (limit < 0 || f < limit) && !g_stop; ++f) {
    answer_consent();
    world.Step();
  }
  return finish(0);
}

}  // namespace ws
