#include "scene/ObjectsEnablingOrDisabling.h"

namespace ws {

namespace {

void Set(const ObjectRef& r, bool on) {
  if (GameObject* o = r.get()) o->SetActive(on);
}

// Only the elements not already in the wanted state are touched, so none of them runs its
// enable or disable steps twice.
void SetEach(const std::vector<ObjectRef>& list, bool on) {
  for (const ObjectRef& r : list)
    if (GameObject* o = r.get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void ObjectsEnablingOrDisabling::OnEnable() {
  Set(EnableWithThis, true);
  Set(DisableWithThis, false);
  SetEach(EnableWithThisMultiple, true);
  SetEach(DisableWithThisMultiple, false);
}

void ObjectsEnablingOrDisabling::OnDisable() {
  if (!NeedOnDisable) return;
  Set(EnableWithThis, false);
  Set(DisableWithThis, true);
  SetEach(EnableWithThisMultiple, false);
  SetEach(DisableWithThisMultiple, true);
}

}  // namespace ws
