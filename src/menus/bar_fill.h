#pragma once
// A stat's level shown as a bar, without a buy button (the selection panel's stat bars).
#include <string>

#include "platform/World.h"

namespace ws {

class Image;

class bar_fill : public Behaviour {
 public:
  std::string inventory_name;
  int weapon_number = 1;
  int initial_value = 1;
  int final_value = 3;
  Ref<Image> bar_image;
  std::string weapon_name;

  void Awake() override;
  void OnEnable() override;

  static void Register(Ops<bar_fill>& ops);
};

}  // namespace ws
