#include "app/Prefs.h"

#include <cmath>
#include <filesystem>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"
#include "platform/text/Escaped.h"

namespace ws {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A key or value as one field of a tab-separated line: a tab or a newline in a value must not
// start a field or a row of its own.
// A backslash is doubled too, so a value cannot pass for an escape.
std::string EscapedValue(std::string_view text) { return Escaped(text, "\\"); }

nlohmann::json JsonValue(const PrefValue& v) {
  switch (TypeOf(v)) {
    case PrefType::Int: return std::get<int>(v);
    case PrefType::Float: {
      const float f = std::get<float>(v);
      // The shortest text that reads back as the same float, not the double it widens to;
      // JSON has no NaN or infinity, so those go as their text.
      return std::isfinite(f) ? nlohmann::json(std::stod(PrefValueText(v))) : nlohmann::json(PrefValueText(v));
    }
    case PrefType::String: return std::get<std::string>(v);
  }
  return nullptr;
}

void List(const SettingsStore& store, bool json, std::ostream& out) {
  if (!json) {
    for (auto& [k, v] : store.List())
      out << EscapedValue(k) << "\t" << PrefTypeName(TypeOf(v)) << "\t" << EscapedValue(PrefValueText(v)) << "\n";
    return;
  }
  nlohmann::json rows = nlohmann::json::array();
  for (auto& [k, v] : store.List())
    rows.push_back({{"key", k}, {"type", PrefTypeName(TypeOf(v))}, {"value", JsonValue(v)}});
  // Bytes that are not UTF-8 cannot be JSON text: they show as U+FFFD.
  out << rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

// The value of `prefs set` as its type, or the usage error that says why it is none.
std::string ReadValue(const PrefsCommand& c, PrefValue& out) {
  const std::string shown = QuotedKey(c.value);
  if (c.type == "int") {
    int v = 0;
    switch (ReadNumber(c.value, v)) {
      case NumberFault::None: out = v; return {};
      case NumberFault::NotANumber: return shown + " is not a 32-bit int";
      default: return shown + " is out of the range of a 32-bit int";
    }
  }
  if (c.type == "float") {
    float v = 0;
    switch (ReadNumber(c.value, v)) {
      case NumberFault::None: out = v; return {};
      case NumberFault::NotANumber: return shown + " is not a float (plain decimal, finite)";
      case NumberFault::TooLarge: return shown + " is too large for a float";
      case NumberFault::TooSmall: return shown + " is too small for a float (it would be stored as 0)";
    }
  }
  out = c.value;
  return {};
}

int Set(const PrefsCommand& c, Log& log, bool& failed, std::ostream& err) {
  if (!IsValidKey(c.key)) {
    err << "wavestrike: the key " << QuotedKey(c.key) << " has a control character\n";
    return kUsage;
  }
  PrefValue value;
  if (std::string why = ReadValue(c, value); !why.empty()) {
    err << "wavestrike: " << why << "\n";
    return kUsage;
  }
  auto store = OpenPlayerStore(c.data_dir, log);
  store->onError = [&](const std::string& m) { log.Error(m); };
  if (failed) return kFailed;  // the open said why
  if (!store->KeepsChanges()) {
    err << "wavestrike: the settings store " << PlayerStorePath(c.data_dir)
        << " cannot be written; nothing was saved\n";
    return kFailed;
  }
  return store->Set(c.key, std::move(value)) ? 0 : kFailed;
}

}  // namespace

int RunPrefs(const PrefsCommand& c, std::ostream& out, std::ostream& err) {
  Log log;
  bool failed = false;
  log.sink = [&](const LogEntry& e) {
    err << LogLevelName(e.level) << ": " << e.text << "\n";
    failed |= e.level == LogLevel::Error;
  };
  if (c.action != "list" && c.key.empty()) {
    err << "wavestrike: the key is empty\n";
    return kUsage;
  }
  std::error_code ec;
  if (!c.data_dir.empty() && std::filesystem::exists(c.data_dir, ec) &&
      !std::filesystem::is_directory(c.data_dir, ec)) {
    err << "wavestrike: --data-dir " << c.data_dir << " is not a folder\n";
    return kUsage;
  }
  if (c.action == "set") return Set(c, log, failed, err);

  // Looking never changes what is looked at: no repair, no move, no new file.
  auto store = SqliteStore::Inspect(PlayerStorePath(c.data_dir), log);
  if (failed) return kFailed;
  if (c.action == "list") {
    List(*store, c.json, out);
    return 0;
  }
  if (c.action == "has") {
    out << (store->HasKey(c.key) ? "true" : "false") << "\n";
    return 0;
  }
  if (c.action == "get") {
    const PrefValue* v = store->Find(c.key);
    if (!v) {
      err << "wavestrike: no saved key " << QuotedKey(c.key) << "\n";
      return kFailed;
    }
    out << PrefValueText(*v) << "\n";
    return 0;
  }
  err << "wavestrike: unknown prefs action\n";
  return kUsage;
}

}  // namespace ws
