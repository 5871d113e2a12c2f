#pragma once
// The store links the game opens. The four shared links are chosen from this object's fields
// when it is created and again when it starts: the Android store pages or the other Android
// store's, and on an iPhone the App Store pages. The field values come from the build settings.
#include <string>

#include "platform/Statics.h"
#include "platform/World.h"
#include "promotion/BuildSettings.h"

namespace ws {

class links : public Behaviour {
 public:
  game_for plate_form = BuildSettings::Shipped().plate_form;
  std::string android_app_link = BuildSettings::Shipped().android_app_link;
  std::string android_more_games = BuildSettings::Shipped().android_more_games;
  std::string ios_rate_app = BuildSettings::Shipped().ios_rate_app;
  std::string ios_more_app = BuildSettings::Shipped().ios_more_app;
  std::string amazon_app_link = BuildSettings::Shipped().amazon_app_link;
  std::string amazon_more_games = BuildSettings::Shipped().amazon_more_games;
  std::string ios_app_link_prefix = BuildSettings::Shipped().ios_app_link_prefix;

  inline static std::string rate_us_link;
  inline static std::string more_games_link;
  inline static std::string more_games_link1;
  inline static std::string privacy_link;

  void Awake() override;
  void Start() override;

  static void ResetStatics();
  static void Register(Ops<links>& ops);

 private:
  void choose_links();
  inline static const bool registered_ = StaticResets::Add(&links::ResetStatics);
};

}  // namespace ws
