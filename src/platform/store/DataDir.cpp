#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace ws {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Services and some sandboxes start us without HOME; the password database still knows it.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string PlayerDataDir(const std::string& override_dir) {
  if (!override_dir.empty()) return override_dir;
  // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored, or the saves
  // would follow whatever folder the game happened to be started from.
  std::filesystem::path xdg = Env("XDG_DATA_HOME");
  if (xdg.is_absolute()) return (xdg / "wavestrike").string();
  return (std::filesystem::path(HomeDir()) / ".local" / "share" / "wavestrike").string();
}

std::string PlayerStorePath(const std::string& override_dir) {
  return (std::filesystem::path(PlayerDataDir(override_dir)) / kStoreFileName).string();
}

}  // namespace ws
