/*
 * Turns one character of the saved string into earned and empty star pictures.
 */
#include "menus/LevelStars.h"

#include <algorithm>

#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws {

// With "0370" saved, level 1 gives 3, level 2 gives 3 because 7 is capped, and level 4 gives 0.
int LevelStars::Earned(const std::string& saved, int level) {
  if (level < 0 || static_cast<size_t>(level) >= saved.size()) return 0;
  const char c = saved[static_cast<size_t>(level)];
  return c >= '0' && c <= '9' ? std::min(c - '0', 3) : 0;
}

void LevelStars::OnEnable() {
  const int n = Earned(world().prefs().GetString(keys::kStarsValue1, keys::defaults::kStars), MyLevel);
  for (size_t i = 0; i < stars.size(); ++i)
    if (Image* star = stars[i].get()) star->sprite = static_cast<int>(i) < n ? earned : empty;
}

}  // namespace ws
