#include "hud/bulletImage.h"

namespace ws {

void bulletImage::Start() { y = transform().position().y; }

void bulletImage::Update() {
  Vector3 p = transform().position();
  if (p.y >= kBottom) return;
  transform().set_position({p.x, y, p.z});
  // Off and on again: whatever moves the picture starts over from the top.
  gameObject().SetActive(false);
  gameObject().SetActive(true);
}

}  // namespace ws
