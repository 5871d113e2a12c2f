// The page's entry point: `wavestrike play` in the browser. The page (web/index.html) mounts the
// saves folder on IndexedDB, reads it back, then calls main with the play options it made of
// its query string (?autoplay=3&seed=1&consent=yes is --autoplay --level 3 --seed 1
// --consent yes). The trace goes to the console as JSON lines (--events -), where the page
// keeps it for tests. The window's loop then runs once per animation frame.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/PlayCommand.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  CLI::App app{"Wavestrike in the browser"};
  app.require_subcommand(1);
  ws::PlayOptions play;
  std::string consent;
  auto* p = ws::AddPlayCommand(app, play, consent);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  if (!p->parsed()) return 2;
  if (!consent.empty()) play.consent = consent == "yes";
  return ws::RunPlay(play, std::cin, std::cout, std::cerr);
}
