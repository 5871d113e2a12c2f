// Feeds any bytes to the weapon shop's loader as if they were content/weapons.json. Beyond not
// crashing or throwing, the loader must keep its promises to the shop: weapons numbered 1 to N
// in order with weapon 1 always there, prices and levels inside their bounds, every bar priced
// up to its top level, a zoom table the level can index, and every error naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menus/WeaponsContent.h"

namespace {

constexpr const char* kFile = "weapons.json";

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "weapons_json: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ws::WeaponsContent c = ws::ParseWeaponsContent(text, kFile);
  const std::string prefix = std::string(kFile) + ": ";
  for (const auto& e : c.errors) Check(e.compare(0, prefix.size(), prefix) == 0, "an error does not name the file");

  Check(c.Count() >= 1 && c.Count() <= ws::kMaxShopWeapons, "weapon count out of bounds");
  for (int n = 1; n <= c.Count(); ++n) {
    const ws::ShopWeaponData* w = c.Weapon(n);
    Check(w && w->number == n, "weapons are not numbered 1 to N in order");
    Check(!w->name.empty(), "a weapon without a name");
    if (w->price) Check(*w->price >= 0 && *w->price <= ws::kMaxShopPrice, "a price out of bounds");
    for (const auto& u : w->upgrades) {
      Check(u.stat == "clipsize" || u.stat == "damage" || u.stat == "zoom", "an unknown stat bar");
      Check(u.initial >= 0 && u.initial <= u.final && u.final <= ws::kMaxUpgradeLevel, "bar levels out of bounds");
      Check(u.prices.size() >= static_cast<size_t>(u.final) + 1, "a bar priced short of its top level");
      for (int p : u.prices) Check(p >= 0 && p <= ws::kMaxShopPrice, "an upgrade price out of bounds");
    }
  }
  Check(!c.Weapon(0) && !c.Weapon(c.Count() + 1), "a weapon outside 1 to N");
  Check(c.damage_per_level >= 0 && c.damage_per_level <= 10, "damage per level out of bounds");
  for (int level = -1; level <= ws::kMaxUpgradeLevel + 1; ++level) {
    const float fov = c.ZoomedFieldOfView(level);
    Check(fov >= 1 && fov <= 179, "a zoomed view out of bounds");
  }
  return 0;
}
