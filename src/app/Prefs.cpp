#include "app/Prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/Runner.h"
#include "platform/Log.h"

namespace ws {

namespace {

bool ReadInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ReadFloat(const std::string& s, float& v) {
  char* end = nullptr;
  v = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v);
}

}  // namespace

int RunPrefs(const PrefsCommand& c, std::ostream& out, std::ostream& err) {
  Log log;
  bool failed = false;
  log.sink = [&](const LogEntry& e) {
    err << LogLevelName(e.level) << ": " << e.text << "\n";
    failed |= e.level == LogLevel::Error;
  };
  auto store = OpenPlayerStore(c.data_dir, log);
  store->on_error = [&](const std::string& m) { log.Error(m); };

  if (c.action == "list") {
    for (auto& [k, v] : store->List())
      out << k << "\t" << PrefTypeName(TypeOf(v)) << "\t" << PrefValueText(v) << "\n";
    return 0;
  }
  if (c.action == "has") {
    out << (store->HasKey(c.key) ? "true" : "false") << "\n";
    return 0;
  }
  if (c.action == "get") {
    const PrefValue* v = store->Find(c.key);
    if (!v) {
      err << "wavestrike: no saved key " << c.key << "\n";
      return 1;
    }
    out << PrefValueText(*v) << "\n";
    return 0;
  }
  if (c.action == "set") {
    if (c.type == "int") {
      int v;
      if (!ReadInt(c.value, v)) {
        err << "wavestrike: " << c.value << " is not a 32-bit int\n";
        return 2;
      }
      store->SetInt(c.key, v);
    } else if (c.type == "float") {
      float v;
      if (!ReadFloat(c.value, v)) {
        err << "wavestrike: " << c.value << " is not a float\n";
        return 2;
      }
      store->SetFloat(c.key, v);
    } else {
      store->SetString(c.key, c.value);
    }
    return failed ? 1 : 0;
  }
  err << "wavestrike: unknown prefs action\n";
  return 2;
}

}  // namespace ws
