// wavestrike: the game's command line. `play` runs the game, `prefs` looks into a player's saves,
// `serve` serves a folder over HTTP on this machine, `check` says whether a content folder is sound,
// `balance` writes a balancing report, `audit` looks at every screen a player meets.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Audit.h"
#include "app/Check.h"
#include "app/Balance.h"
#include "app/Prefs.h"
#include "app/Runner.h"
#include "app/Serve.h"

int main(int argc, char** argv) {
  CLI::App app{"Wavestrike, a first-person shooter: waves of enemy soldiers, level after level."};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("wavestrike ") + WAVESTRIKE_VERSION);

  // An empty folder name would quietly fall back to the player's real saves.
  const CLI::Validator not_empty(
      [](std::string& s) { return s.empty() ? std::string("the data folder must not be empty") : std::string(); },
      "DIR");

  ws::PlayOptions play;
  std::string consent;
  auto* p = app.add_subcommand("play", "Run the game");
  p->add_flag("--headless", play.headless, "Run without a window (the default when there is no display)");
  p->add_option("--seed", play.seed, "Seed of the game's random draws");
  p->add_option("--data-dir", play.data_dir, "Folder of the player's saves")->check(not_empty);
  p->add_option("--frames", play.frames, "Stop after this many frames")->check(CLI::Range(0L, 1L << 40));
  p->add_flag("--console", play.console, "Read developer console commands from standard input");
  p->add_option("--events", play.events, "Write the event trace as JSON lines to FILE (- for standard output)");
  p->add_flag("--autoplay", play.autoplay, "Let a bot play a level to its result");
  p->add_option("--level", play.level, "The level the bot plays")->check(CLI::Range(1, 100000));
  p->add_flag("--lose", play.lose, "The bot stands still and loses");
  p->add_option("--bot-aim-error", play.bot.aim_error, "Degrees the bot's aim strays from its target (0: dead on)")
      ->check(CLI::Range(0.0f, 45.0f));
  p->add_option("--bot-reaction", play.bot.reaction_frames, "Frames the bot waits before firing at a new target")
      ->check(CLI::Range(0L, 600L));
  p->add_option("--bot-walk", play.bot.walk, "How the bot walks while it fights")
      ->check(CLI::IsMember({"stand", "strafe", "advance"}));
  p->add_option("--bot-air-strike", play.bot.air_strike_frame, "The level's frame when the bot calls an air strike")
      ->check(CLI::Range(0L, 1L << 40));
  p->add_option("--consent", consent, "Answer the first-run consent question")
      ->check(CLI::IsMember({"yes", "no"}));
  p->add_option("--levels", play.levels, "Play with the level table in FILE instead of the shipped one")
      ->check(CLI::Validator([](std::string& f) { return f.empty() ? std::string("needs a file name") : std::string(); },
                             "FILE"));
  p->add_option("--purchases", play.purchases, "How the simulated store answers purchases")
      ->check(CLI::IsMember({"approve", "decline", "cancel"}));
  p->add_option("--ads", play.ads, "How the simulated ad network answers: every ad filled, no fill, shows failing, or slow")
      ->check(CLI::IsMember({"fill", "nofill", "fail", "slow"}));
  p->add_option("--date", play.date, "The device's local date (YYYY-MM-DD)")
      ->check(CLI::Validator(
          [](std::string& d) { return ws::ParseDate(d) ? std::string() : std::string("must be a date YYYY-MM-DD"); },
          "YYYY-MM-DD"));
  p->add_flag("--offline", play.offline, "The device reports no network");
  p->add_option("--config-url", play.config_url, "Fetch the remote ad configuration from URL")
      ->check(CLI::Validator(
          [](std::string& u) {
            return u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0 ? std::string()
                                                                              : std::string("must be an http or https address");
          },
          "URL"));
  auto* shot = p->add_option("--screenshot", play.screenshot, "Write a PNG of the last frame (see --frames) and exit")
                   ->check(CLI::Validator(
                       [](std::string& f) { return f.empty() ? std::string("needs a file name") : std::string(); },
                       "FILE"));
  shot->excludes(p->get_option("--headless"))->excludes(p->get_option("--console"));
  p->add_flag("--debug-build", play.debug_build,
              "Run as a debug build: ads in test mode, \"Undefined\" for texts a language lacks");
  const CLI::Validator web_address(
      [](std::string& u) {
        if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0) return std::string("must be an http or https address");
        if (u.size() < 9 || u.find_first_of(" \t\r\n") != std::string::npos) return std::string("is not a web address");
        return std::string();
      },
      "URL");
  p->add_option("--log-level", play.log_level,
                 "Lowest level of the log lines printed (warning unless --debug-build, which prints debug)")
      ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
  p->add_option("--content-dir", play.content_dir,
                "The game's content folder (default: $WAVESTRIKE_CONTENT_DIR, else found beside the program)")
      ->check(CLI::ExistingDirectory);
  p->add_option("--site-url", play.site_url, "Promotion site to download the catalogue from (replaces the account's)")
      ->check(web_address);
  p->add_option("--more-games-url", play.more_games_url,
                "Base of the more-games pages, to which 1.html, 2.html or 3.html is joined (replaces the account's)")
      ->check(web_address);
  p->add_option("--link-opener", play.link_opener,
                "Program the window opens links with, given the link as its one argument (default xdg-open; "
                "an empty value keeps them unopened)");

  p->add_option("--record", play.record,
                "Write what the run takes from outside (options, saves, input, answers) to FILE, to play it again");
  p->add_option("--replay", play.replay, "Play the run recorded in FILE again, with no network and no real time: in the window at the "
                "game's pace (nothing the window is given counts), or at once with --headless; the recorded options "
                "replace the others")
      ->check(CLI::ExistingFile)
      ->excludes(p->get_option("--record"));

  ws::PrefsCommand prefs;
  auto* pr = app.add_subcommand("prefs", "Inspect and edit a player's saves");
  pr->require_subcommand(1);
  pr->add_option("--data-dir", prefs.data_dir, "Folder of the player's saves")->check(not_empty);
  auto* list = pr->add_subcommand("list", "Print every key with its type and value, sorted by key");
  list->add_flag("--json", prefs.json, "Print a JSON array of {key, type, value} objects instead");
  list->callback([&] { prefs.action = "list"; });
  auto* get = pr->add_subcommand("get", "Print the value of KEY");
  get->add_option("KEY", prefs.key)->required();
  get->callback([&] { prefs.action = "get"; });
  auto* has = pr->add_subcommand("has", "Print whether KEY is stored");
  has->add_option("KEY", prefs.key)->required();
  has->callback([&] { prefs.action = "has"; });
  auto* set = pr->add_subcommand("set", "Store VALUE under KEY");
  set->add_option("KEY", prefs.key)->required();
  set->add_option("VALUE", prefs.value)->required();
  set->add_option("--type", prefs.type, "int, float or string")
      ->required()
      ->check(CLI::IsMember({"int", "float", "string"}));
  set->callback([&] { prefs.action = "set"; });
  for (auto* sub : pr->get_subcommands({}))
    sub->add_option("--data-dir", prefs.data_dir, "Folder of the player's saves")->check(not_empty);

  ws::ServeOptions serve;
  auto* sv = app.add_subcommand("serve", "Serve a folder's files over HTTP on 127.0.0.1 until stopped");
  sv->add_option("DIR", serve.dir, "Folder to serve (content/site holds the game's site)")
      ->required()
      ->check(CLI::Validator(
          [](std::string& d) { return d.empty() ? std::string("the folder must not be empty") : std::string(); },
          "DIR"));
  sv->add_option("--port", serve.port, "Port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));

  ws::CheckOptions check;
  auto* ck = app.add_subcommand("check",
                                "Check a content folder: every file through the game's loaders, and what crosses them");
  ck->add_option("DIR", check.dir, "The content folder (default: the one the game plays from)")
      ->check(CLI::ExistingDirectory);
  ws::AuditOptions audit;
  auto* au = app.add_subcommand("audit",
                                "Visit every screen a player meets and report what overlaps, lacks a picture, does not fit "
                                "or leaves the screen");
  au->add_option("--out", audit.out, "Folder of one picture per screen (needs a display; made if missing)")
      ->check(not_empty);
  ws::BalanceOptions balance;
  auto* ba = app.add_subcommand("balance", "Play every level many times with bots of several skills and write a report");
  ba->add_option("--runs", balance.runs, "Runs of every level by every skill")->check(CLI::Range(1, 100000));
  ba->add_option("--jobs", balance.jobs, "Runs played at a time, each in a process of its own")->check(CLI::Range(1, 256));
  ba->add_option("--levels", balance.levels, "Play the level table in FILE instead of the shipped one")
      ->check(CLI::ExistingFile);
  ba->add_option("--out", balance.out, "Folder of the report (made if missing)")->check(not_empty);
  ba->add_option("--career-tries", balance.career_tries, "Tries at a level before the career bot is stuck there")
      ->check(CLI::Range(1, 100));
  ba->add_flag("!--no-career", balance.career, "Leave the career out");
  ba->add_flag("!--no-plots", balance.plots, "Write the raw results only, not the report page");
  ba->add_option("--plot-script", balance.plot_script, "The plotting script (default: tools/balance_report.py)")
      ->check(CLI::ExistingFile);
  ba->add_option("--python", balance.python, "The Python that runs the plotting script (default: /usr/bin/python3)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  if (p->parsed()) {
    if (!consent.empty()) play.consent = consent == "yes";
    return ws::RunPlay(play, std::cin, std::cout, std::cerr);
  }
  if (sv->parsed()) return ws::RunServe(serve, std::cout, std::cerr);
  if (ck->parsed()) return ws::RunCheck(check, std::cout, std::cerr);
  if (au->parsed()) return ws::RunAudit(audit, std::cout, std::cerr);
  if (ba->parsed()) return ws::RunBalance(balance, std::cout, std::cerr);
  return ws::RunPrefs(prefs, std::cout, std::cerr);
}
