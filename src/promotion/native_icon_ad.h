#pragma once
// The icon ad: one icon with a name, another of the maker's games every 2 seconds of game
// time, opening the shown game's store page when tapped. It stops on a slot without an icon
// until it is enabled again.
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "promotion/Get_Data_From_Server.h"

namespace ws {

class native_icon_ad : public Behaviour {
 public:
  Ref<Image> icon;
  Ref<Text> game_name;
  std::vector<SpritePtr> game_images = std::vector<SpritePtr>(17);
  std::vector<std::string> game_names = std::vector<std::string>(17);
  std::vector<std::string> games_links = std::vector<std::string>(17);
  Ref<Get_Data_From_Server> server_script;
  int rand = 0;

  static constexpr double kCycleSeconds = 2.0;

  void OnEnable() override;
  void OnDisable() override { StopAllCoroutines(); }
  void OnDestroy() override { StopAllCoroutines(); }

  void open_link();
  void open_sponsored_link();

  static void Register(Ops<native_icon_ad>& ops);

 private:
  Routine rotation();
};

}  // namespace ws
