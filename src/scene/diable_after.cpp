#include "scene/diable_after.h"

namespace ws {

void diable_after::Register(Ops<diable_after>& ops) {
  ops.add("disable", &diable_after::disable);
  ops.field("disable_after", &diable_after::disable_after);
}

// A disable still pending from an earlier showing would cut this one short.
void diable_after::OnEnable() {
  CancelInvoke("disable");
  Invoke("disable", disable_after);
}

void diable_after::disable() { gameObject().SetActive(false); }

}  // namespace ws
