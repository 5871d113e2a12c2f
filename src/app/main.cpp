// wavestrike: the game's command line. `play` runs the game, `prefs` looks into a player's saves,
// `serve` serves a folder over HTTP on this machine, `check` says whether a content folder is sound,
// `balance` writes a balancing report, `audit` looks at every screen a player meets.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Audit.h"
#include "app/Check.h"
#include "app/Balance.h"
#include "app/PlayCommand.h"
#include "app/Prefs.h"
#include "app/Runner.h"
#include "app/Serve.h"

// Builds the whole command tree first, then parses, then runs the one command given. Options are
// bound by reference to the structs declared here, so those must outlive the parse, which fills
// them in. A bad command line ends with 2; otherwise the chosen command's result is the exit code.
int main(int argc, char** argv) {
  CLI::App app{"Wavestrike, a first-person shooter: waves of enemy soldiers, level after level."};
  // Exactly one command must be given. The last return relies on this: when no other command was
  // parsed, it has to be prefs.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("wavestrike ") + WAVESTRIKE_VERSION);

  const CLI::Validator not_empty = ws::DataDirValidator();

  ws::PlayOptions play;
  // Kept as text beside the play options so that an empty string can mean the option was not
  // given.
  std::string consent;
  auto* p = ws::AddPlayCommand(app, play, consent);

  ws::PrefsCommand prefs;
  auto* pr = app.add_subcommand("prefs", "Inspect and edit a player's saves");
  // An action is required as well, so one of the callbacks below has set prefs.action by the time
  // parsing succeeds.
  pr->require_subcommand(1);
  pr->add_option("--data-dir", prefs.data_dir, "Folder of the player's saves")->check(not_empty);
  auto* list = pr->add_subcommand("list", "Print every key with its type and value, sorted by key");
  list->add_flag("--json", prefs.json, "Print a JSON array of {key, type, value} objects instead");
  list->callback([&] { prefs.action = "list"; });
  auto* get = pr->add_subcommand("get", "Print the value of KEY");
  // get, has and set share prefs.key, which cannot clash because only one action is accepted per
  // run.
  get->add_option("KEY", prefs.key)->required();
  get->callback([&] { prefs.action = "get"; });
  auto* has = pr->add_subcommand("has", "Print whether KEY is stored");
  has->add_option("KEY", prefs.key)->required();
  has->callback([&] { prefs.action = "has"; });
  auto* set = pr->add_subcommand("set", "Store VALUE under KEY");
  set->add_option("KEY", prefs.key)->required();
  set->add_option("VALUE", prefs.value)->required();
  // The type has to be spelled out because the text alone does not settle it: 5 is valid as an
  // int, a float or a string.
  set->add_option("--type", prefs.type, "int, float or string")
      ->required()
      ->check(CLI::IsMember({"int", "float", "string"}));
  set->callback([&] { prefs.action = "set"; });
  // The empty filter returns every action, parsed or not, so this loop must come after all of them
  // are added. It lets the folder stand on either side of the action: `prefs --data-dir D list`
  // and `prefs list --data-dir D` both fill prefs.data_dir.
  for (auto* sub : pr->get_subcommands({}))
    sub->add_option("--data-dir", prefs.data_dir, "Folder of the player's saves")->check(not_empty);

  ws::ServeOptions serve;
  auto* sv = app.add_subcommand("serve", "Serve a folder's files over HTTP on 127.0.0.1 until stopped");
  // A validator accepts by returning an empty string; any other text is the error shown.
  sv->add_option("DIR", serve.dir, "Folder to serve (content/site holds the game's site)")
      ->required()
      ->check(CLI::Validator(
          [](std::string& d) { return d.empty() ? std::string("the folder must not be empty") : std::string(); },
          "DIR"));
  sv->add_option("--port", serve.port, "Port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
  sv->add_option("--bind", serve.bind,
                 "IPv4 address to listen on (default 127.0.0.1, this machine only; 0.0.0.0 or a network's address "
                 "lets every machine that reaches it read the folder)");

  ws::CheckOptions check;
  auto* ck = app.add_subcommand("check",
                                "Check a content folder: every file through the game's loaders, and what crosses them");
  ck->add_option("DIR", check.dir, "The content folder (default: the one the game plays from)")
      ->check(CLI::ExistingDirectory);
  ws::AuditOptions audit;
  auto* au = app.add_subcommand("audit",
                                "Visit every screen a player meets and report what overlaps, lacks a picture, does not fit "
                                "or leaves the screen");
  // Not checked with ExistingDirectory, since a folder that is missing gets made.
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
  // The leading ! makes a negative flag: giving --no-career stores false in balance.career, and
  // leaving it out keeps the struct's default.
  ba->add_flag("!--no-career", balance.career, "Leave the career out");
  ba->add_flag("!--no-plots", balance.plots, "Write the raw results only, not the report page");
  ba->add_option("--plot-script", balance.plot_script, "The plotting script (default: tools/balance_report.py)")
      ->check(CLI::ExistingFile);
  ba->add_option("--python", balance.python, "The Python that runs the plotting script (default: /usr/bin/python3)");

  // Help and version requests are thrown as subclasses of ParseError, so they must be caught
  // before it; otherwise --help would end with 2 instead of 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called only to print the message. Its own code, such as 106 for a missing required option,
    // is dropped so that every usage error gives 2.
    app.exit(e);
    return 2;
  }

  if (p->parsed()) {
    // Without the option play.consent stays as it was; "yes" makes it true and any other text
    // false.
    if (!consent.empty()) play.consent = consent == "yes";
    return ws::RunPlay(play, std::cin, std::cout, std::cerr);
  }
  if (sv->parsed()) return ws::RunServe(serve, std::cout, std::cerr);
  if (ck->parsed()) return ws::RunCheck(check, std::cout, std::cerr);
  if (au->parsed()) return ws::RunAudit(audit, std::cout, std::cerr);
  if (ba->parsed()) return ws::RunBalance(balance, std::cout, std::cerr);
  return ws::RunPrefs(prefs, std::cout, std::cerr);
}
