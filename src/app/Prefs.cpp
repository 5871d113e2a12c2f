#include "app/Prefs.h"

#include <cmath>
#include <ostream>

#include "app/Parse.h"
#include "app/Runner.h"
#include "platform/Log.h"

namespace ws {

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
      if (!ParseInt(c.value, v)) {
        err << "wavestrike: " << c.value << " is not a 32-bit int\n";
        return 2;
      }
      store->SetInt(c.key, v);
    } else if (c.type == "float") {
      double v;
      if (!ParseDouble(c.value, v) || std::fabs(v) > 3.4e38) {
        err << "wavestrike: " << c.value << " is not a float\n";
        return 2;
      }
      store->SetFloat(c.key, static_cast<float>(v));
    } else {
      store->SetString(c.key, c.value);
    }
    return failed ? 1 : 0;
  }
  err << "wavestrike: unknown prefs action\n";
  return 2;
}

}  // namespace ws
