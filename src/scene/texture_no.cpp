/*
 * Forwards a picture number to obj as a change_tex message; a null target is skipped.
 */
#include "scene/texture_no.h"

namespace ws {

void texture_no::Register(Ops<texture_no>& ops) {
  ops.add("texture_is", &texture_no::texture_is);
  ops.field("obj", &texture_no::obj);
}

void texture_no::texture_is(int no) {
  if (GameObject* o = obj.get()) o->SendMessage("change_tex", no);
}

}  // namespace ws
