/*
 * Detaches an object from its parent, world placement kept, at start.
 */
#include "scene/remove_parent.h"

namespace ws {

void DetachKeepingWorldPlace(GameObject& o) { o.transform().SetParent(nullptr, true); }

void remove_parent::Start() { DetachKeepingWorldPlace(gameObject()); }

}  // namespace ws
