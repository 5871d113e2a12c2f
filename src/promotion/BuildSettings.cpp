/*
 * Reads a JSON object of named settings into a BuildSettings, checking each value before storing
 * it. BuildSettingsReader finds a key's row in one of three tables, each row naming the member to
 * write and the rule its value must meet. A value that fails is reported and its member left as it
 * was, and reading goes on with the next. Shipped loads the default file once and shares the
 * result.
 */
#include "promotion/BuildSettings.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"
#include "platform/device/Application.h"

namespace ws {

namespace {

std::string DefaultBuildSettingsPath() { return ContentDir() + "/build_settings.json"; }

using json = nlohmann::json;

constexpr size_t kAppIdDigits = 10;
constexpr size_t kMaxIdLength = 64;

// The rule a text must meet, applied by Problem. The two prefix kinds hold only the start of an
// address, so they are completed with a sample ending before the check.
enum class Kind { Link, LinkPrefix, AppId, WebLink, Id, WebPrefix, Site };

// The pointer to member lets one code path fill any text setting, so a new one needs only a row in
// kTextFields.
struct TextField {
  const char* name;
  std::string BuildSettings::*member;
  Kind kind;
};

constexpr TextField kTextFields[] = {
    {"android_app_link", &BuildSettings::android_app_link, Kind::Link},
    {"android_more_games", &BuildSettings::android_more_games, Kind::Link},
    {"ios_rate_app", &BuildSettings::ios_rate_app, Kind::AppId},
    {"ios_more_app", &BuildSettings::ios_more_app, Kind::AppId},
    {"ios_app_link_prefix", &BuildSettings::ios_app_link_prefix, Kind::LinkPrefix},
    {"amazon_app_link", &BuildSettings::amazon_app_link, Kind::Link},
    {"amazon_more_games", &BuildSettings::amazon_more_games, Kind::Link},
    {"privacy_link", &BuildSettings::privacy_link, Kind::Link},
    {"remote_config_url", &BuildSettings::remote_config_url, Kind::WebLink},
    {"kestrel_game_id", &BuildSettings::kestrel_game_id, Kind::Id},
    {"store_details_prefix", &BuildSettings::store_details_prefix, Kind::LinkPrefix},
    {"ad_privacy_link", &BuildSettings::ad_privacy_link, Kind::Link},
};

// `entries` is the exact length the list must have, one address per account.
struct SiteList {
  const char* name;
  std::vector<std::string> BuildSettings::*member;
  int entries;
  Kind kind;
};

constexpr SiteList kSiteLists[] = {
    {"promotion_sites", &BuildSettings::promotion_sites, BuildSettings::kAccounts, Kind::Site},
    {"more_games_sites", &BuildSettings::more_games_sites, BuildSettings::kMoreGamesAccounts, Kind::WebPrefix},
};

// `count` is one past the highest code allowed: a count of 40 accepts 0 to 39.
struct AccountField {
  const char* name;
  int BuildSettings::*member;
  int count;
};

constexpr AccountField kAccountFields[] = {
    {"promotion_account", &BuildSettings::promotion_account, BuildSettings::kAccounts},
    {"more_games_account", &BuildSettings::more_games_account, BuildSettings::kMoreGamesAccounts},
};

bool IsWeb(const std::string& v) { return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0; }

// Why the value cannot be used, or empty. Links are checked as the link opener will check
// them, so a page that would be refused on every tap is caught when the build is made.
std::string Problem(const std::string& v, Kind kind) {
  switch (kind) {
    case Kind::Link: return Application::CheckLink(v);
    // A prefix is no full link by itself, so a stand-alone "1" is put where the id would go.
    case Kind::LinkPrefix: return Application::CheckLink(v + "1");
    case Kind::AppId:
      // Kept and checked as text, because ten digits can exceed a 32-bit int (9999999999 does) and
      // a leading zero must survive.
      if (v.size() != kAppIdDigits || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fmt::format("must be an app id of {} digits", kAppIdDigits);
      return {};
    case Kind::WebLink:
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return "must be an http or https address";
      return Application::CheckLink(v);
    case Kind::Id:
      // The cast matters: std::isalnum is undefined for negative values, which a plain char may
      // hold for bytes above 127.
      if (v.empty() || v.size() > kMaxIdLength ||
          !std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }))
        return fmt::format("must be 1 to {} letters, digits, '_' or '-'", kMaxIdLength);
      return {};
    case Kind::WebPrefix:
      if (!IsWeb(v)) return "must be an http or https address";
      // Checks the prefix as a whole page address: one ending in "m03/m03_" is tested as
      // "m03/m03_1.html".
      return Application::CheckLink(v + "1.html");
    case Kind::Site:
      if (!IsWeb(v)) return "must be an http or https address";
      // back() needs a text that is not empty, which the IsWeb test above ensures.
      if (v.back() != '/') return "must end in \"/\"";
      return Application::CheckLink(v);
  }
  return {};
}

class BuildSettingsReader : public ContentReader<BuildSettings> {
 public:
  using ContentReader::ContentReader;

  // Anything but an object is reported once and nothing is read from it. Otherwise each key is
  // handled by itself, so one bad setting does not stop the rest.
  void Read(const json& root) {
    if (!root.is_object()) return Error("(file)", "must be an object of named settings");
    for (auto it = root.begin(); it != root.end(); ++it) Setting(it.key(), it.value());
  }

 private:

  void Setting(const std::string& key, const json& value) {
    if (key == "plate_form") {
      if (value == "android")
        c_.plate_form = game_for::android;
      else if (value == "amazon")
        c_.plate_form = game_for::amazon;
      else
        Error(key, "must be \"android\" or \"amazon\"");
      return;
    }
    // The tables are searched in turn, and a key found in none of them is reported as unknown, so
    // a misspelt name does not pass unnoticed.
    if (auto a = std::find_if(std::begin(kAccountFields), std::end(kAccountFields),
                              [&](const AccountField& t) { return key == t.name; });
        a != std::end(kAccountFields)) {
      // The type is tested first, since get would throw on a text. The range is compared as long
      // long because narrowing first could let a wrong number through: 4294967297 cut to 32 bits
      // is 1.
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= a->count)
        Error(key, fmt::format("must be an account code from 0 to {}", a->count - 1));
      else
        c_.*(a->member) = value.get<int>();
      return;
    }
    if (auto l = std::find_if(std::begin(kSiteLists), std::end(kSiteLists),
                              [&](const SiteList& t) { return key == t.name; });
        l != std::end(kSiteLists))
      return Sites(key, value, *l);
    auto f = std::find_if(std::begin(kTextFields), std::end(kTextFields),
                          [&](const TextField& t) { return key == t.name; });
    if (f == std::end(kTextFields)) return Error(key, "unknown field");
    if (!value.is_string()) return Error(key, "must be a text");
    std::string v = value.get<std::string>();
    // The return skips the store below, so a refused text never reaches the settings.
    if (std::string why = Problem(v, f->kind); !why.empty()) return Error(key, why);
    c_.*(f->member) = std::move(v);
  }

  void Sites(const std::string& key, const json& value, const SiteList& l) {
    // A list of the wrong length is refused whole, since an address's position is its account code
    // and the loop below writes by that index.
    if (!value.is_array() || value.size() != static_cast<size_t>(l.entries))
      return Error(key, fmt::format("must be a list of {} addresses, one per account", l.entries));
    for (size_t i = 0; i < value.size(); ++i) {
      std::string why = value[i].is_string() ? Problem(value[i].get<std::string>(), l.kind) : "must be a text";
      if (!why.empty())
        Error(fmt::format("{}[{}]", key, i), why);  // that account keeps its built-in site
      else
        (c_.*(l.member))[i] = value[i].get<std::string>();
    }
  }

};

using BuildSettingsLoader = ContentLoader<BuildSettings, BuildSettingsReader>;

}  // namespace

BuildSettings ParseBuildSettings(std::string_view text, const std::string& name) { return BuildSettingsLoader::Parse(text, name); }
BuildSettings LoadBuildSettings(const std::string& path) { return BuildSettingsLoader::Load(path, {}); }

// The position in the list is the account code, written with at least two digits: 5 gives "p05".
// Codes 39 and 40 share one site.
std::vector<std::string> BuildSettings::DefaultPromotionSites() {
  std::vector<std::string> sites;
  for (int i = 0; i < kAccounts; ++i)
    sites.push_back(i == 39 || i == 40 ? "http://127.0.0.1:8080/shared/" : fmt::format("http://127.0.0.1:8080/p{:02}/", i));
  return sites;
}

std::vector<std::string> BuildSettings::DefaultMoreGamesSites() {
  std::vector<std::string> sites;
  // {0:02} uses the same argument twice, so 3 gives "m03/m03_", the start of a page name that
  // still needs its ending.
  for (int i = 0; i < kMoreGamesAccounts; ++i) sites.push_back(fmt::format("http://127.0.0.1:8080/more/m{0:02}/m{0:02}_", i));
  return sites;
}

const BuildSettings& BuildSettings::Shipped() {
  // Loaded on the first call, and only once even if several threads ask together. Later changes to
  // the file are not seen until the program restarts.
  static const BuildSettings shipped = LoadBuildSettings(DefaultBuildSettingsPath());
  return shipped;
}

}  // namespace ws
