#pragma once
// For test scenes only: logs the selected weapon and the levels handed to the level, and draws
// three debug buttons that open the selection menu or switch between the two test scenes.
#include "platform/World.h"

namespace ws {

class DebugGui;

class test_weapon_selection : public Behaviour {
 public:
  ObjectRef weapon_sel_menu;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI(DebugGui& gui);

  static void Register(Ops<test_weapon_selection>& ops);
};

}  // namespace ws
