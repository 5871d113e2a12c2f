/*
 * Debug aid for weapon selection: logs the current weapon's values from game_data once at Start,
 * and while enabled draws buttons that open the selection menu or load a scene.
 */
#include "menus/test_weapon_selection.h"

#include "menus/game_data.h"
#include "menus/weapon_selection.h"
#include "platform/ui/DebugGui.h"
#include "startup/DebugLog.h"

namespace ws {

namespace {
constexpr float kSide = 100;
}  // namespace

void test_weapon_selection::Register(Ops<test_weapon_selection>& ops) {
  ops.field("weapon_sel_menu", &test_weapon_selection::weapon_sel_menu);
}

void test_weapon_selection::Start() {
  game_data* data = game_data::Instance(world());
  DebugLog(world(), "Weapon no = " + std::to_string(data->get_ist_weapon_no()));
  DebugLog(world(), "clip size = " + std::to_string(data->ist_clip_size));
  DebugLog(world(), "damage = " + std::to_string(data->ist_damage));
  DebugLog(world(), "zoom = " + std::to_string(data->zoom));
}

// The callback holds this object's pointer, so OnDisable must remove it; otherwise the gui could
// call into an object that is gone.
void test_weapon_selection::OnEnable() {
  world().service<DebugGui>().Add(*this, [this](DebugGui& gui) { OnGUI(gui); });
}

void test_weapon_selection::OnDisable() { world().service<DebugGui>().Remove(*this); }

void test_weapon_selection::OnGUI(DebugGui& gui) {
  // No button is drawn or answered while the weapon selection flag is set.
  if (weapon_selection::is_weapon_selection) return;
  if (gui.Button({0, 0, kSide, kSide}, "select_weapon_selection"))
    if (GameObject* menu = weapon_sel_menu.get()) menu->SetActive(true);
  // At 100 units high, this button spans 150 to 250, and the next starts right at its lower edge.
  if (gui.Button({0, 150, kSide, kSide}, "load_prev scene")) world().LoadScene("weapon_selection");
  if (gui.Button({0, 250, kSide, kSide}, "next scene")) world().LoadScene("test_weapon_selection");
}

}  // namespace ws
