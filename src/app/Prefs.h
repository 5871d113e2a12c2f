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
  bool json = false;  // list: one JSON array instead of tab-separated lines
};

// Returns the exit code: 0 done; 1 failed (a store that cannot be read, or for set written;
// an absent key for get); 2 a usage error (an empty key or one with a control character, a
// value that does not read as its type, a --data-dir that is not a folder). list, get and has
// only look: they open the store read-only. list prints "key<TAB>type<TAB>value" lines with
// backslashes and control bytes of keys and values escaped (\\, \t, \n, \r, \xNN), so every
// line is one row whatever a value holds.
int RunPrefs(const PrefsCommand& c, std::ostream& out, std::ostream& err);

}  // namespace ws
