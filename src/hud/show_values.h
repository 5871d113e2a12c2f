#pragma once
// A label that shows one saved count (coins, stars, medic kits or air strikes) wherever it is
// placed. Every screen that changes a count tells the labels of the scene to show() again.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3 };

class show_values : public Behaviour {
 public:
  value_type type = value_type::coins;
  int coins_count = 0;
  int medic = 0;
  int airstrike = 0;
  int total_str = 0;
  Ref<Text> text;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void show();
  int cal_stars();

  // show() on every label of the scene (inactive ones show when they are next enabled).
  static void ShowAll(World& world);
  static void Register(Ops<show_values>& ops);
};

}  // namespace ws
