#pragma once
// The banner set: fixed banner objects of which one, drawn at random, is shown on request,
// with the second more-games link and store links of package ids for its buttons.
#include <string>
#include <vector>

#include "platform/World.h"

namespace ws {

class custom_banner : public Behaviour {
 public:
  std::vector<ObjectRef> banners;
  ObjectRef ads_Object;

  void OnEnable() override;
  void OnDisable() override { StopAllCoroutines(); }

  void screen_change();
  void on_btn_banner() { screen_change(); }
  void close_btn_banner();
  void more_game_pressed_1();
  void open_link(const std::string& pkg_id);

  static void Register(Ops<custom_banner>& ops);
};

}  // namespace ws
