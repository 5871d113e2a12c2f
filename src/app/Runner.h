#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/BotSkill.h"
#include "platform/SettingsStore.h"

namespace ws {

class Log;
class World;

struct PlayOptions {
  bool headless = false;
  uint64_t seed = 1;
  std::string data_dir;             // empty: the player's data folder
  std::optional<long> frames;       // stop after this many frames
  bool console = false;
  std::string events;               // trace file, "-" for standard output
  bool autoplay = false;
  int level = 1;
  bool lose = false;
  BotSkill bot;                     // how well the autoplay bot plays; its draws follow `seed`
  std::optional<bool> consent;      // answer the consent dialog
  bool in_memory_store = false;     // tests: keep nothing on disk
  std::string levels;               // level table to play with; empty: the shipped one
  std::string purchases = "approve";  // how the simulated store answers: approve, decline, cancel
  std::string ads = "fill";         // how the simulated ad network answers: fill, nofill, fail, slow
  std::string date;                 // the device's local date, YYYY-MM-DD; empty: today
  bool offline = false;             // the device reports no network reachability
  std::string config_url;           // remote ad configuration; empty: the build setting
  std::string screenshot;           // PNG of the last frame (--frames, 1 by default), then exit
  bool debug_build = false;         // run as a debug build (test ads, "Undefined" for missing texts)
  std::string site_url;             // promotion site for this run; empty: the account's
  std::string more_games_url;       // more-games base for this run; empty: the account's
  std::string link_opener = "xdg-open";  // opens links in the window; empty: links are only traced
  std::string log_level;            // lowest level printed: error, warning, info, debug; empty: warning (debug in a debug build)
  std::string content_dir;          // the game's content; empty: found beside the executable
  std::string record;               // write a replay of this run to FILE
  std::string replay;               // play the run recorded in FILE again (its options replace these)
  // Tests: runs before every step of a window run, after its events were read (injects more).
  std::function<void(World&)> beforeFrame;
};

// Days since 1970-01-01 of a "YYYY-MM-DD" calendar date; empty when it is not one.
std::optional<long long> ParseDate(const std::string& text);

// The device and ad network of a headless run, as the options ask: the simulated ad network,
// the local date, reachability and the remote configuration's address.
void ApplyDeviceOptions(World& world, const PlayOptions& options);

// Opens the player's store in the data folder (or a memory store if it cannot be made).
std::unique_ptr<SettingsStore> OpenPlayerStore(const std::string& data_dir, Log& log);

class CurlHttp;
// Makes the libcurl client the world's HTTP service, tracing its requests into the world's trace.
std::shared_ptr<CurlHttp> InstallCurlHttp(World& world);

// Runs the game in a window, or headless without a display; returns the process exit code.
int RunPlay(const PlayOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ws
