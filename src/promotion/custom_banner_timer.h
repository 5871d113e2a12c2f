#pragma once
// The house banner: a strip with the icon and name of one of the maker's other games, another
// every 6 seconds of game time, opening the shown game's store page when tapped. The panels'
// banner guards start it (on_btn_banner) and stop it (StopBanner).
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "promotion/Get_Data_From_Server.h"

namespace ws {

class custom_banner_timer : public Behaviour {
 public:
  bool CanShowCustomBanner = true;
  ObjectRef banner_obj;
  Ref<Image> icon;
  Ref<Text> game_name;
  std::vector<SpritePtr> game_images = std::vector<SpritePtr>(17);
  std::vector<std::string> game_names = std::vector<std::string>(17);
  std::vector<std::string> games_links = std::vector<std::string>(17);
  int rand = 0;
  Ref<Get_Data_From_Server> server_script;
  ObjectRef ads_obj;
  bool Called = false;

  static constexpr double kCycleSeconds = 6.0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void on_btn_banner();
  void close_btn_banner();
  void disable_all();
  void open_link();
  // Stops the rotation and hides the banner (what the close button and the guards do).
  void StopBanner();

  static void Register(Ops<custom_banner_timer>& ops);

 private:
  Routine rotation();
  void show_cycle();
};

// The slots of the catalogue on the ads object copied into a house ad's lists: every slot for
// which the catalogue has an icon.
void TakeCatalogueSlots(World& world, Ref<Get_Data_From_Server>& server, std::vector<SpritePtr>& images,
                        std::vector<std::string>& links, std::vector<std::string>& names);

}  // namespace ws
