#pragma once
// The options of `wavestrike play`, as the command line has them and the page passes them.
#include <string>

#include <CLI/CLI.hpp>

#include "app/Runner.h"

namespace ws {

// A data folder option's check: an empty name is refused.
CLI::Validator DataDirValidator();

// Adds the `play` subcommand to `app`, filling `play` (and `consent`, "yes" or "no") when
// parsed. The caller sets play.consent from `consent` after parsing.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& play, std::string& consent);

}  // namespace ws
