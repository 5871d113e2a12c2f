#pragma once
// Where the game's content lives (levels, prices, languages, clips, the promotion site). No
// path of the machine that built the game is kept in it, so an installed or moved game finds
// its content the same way.
#include <string>

namespace ws {

// The content folder, in this order: the one set with SetContentDir (--content-dir); the
// environment's WAVESTRIKE_CONTENT_DIR; beside the executable, <prefix>/share/wavestrike for
// an installed game (the binary in <prefix>/bin) or <folder of the binary>/content in a build
// tree; last, "content" in the working folder. A folder that is not there is still returned:
// each loader then reports the file it could not read.
std::string ContentDir();

// Overrides every other way for the rest of the run; an empty name restores them.
void SetContentDir(std::string dir);

// The folder that holds the running executable; empty when the system does not say.
std::string ExecutableDir();

}  // namespace ws
