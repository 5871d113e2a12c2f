#pragma once
// The loading panel of the menu and level scenes. A sender activates the panel and sends it
// "start_loading" with a scene name, or "start_loading_loaded" to reload the active scene;
// the panel shows the progress, holds at "99%" for a moment once the engine is ready, then
// lets the scene switch.
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

// The scene every level plays in, the one the menus send the loading panel to.
inline constexpr const char* kLevelScene = "1";

class loading_text : public Behaviour {
 public:
  Ref<Text> loading_string;
  std::vector<ObjectRef> objs;
  Ref<Text> percentage_loaded;
  Ref<Image> loading_bar;
  Ref<Image> loading_bar_bg;
  int changer = 0;
  int looper = 0;
  bool loaded = false;
  bool next_pressed = false;
  int counter = 0;
  ObjectRef ads_obj;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void start_loading(const std::string& scene_name);
  void start_loading_loaded();
  void Hide_Banner();
  void onlick_next_pressed();

  static void Register(Ops<loading_text>& ops);

 private:
  Routine Load(std::string scene_name);
};

}  // namespace ws
