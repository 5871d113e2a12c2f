#include "promotion/make_active_any_way.h"

#include "promotion/PromotionHelpers.h"

namespace ws {

void make_active_any_way::Start() {
  // The remote ad setting belongs to the ads subsystem's read_date; 0 (its start value) when
  // this build has none.
  const int remote = promotion::StaticInt("read_date", "MyAdSettingValue", 0);
  if (promotion::AdsRemoved(world()) && remote <= 0 && to_make_active) return;
  if (GameObject* o = gameobject_must_need_active.get()) o->SetActive(true);
  can_be_active = true;
}

void make_active_any_way::Update() {
  if (!can_be_active) return;
  GameObject* o = gameobject_must_need_active.get();
  if (o && !o->activeInHierarchy()) o->SetActive(true);
}

}  // namespace ws
