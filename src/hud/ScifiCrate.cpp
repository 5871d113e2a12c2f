/*
 * OnThem activates the objects listed in objs, passing over references that resolve to nothing.
 */
#include "hud/ScifiCrate.h"

namespace ws {

void ScifiCrate::Register(Ops<ScifiCrate>& ops) {
  ops.add("OnThem", &ScifiCrate::OnThem);
  ops.field("objs", &ScifiCrate::objs);
}

void ScifiCrate::OnThem() {
  for (auto& o : objs)
    if (GameObject* obj = o.get()) obj->SetActive(true);
}

}  // namespace ws
