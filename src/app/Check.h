#pragma once
// `wavestrike check [DIR]`: whether a content folder is sound, read through the game's own
// loaders, and what crosses the files: every fixed label text of every scene translated by
// every language file, every clip a scene plays present and decodable, every icon cell of an
// atlas inside its picture, every level's waves fed by its spawn points, every gift a weapon
// the shop has. Each problem is one line "file: where: what".
#include <iosfwd>
#include <string>
#include <vector>

namespace ws {

struct CheckOptions {
  std::string dir;  // empty: the content folder the game plays from (platform/ContentDir.h)
};

// Every problem of the folder, in the order the kinds are read; empty when it is sound. The
// scenes are built from `dir`, so it becomes the run's content folder.
std::vector<std::string> CheckContent(const std::string& dir);

// Prints each problem to `err` and a summary line to `out`; returns 0 when the folder is
// sound, 1 otherwise.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ws
