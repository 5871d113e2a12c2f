/*
 * Switches its object off when the ad setting is 1 or lower.
 */
#include "ads/AdLabel.h"

#include "ads/read_date.h"

namespace ws {

void AdLabel::Check() {
  if (read_date::MyAdSettingValue <= 1) gameObject().SetActive(false);
}

}  // namespace ws
