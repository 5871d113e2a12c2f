#pragma once
// Switches other objects on and off together with its own: each time its object is enabled
// the "with this" objects follow it, and, when NeedOnDisable is set, go back when it is
// disabled.
#include <vector>

#include "platform/World.h"

namespace ws {

class ObjectsEnablingOrDisabling : public Behaviour {
 public:
  ObjectRef EnableWithThis;
  ObjectRef DisableWithThis;
  std::vector<ObjectRef> EnableWithThisMultiple;
  std::vector<ObjectRef> DisableWithThisMultiple;
  bool NeedOnDisable = false;

  void OnEnable() override;
  void OnDisable() override;

  static void Register(Ops<ObjectsEnablingOrDisabling>& ops) {
    ops.field("EnableWithThis", &ObjectsEnablingOrDisabling::EnableWithThis)
        .field("DisableWithThis", &ObjectsEnablingOrDisabling::DisableWithThis)
        .field("EnableWithThisMultiple", &ObjectsEnablingOrDisabling::EnableWithThisMultiple)
        .field("DisableWithThisMultiple", &ObjectsEnablingOrDisabling::DisableWithThisMultiple)
        .field("NeedOnDisable", &ObjectsEnablingOrDisabling::NeedOnDisable);
  }
};

}  // namespace ws
