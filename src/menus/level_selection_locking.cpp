/*
 * Works out how many levels of the selected mission are open from one running total of unlocked
 * levels, then sets each level's open and locked button to match. It reads the saves and
 * main_menu_1's mission number anew at each enabling.
 */
#include "menus/level_selection_locking.h"

#include <algorithm>
#include <string>

#include "menus/LevelUnlockedHandler.h"
#include "menus/main_menu_1.h"
#include "menus/mission_sel_locking.h"
#include "platform/SettingsStore.h"
#include "platform/animation/Animator.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

void Animate(GameObject& button, bool on) {
  if (auto* a = button.GetComponent<Animator>()) a->set_enabled(on);
}

}  // namespace

void level_selection_locking::OnEnable() {
  levels_unlocked = world().prefs().GetInt(keys::kLevelsUnlocked, 0);
  mission_selected = main_menu_1::mission_no;
  const int n = mission_sel_locking::levels_in_mission;
  const int m = levels_unlocked / n;
  // With 10 levels to a mission and 23 unlocked, mission 2 has 3 open and mission 3 none. Mission
  // 1 gets 23, which is past its last level, so all its buttons open and none is animated.
  const int open = m == mission_selected ? levels_unlocked % n : (m < mission_selected ? 0 : levels_unlocked);

  // A list shorter than a mission's levels stops the walk at its end.
  const int last = std::min<int>({n, static_cast<int>(unlocked_levels.size()) - 1,
                                  static_cast<int>(locked_levels.size()) - 1});
  for (int i = 1; i <= last; ++i) {
    if (GameObject* button = unlocked_levels[i].get()) {
      if (i > open) {
        button->SetActive(false);
      } else {
        if (auto* h = button->GetComponent<LevelUnlockedHandler>()) {
          // main_menu_1::LevelButtonPressed reads this number to know which level to start.
          h->MyLevel = i;
          if (Text* t = h->MyText.get()) t->text = std::to_string(i);
        }
        button->SetActive(true);
        // Switched off first, as this button may have been the newest at an earlier showing.
        Animate(*button, false);
        if (i == open) Animate(*button, true);  // only the newest open level is animated
      }
    }
    if (GameObject* lock = locked_levels[i].get()) lock->SetActive(i > open);
  }
}

}  // namespace ws
