/*
 * Declares the options of one subcommand and ties each to a field the caller owns, so the parser
 * writes values straight into it. Nothing is read while the options are added: values arrive when
 * the caller parses, so play and consent must still be alive then. The checks run during that
 * parse, and a validator returns an empty string to accept a value or the message to refuse it
 * with. Some options name earlier ones, so the order in which they are added matters.
 */
#include "app/PlayCommand.h"

#include <algorithm>
#include <limits>

namespace ws {

namespace {
// The most frames a run may be told to stop after or act at: 2^40 (about 580 years of play),
// or what a long holds where it is 32 bits (the browser's).
constexpr long kMostFrames = static_cast<long>(std::min<long long>(1LL << 40, std::numeric_limits<long>::max()));
}  // namespace

// An option left out is not checked, so only an empty name given outright, as in --data-dir "", is
// refused.
CLI::Validator DataDirValidator() {
  // An empty folder name would quietly fall back to the player's real saves.
  return CLI::Validator(
      [](std::string& s) { return s.empty() ? std::string("the data folder must not be empty") : std::string(); },
      "DIR");
}

// The returned subcommand belongs to app, so the caller must not delete it and may use it only
// while app lives.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& play, std::string& consent) {
  const CLI::Validator not_empty = DataDirValidator();

  auto* p = app.add_subcommand("play", "Run the game");
  p->add_flag("--headless", play.headless, "Run without a window (the default when there is no display)");
  p->add_option("--seed", play.seed, "Seed of the game's random draws");
  p->add_option("--data-dir", play.data_dir, "Folder of the player's saves")->check(not_empty);
  // CLI::Range takes both bounds as one type, hence 0L beside the long kMostFrames. Both ends are
  // allowed, so 0 passes.
  p->add_option("--frames", play.frames, "Stop after this many frames")->check(CLI::Range(0L, kMostFrames));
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
      ->check(CLI::Range(0L, kMostFrames));
  // Kept as text outside play, since it has three states: "yes", "no", or whatever the caller put
  // there when the option is not given.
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
          [](std::string& d) { return ParseDate(d) ? std::string() : std::string("must be a date YYYY-MM-DD"); },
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
  // get_option throws for a name not added yet, so --headless and --console must be declared above
  // this line. Giving an excluded pair is a parse error, whichever comes first.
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
  // Checked only when the option is given; a folder found through the default is not tested here.
  p->add_option("--content-dir", play.content_dir,
                "The game's content folder (default: $WAVESTRIKE_CONTENT_DIR, else found beside the program)")
      ->check(CLI::ExistingDirectory);
  p->add_option("--site-url", play.site_url, "Promotion site to download the catalogue from (replaces the account's)")
      ->check(web_address);
  p->add_option("--more-games-url", play.more_games_url,
                "Base of the more-games pages, to which 1.html, 2.html or 3.html is joined (replaces the account's)")
      ->check(web_address);
  // An emptiness check like that of --levels would take away the value that keeps links unopened.
  p->add_option("--link-opener", play.link_opener,
                "Program the window opens links with, given the link as its one argument (default xdg-open; "
                "an empty value keeps them unopened)");

  p->add_option("--record", play.record,
                "Write what the run takes from outside (options, saves, input, answers) to FILE, to play it again");
  // --record has to be added before this, because get_option looks it up here.
  p->add_option("--replay", play.replay, "Play the run recorded in FILE again, with no network and no real time: in the window at the "
                "game's pace (nothing the window is given counts), or at once with --headless; the recorded options "
                "replace the others")
      ->check(CLI::ExistingFile)
      ->excludes(p->get_option("--record"));
  return p;
}

}  // namespace ws
