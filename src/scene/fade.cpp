/*
 * Start replaces anim with the Animation on its own object; without one, fade_in does nothing.
 */
#include "scene/fade.h"

namespace ws {

void fade::Start() { anim = GetComponent<Animation>(); }

void fade::fade_in() {
  if (Animation* a = anim.get()) a->CrossFade(anim_name);
}

void fade::Register(Ops<fade>& ops) {
  ops.add("fade_in", &fade::fade_in).field("anim", &fade::anim).field("anim_name", &fade::anim_name);
}

}  // namespace ws
