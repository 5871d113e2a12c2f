// Feeds any bytes to the build-settings loader as if they were content/build_settings.json.
// Beyond not crashing, it must keep its promise to the link table: whatever the file says,
// every page the game may open passes the link opener's check, the app ids are ten digits,
// and every error names the file.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"

namespace {

constexpr const char* kFile = "build_settings.json";

[[noreturn]] void Broken(const char* what, const std::string& value) {
  std::fprintf(stderr, "build_settings_json: %s: \"%s\"\n", what, value.c_str());
  std::abort();
}

void CheckLink(const std::string& link) {
  if (!ws::Application::CheckLink(link).empty()) Broken("a page the opener refuses", link);
}

void CheckId(const std::string& id) {
  if (id.size() != 10) Broken("an app id of another length", id);
  for (char c : id)
    if (c < '0' || c > '9') Broken("an app id with a non-digit", id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ws::BuildSettings s = ws::ParseBuildSettings(text, kFile);
  const std::string prefix = std::string(kFile) + ": ";
  for (const auto& e : s.errors)
    if (e.compare(0, prefix.size(), prefix) != 0) Broken("an error does not name the file", e);
  for (const std::string* link : {&s.android_app_link, &s.android_more_games, &s.amazon_app_link,
                                  &s.amazon_more_games, &s.privacy_link})
    CheckLink(*link);
  CheckLink(s.ios_app_link_prefix + s.ios_rate_app);
  CheckLink(s.ios_app_link_prefix + s.ios_more_app);
  CheckLink(s.remote_config_url);
  if (s.remote_config_url.rfind("http://", 0) != 0 && s.remote_config_url.rfind("https://", 0) != 0)
    Broken("a configuration address that is not http or https", s.remote_config_url);
  if (s.kestrel_game_id.empty() || s.kestrel_game_id.size() > 64) Broken("an ad network id of that length", s.kestrel_game_id);
  for (char c : s.kestrel_game_id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') Broken("an ad network id with that character", s.kestrel_game_id);
  CheckId(s.ios_rate_app);
  CheckId(s.ios_more_app);
  if (s.plate_form != ws::game_for::android && s.plate_form != ws::game_for::amazon)
    Broken("a store that is neither", std::to_string(static_cast<int>(s.plate_form)));
  return 0;
}
