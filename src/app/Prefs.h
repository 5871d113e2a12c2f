#pragma once
#include <iosfwd>
#include <string>

namespace ws {

struct PrefsCommand {
  std::string action;  // list, get, has, set
  std::string data_dir;
  std::string key;
  std::string value;
  std::string type;
};

// Returns the exit code: 0 done; 1 failed (a store that cannot be read, or for set written;
// an absent key for get); 2 a usage error (a key with a control character, a value that does
// not read as its type). list, get and has only look: they open the store read-only.
int RunPrefs(const PrefsCommand& c, std::ostream& out, std::ostream& err);

}  // namespace ws
