#pragma once
// The store pages and ids of this build (content/build_settings.json): which Android store it
// targets, the rate and more-games pages of each store and the privacy page. Each field is
// checked on its own; a refused field keeps its built-in value and the rest still apply.
// It also holds the promotion sites: the catalogue site of each publishing account and the
// more-games pages of each more-games account.
#include <string>
#include <string_view>
#include <vector>

namespace ws {

enum class game_for { android = 0, amazon = 1 };

struct BuildSettings {
  std::string file;
  game_for plate_form = game_for::android;
  std::string android_app_link = "market://details?id=com.wavestrike.game";
  std::string android_more_games = "market://dev?id=wavestrike.studio";
  std::string ios_rate_app = "1000000001";
  std::string ios_more_app = "1000000001";
  std::string ios_app_link_prefix = "itms-apps://apps/id";
  std::string amazon_app_link = "https://appstore.wavestrike.example/dl/android?p=com.wavestrike.game";
  std::string amazon_more_games = "https://appstore.wavestrike.example/dl/android?p=com.wavestrike.game&showAll=1";
  std::string privacy_link = "https://wavestrike.example/privacy";
  // The remote ad configuration (a JSON object holding "Priority"); http or https only.
  std::string remote_config_url = "http://127.0.0.1:8080/config.json";
  std::string kestrel_game_id = "5500001";  // the ad network's id of this game
  // The promotion catalogue: the app-details prefix of the store a package id is joined to,
  // the account this build publishes under, and each account's site (ending in "/").
  std::string store_details_prefix = "market://details?id=";
  std::string ad_privacy_link = "https://wavestrike.example/ad-partner-privacy";
  int promotion_account = 7;
  std::vector<std::string> promotion_sites = DefaultPromotionSites();
  // The more-games pages: per account a base the page number and ".html" are joined to.
  int more_games_account = 0;
  std::vector<std::string> more_games_sites = DefaultMoreGamesSites();
  std::vector<std::string> errors;  // "file: field: what", in file order

  // The content folder's build_settings.json, read once for the whole process.
  static const BuildSettings& Shipped();

  static constexpr int kAccounts = 51;           // publishing accounts 0 to 50
  static constexpr int kMoreGamesAccounts = 21;  // more-games accounts 0 to 20
  // Everything on the local test site (`wavestrike serve content/site`); accounts 39 and 40
  // share the fallback site.
  static std::vector<std::string> DefaultPromotionSites();
  static std::vector<std::string> DefaultMoreGamesSites();
};

BuildSettings ParseBuildSettings(std::string_view text, const std::string& file_name);
BuildSettings LoadBuildSettings(const std::string& path);

}  // namespace ws
