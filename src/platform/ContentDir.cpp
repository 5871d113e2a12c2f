#include "platform/ContentDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ws {

namespace fs = std::filesystem;

namespace {

std::string& Override() {
  static std::string dir;
  return dir;
}

// A folder counts as content when the level table is in it: an empty share/wavestrike left by
// a removed package must not win over the build tree.
bool HoldsContent(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "levels.json", ec);
}

std::string BesideExecutable() {
  const std::string exe = ExecutableDir();
  if (exe.empty()) return {};
  const fs::path bin(exe);
  for (const fs::path& dir : {bin.parent_path() / "share" / "wavestrike", bin / "content"})
    if (HoldsContent(dir)) return dir.lexically_normal().string();
  return {};
}

}  // namespace

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

void SetContentDir(std::string dir) { Override() = std::move(dir); }

std::string ContentDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("WAVESTRIKE_CONTENT_DIR"); env && *env) return env;
  // The executable does not move during a run: look once.
  static const std::string beside = BesideExecutable();
  return beside.empty() ? std::string("content") : beside;
}

}  // namespace ws
