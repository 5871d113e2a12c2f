/*
 * Switches its object off according to the saved ad removal or the remote ad setting, and leaves
 * switching it on to other code.
 */
#include "ads/can_enable.h"

#include "ads/read_date.h"
#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws {

void can_enable::Check() {
  const bool removed = world().prefs().GetInt(keys::kRemoveAds, 0) == 1;
  if (is_remove_button ? removed : read_date::MyAdSettingValue == 0) gameObject().SetActive(false);
}

void can_enable::disable_obj() {
  if (world().prefs().GetInt(keys::kRemoveAds, 0) == 1) gameObject().SetActive(false);
}

}  // namespace ws
