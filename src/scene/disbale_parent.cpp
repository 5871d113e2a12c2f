/*
 * Detaches its own object once, at start, through the helper shared with remove_parent.
 */
#include "scene/disbale_parent.h"

#include "scene/remove_parent.h"

namespace ws {

void disbale_parent::Start() { DetachKeepingWorldPlace(gameObject()); }

}  // namespace ws
