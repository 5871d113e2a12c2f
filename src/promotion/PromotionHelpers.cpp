/*
 * Answers whether the network is reachable and whether ad removal is saved, and reaches
 * behaviours, operations and static fields of other subsystems by text name, so their headers are
 * not needed here. A name that is not found gives null, false or the caller's fallback.
 */
#include "promotion/PromotionHelpers.h"

#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "startup/SavedKeys.h"

namespace ws::promotion {

bool Reachable(World& world) {
  return world.app().internetReachability != NetworkReachability::NotReachable;
}

bool AdsRemoved(World& world) { return world.prefs().GetInt(keys::kRemoveAds, 0) == 1; }

Behaviour* BehaviourNamed(GameObject& o, std::string_view type) {
  for (Behaviour* b : o.GetComponents<Behaviour>())
    if (std::string_view(b->typeName()) == type) return b;
  return nullptr;
}

bool CallNamed(GameObject& o, std::string_view type, std::string_view op) {
  Behaviour* b = BehaviourNamed(o, type);
  const Op* found = b ? b->ops().find(op) : nullptr;
  return found && found->Call(*b, {});
}

int StaticInt(std::string_view type, std::string_view field, int fallback) {
  const OpTable* table = FindOpTable(type);
  const Field* f = table ? table->field(field) : nullptr;
  if (!f || !f->isStatic) return fallback;
  // A static field belongs to no object, hence the null. A value held as anything but long long
  // also gives the fallback.
  FieldValue v = f->get(nullptr);
  if (const auto* i = std::get_if<long long>(&v.v)) return static_cast<int>(*i);
  return fallback;
}

}  // namespace ws::promotion
