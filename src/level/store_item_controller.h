#pragma once
// The battle items in a level: keeps the in-level counts of air strikes, medic kits and
// shields in step with the saved ones, shows them on the interface's item buttons and spends
// them. The saved counts are the truth: an item is spent from the saved count at the moment
// of use, so one added meanwhile (a rewarded video) is never lost.
#include "platform/World.h"

namespace ws {

class InGameGUI;

class store_item_controller : public Behaviour {
 public:
  ObjectRef player;
  Ref<InGameGUI> gui_script;
  int air_strike_count = 0;
  int medic_pack_count = 0;
  int shield_count = 0;
  Template jet;

  // Where the jet comes in from, relative to the point it strikes: behind it along the world
  // x axis and a little lower, climbing towards it.
  static constexpr Vector3 kJetOffset{-10, -2, 0};

  void Awake() override;
  void Start() override;

  void set_player_prefs();
  void calculate_variable_values();
  void set_gui_values();
  void bombard_enemies();
  void consume_air_strike();
  void use_medic_kit();

  static void Register(Ops<store_item_controller>& ops);

 private:
  // Read, check above 0, subtract and save: true when one was spent. `count` ends up with the
  // saved number either way.
  bool spend_saved(const char* key, int& count);
};

}  // namespace ws
