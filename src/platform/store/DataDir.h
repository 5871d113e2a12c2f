#pragma once
#include <string>

namespace ws {

// The settings file inside the player's data folder.
inline constexpr const char* kStoreFileName = "settings.sqlite";

// The player's data folder: the override when given (--data-dir), else $XDG_DATA_HOME/wavestrike,
// else $HOME/.local/share/wavestrike.
std::string PlayerDataDir(const std::string& override_dir);

// PlayerDataDir(override_dir) joined with kStoreFileName.
std::string PlayerStorePath(const std::string& override_dir);

}  // namespace ws
